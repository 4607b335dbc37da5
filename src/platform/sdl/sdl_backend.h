// The desktop backend: a window that shows the display through the palette, the keyboard and
// game controllers, and real time.
#pragma once

namespace platform::sdl {

// Opens the window and installs the backend. Where no window can be opened it says why on the
// console and leaves the machine without VGA, so the game stops as it does on such a machine.
void Start();

}  // namespace platform::sdl
