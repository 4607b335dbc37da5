// The word PAUSED that the window shows over the dimmed picture while the machine is paused:
// block letters of 5 by 7 cells, drawn by the window itself (the display memory is left alone),
// half as wide as the picture and centred on it.
#pragma once

#include <vector>

#include "platform/sdl/view_layout.h"

namespace platform::sdl {

// The filled rectangles of the word, for the picture at the view, in window pixels: one for
// each run of lit cells on a row of a letter.
std::vector<ViewRect> PausedSign(const ViewRect& view);

}  // namespace platform::sdl
