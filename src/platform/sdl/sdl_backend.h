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
// Closing the window (or Alt+F4) is a leave request of the machine (platform/machine.h).
//
// The machine can be paused, as a DOS machine could by its Pause key: by that key, by the window
// being minimised, and by the window losing the keyboard's focus (unless told otherwise). While
// paused, the program's call to the machine does not return, the window shows the last picture
// dimmed with the word PAUSED, and the time of day stands still. Any key, a click in the window
// or a controller button ends the pause without reaching the program; the time of day then goes
// on from where it stood.
void Start(const Options& options);

}  // namespace platform::sdl
