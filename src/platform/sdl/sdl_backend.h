// The desktop backend: a window that shows the display through the palette, the keyboard and
// game controllers, and real time.
#pragma once

namespace platform::sdl {

struct Options {
    bool fullscreen = false;
    bool squarePixels = false;  // pixels as wide as tall instead of the 4:3 picture
};

// Opens the window and installs the backend. Where no window can be opened it says why on the
// console and leaves the machine without VGA, so the game stops as it does on such a machine.
void Start(const Options& options);

// Closing the window is the machine's quit (platform::Quit): the game's orderly shut-down.

}  // namespace platform::sdl
