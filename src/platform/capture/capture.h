// Shots of the display, for every backend: the headless script's shot lines and the desktop's
// screenshot key. The web page has no PNG library and its own stand-in, in platform/web/.
#pragma once

#include <string>

namespace platform::capture {

// Writes the display as a 320 x 200 indexed PNG with the current palette, its pixels marked
// 1.2 times as tall as wide as the screen shows them (or square, when asked); false with the
// reason in error when the file cannot be written.
bool WriteShot(const std::string& path, std::string& error, bool squarePixels = false);

}  // namespace platform::capture
