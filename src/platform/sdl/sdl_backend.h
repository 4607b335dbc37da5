// The desktop backend: a window that shows the display through the palette, the keyboard and
// game controllers, and real time.
#pragma once

#include <string>

#include "platform/settings.h"

namespace platform::sdl {

struct Options {
    settings::Settings settings = settings::Defaults();
    std::string settingsPath;  // where the window's size is remembered; empty: nowhere
};

// Opens the window and installs the backend. Where no window can be opened it says why on the
// console and leaves the machine without VGA, so the game stops as it does on such a machine.
void Start(const Options& options);

// What closing the window does: the game's orderly shut-down, which ends the program (or returns
// when one is already under way). Without one, closing the window ends the program at once with
// exit code 0.
void SetQuitHandler(void (*handler)());

}  // namespace platform::sdl
