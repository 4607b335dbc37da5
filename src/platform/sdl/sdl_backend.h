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

// Closing the window is the machine's quit (platform::Quit): the game's orderly shut-down.

}  // namespace platform::sdl
