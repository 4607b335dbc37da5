#include "game/main_loop.h"

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "support/data_files.h"

namespace game {

void RunGame() {
    if (!support::DataFilesPresent("ROMBIX3.DAT")) {
        platform::console::WriteLine("A program file is missing; reinstall from back-up");
        platform::Exit(0);
    }
    // The level cycle is still to come: until then, wait for a key and leave.
    platform::keyboard::ReadKey();
    platform::Exit(0);
}

}  // namespace game
