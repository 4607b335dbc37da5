/*
 * Draws the closing text screen on the console. ShowFarewell switches to text mode, draws two
 * double-line boxes, and writes a centred thank-you in the first and the notice lines in the
 * second. It sets the colour before each part, because DrawDoubleBox and WriteAt write in whatever
 * colour is current. It ends with the cursor placed low so that the prompt appears below the
 * screen.
 */
#include "game/farewell.h"

#include <cstdint>
#include <iterator>

#include "platform/console.h"

namespace game {
namespace {

// Code page 437 box characters.
constexpr char TopLeft = '\xC9';
constexpr char TopRight = '\xBB';
constexpr char BottomLeft = '\xC8';
constexpr char BottomRight = '\xBC';
constexpr char Horizontal = '\xCD';
constexpr char Vertical = '\xBA';

// Console colour numbers passed to SetColour: one for the box frames, one for the thank-you and
// one for the notice text.
constexpr uint8_t BoxColour = 5;
constexpr uint8_t ThanksColour = 15;
constexpr uint8_t NoticeColour = 7;

constexpr std::string_view ThanksLine = "Thank you for playing Rombix 3!";

// Rows 6 to 8 are the project's address, set off to the right with 37 leading blanks.
constexpr int NoticeRows[] = {5, 6, 7, 8, 10, 11, 12, 14, 15, 17, 18, 20, 21};
constexpr std::string_view NoticeLines[] = {
    "Found a problem, or have an idea for the game? Please tell us:",
    "                                     The Rombix 3 project",
    "                                     a free re-creation for the desktop",
    "                                     report problems on its issue tracker",
    "Rombix 3 is a tile-based action-puzzle game: dig through the caves, take",
    "every diamond before the time runs out, then leave by the exit. Mind the",
    "falling boulders, the toxic walls, the drones and the nasties.",
    "When you report a problem, say what you did, what you saw and what you",
    "expected; steps that make it happen again are the best report of all.",
    "Rombix 3 is free software under the MIT licence: you may use, copy, change",
    "and share it. The full terms are in the LICENSE file that comes with it.",
    "Thank you to everyone who plays, tests and improves Rombix 3.",
    "Have fun, and see you in the caves!",
};
// A line without a row, or a row without a line, would break the paired indexing in ShowFarewell.
static_assert(std::size(NoticeRows) == std::size(NoticeLines));

// Writes a single character at a cell, leaving the cursor wherever the console's Write leaves it.
void PutAt(int column, int row, char character) {
    platform::console::GotoXY(column, row);
    platform::console::Write(std::string_view(&character, 1));
}

}  // namespace

void DrawDoubleBox(int left, int top, int right, int bottom) {
    // The top and bottom rows are filled edge to edge, while the rows between get only their two
    // side characters, so the inside of the box is never written.
    for (int row = top; row <= bottom; ++row) {
        if (row == top || row == bottom) {
            for (int column = left; column <= right; ++column) {
                PutAt(column, row, Horizontal);
            }
        } else {
            PutAt(left, row, Vertical);
            PutAt(right, row, Vertical);
        }
    }
    // The corners are written last, overwriting the horizontal characters that the edge loop put
    // at both ends of the top and bottom rows.
    PutAt(left, top, TopLeft);
    PutAt(left, bottom, BottomLeft);
    PutAt(right, top, TopRight);
    PutAt(right, bottom, BottomRight);
}

void WriteAt(int column, int row, std::string_view text) {
    if (column == 0) {
        // Centres on column 40 of an 80-column row. For example, the 31-character thank-you line
        // gives 40 - 15 = column 25.
        platform::console::GotoXY(40 - static_cast<int>(text.size() / 2), row);
        platform::console::Write(text);
        return;
    }
    platform::console::GotoXY(column, row);
    platform::console::Write(text);
    // Trailing blanks do not count. A text that is all blanks, or empty, leaves the cursor at the
    // starting column.
    size_t end = text.find_last_not_of(' ');
    int shown = end == std::string_view::npos ? 0 : static_cast<int>(end + 1);
    platform::console::GotoXY(column + shown, row);
}

void ShowFarewell() {
    platform::console::TextMode();
    platform::console::SetColour(BoxColour);
    // Rows 1 to 3 hold the thank-you box, with row 2 as its only inner row. The notice box spans
    // rows 4 to 22.
    DrawDoubleBox(1, 1, 79, 3);
    platform::console::SetColour(ThanksColour);
    WriteAt(0, 2, ThanksLine);
    platform::console::SetColour(BoxColour);
    DrawDoubleBox(1, 4, 79, 22);
    platform::console::SetColour(NoticeColour);
    for (size_t i = 0; i < std::size(NoticeLines); ++i) {
        WriteAt(3, NoticeRows[i], NoticeLines[i]);
    }
    // One blank on row 23 and a line end leave the cursor on row 24 for the prompt.
    platform::console::SetColour(NoticeColour);
    platform::console::GotoXY(1, 23);
    platform::console::WriteLine(" ");
}

}  // namespace game
