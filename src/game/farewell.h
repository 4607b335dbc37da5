// The farewell text screen shown as the program ends: a thank-you in one double-line box and a
// notice to the player in another, left on screen above the operating system's prompt.
#pragma once

#include <string_view>

namespace game {

// Switches to 80 x 25 colour text and draws the screen; does not wait for a key.
void ShowFarewell();

// A double-line box in the current colour; columns left and right, rows top and bottom are its
// edges.
void DrawDoubleBox(int left, int top, int right, int bottom);

// Writes a text in the current colour; column 0 centres it on the row. At any other column the
// cursor is left just after the last non-blank character.
void WriteAt(int column, int row, std::string_view text);

}  // namespace game
