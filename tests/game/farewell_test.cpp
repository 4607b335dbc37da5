/*
 * Checks the farewell screen on the text console: double-line boxes, WriteAt's centred or placed
 * text and where it leaves the cursor, the whole farewell page with its colours and cursor, and
 * what the plain console prints when the program ends. The fixture puts the console in text mode
 * after the machine's setup. Row texts are UTF-8, so each box character is several bytes of a
 * compared string.
 */
#include "game/farewell.h"

#include <string>

#include "machine_fixture.h"
#include "platform/console.h"

namespace {

using namespace platform;

class FarewellTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        console::TextMode();
    }
};

// A box from column 1 to 79 has 79 cells, two of them corners, leaving 77 edge characters.
const std::string Edge = [] {
    std::string edge;
    for (int i = 0; i < 77; ++i) {
        edge += "═";
    }
    return edge;
}();

TEST_F(FarewellTest, ADoubleBoxLeavesColumnEightyEmpty) {
    console::SetColour(5);
    game::DrawDoubleBox(1, 1, 79, 3);
    EXPECT_EQ(console::RowText(1), "╔" + Edge + "╗");
    EXPECT_EQ(console::RowText(2), "║" + std::string(77, ' ') + "║");
    EXPECT_EQ(console::RowText(3), "╚" + Edge + "╝");
    EXPECT_EQ(console::RowText(4), "");
    // Every part of the box takes the colour set before drawing.
    EXPECT_EQ(console::ColourAt(1, 1), 5);
    EXPECT_EQ(console::ColourAt(79, 2), 5);
    EXPECT_EQ(console::ColourAt(40, 3), 5);
    // Nothing reached the last column, so nothing wrapped or scrolled.
    EXPECT_EQ(console::CursorColumn(), 80);
    EXPECT_EQ(console::CursorRow(), 3);
}

TEST_F(FarewellTest, ASmallBoxInsideTheScreen) {
    // Columns 3 to 6 give two inner columns and rows 2 to 5 two inner rows; row 1 and columns 1
    // and 2 stay empty.
    game::DrawDoubleBox(3, 2, 6, 5);
    EXPECT_EQ(console::RowText(1), "");
    EXPECT_EQ(console::RowText(2), "  ╔══╗");
    EXPECT_EQ(console::RowText(3), "  ║  ║");
    EXPECT_EQ(console::RowText(4), "  ║  ║");
    EXPECT_EQ(console::RowText(5), "  ╚══╝");
}

TEST_F(FarewellTest, WriteAtCentresOrWritesAndLeavesTheCursorAfterTheLastNonBlank) {
    struct Case {
        int column;
        std::string text;
        std::string row;  // the row written over a row of x
        int cursor;       // the cursor column afterwards
    };
    const std::string x80(80, 'x');
    const std::string text39(39, 'c');
    // Column 0 centres at (80 - length) / 2 + 1: 39 characters start at 21, "ab" at 39 and "ab  "
    // at 38. Centred text leaves the cursor after its last character, blanks included ("ab  " ends
    // at 41, cursor 42); text at a given column leaves it after the last non-blank, or at the
    // column when there is none ("abc   " gives 6, "     " gives 3).
    const Case cases[] = {
        {0, text39, x80.substr(0, 20) + text39 + x80.substr(59), 60},
        {0, "ab", x80.substr(0, 38) + "ab" + x80.substr(40), 41},
        {0, "ab  ", x80.substr(0, 37) + "ab  " + x80.substr(41), 42},
        {3, "abc   ", "xxabc   " + x80.substr(8), 6},
        {3, "     ", "xx     " + x80.substr(7), 3},
        {3, "", x80, 3},
        {3, "  d e ", "xx  d e " + x80.substr(8), 8},
        {75, "tail", x80.substr(0, 74) + "tail" + x80.substr(78), 79},
    };
    for (const Case& c : cases) {
        // The row is filled with x first, so each case shows exactly which cells the text covered.
        console::GotoXY(1, 10);
        console::Write(x80);
        game::WriteAt(c.column, 10, c.text);
        EXPECT_EQ(console::RowText(10), c.row) << c.column << " '" << c.text << "'";
        EXPECT_EQ(console::CursorColumn(), c.cursor) << c.column << " '" << c.text << "'";
        EXPECT_EQ(console::CursorRow(), 10) << c.column << " '" << c.text << "'";
    }
}

TEST_F(FarewellTest, WriteAtUsesTheCurrentColour) {
    console::SetColour(15);
    game::WriteAt(3, 7, "ab ");
    EXPECT_EQ(console::ColourAt(3, 7), 15);
    EXPECT_EQ(console::ColourAt(5, 7), 15);  // the trailing blank is written too
    // Column 6 is past the text and keeps the default colour 7.
    EXPECT_EQ(console::ColourAt(6, 7), 7);
}

// One entry per console row, 25 in all; the last three stay empty.
const std::string FarewellRows[console::Rows] = {
    "╔═════════════════════════════════════════════════════════════════════════════╗",
    "║                       Thank you for playing Rombix 3!                       ║",
    "╚═════════════════════════════════════════════════════════════════════════════╝",
    "╔═════════════════════════════════════════════════════════════════════════════╗",
    "║ Found a problem, or have an idea for the game? Please tell us:              ║",
    "║                                      The Rombix 3 project                   ║",
    "║                                      a free re-creation for the desktop     ║",
    "║                                      report problems on its issue tracker   ║",
    "║                                                                             ║",
    "║ Rombix 3 is a tile-based action-puzzle game: dig through the caves, take    ║",
    "║ every diamond before the time runs out, then leave by the exit. Mind the    ║",
    "║ falling boulders, the toxic walls, the drones and the nasties.              ║",
    "║                                                                             ║",
    "║ When you report a problem, say what you did, what you saw and what you      ║",
    "║ expected; steps that make it happen again are the best report of all.       ║",
    "║                                                                             ║",
    "║ Rombix 3 is free software under the MIT licence: you may use, copy, change  ║",
    "║ and share it. The full terms are in the LICENSE file that comes with it.    ║",
    "║                                                                             ║",
    "║ Thank you to everyone who plays, tests and improves Rombix 3.               ║",
    "║ Have fun, and see you in the caves!                                         ║",
    "╚═════════════════════════════════════════════════════════════════════════════╝",
    "",
    "",
    "",
};

TEST_F(FarewellTest, TheFarewellScreen) {
    // Text written before is cleared: row 1 holds the box, not this line.
    console::WriteLine("something from before");
    game::ShowFarewell();
    for (int row = 1; row <= console::Rows; ++row) {
        EXPECT_EQ(console::RowText(row), FarewellRows[row - 1]) << "row " << row;
    }
    struct Colour {
        int column;
        int row;
        uint8_t colour;
    };
    // Borders take colour 5, the title from column 25 to 55 colour 15, and the notices, the empty
    // rows and column 80 colour 7; the title's 31 characters start at (80 - 31) / 2 + 1 = 25.
    const Colour colours[] = {
        {1, 1, 5},   {79, 1, 5}, {1, 2, 5},  {79, 2, 5},  {40, 3, 5},  {1, 4, 5},
        {79, 22, 5}, {1, 13, 5}, {24, 2, 7}, {25, 2, 15}, {55, 2, 15}, {56, 2, 7},
        {3, 5, 7},   {40, 6, 7}, {40, 8, 7}, {3, 21, 7},  {1, 23, 7},  {80, 1, 7},
    };
    for (const Colour& c : colours) {
        EXPECT_EQ(console::ColourAt(c.column, c.row), c.colour) << c.column << "," << c.row;
    }
    // The prompt comes at the start of row 24.
    EXPECT_EQ(console::CursorColumn(), 1);
    EXPECT_EQ(console::CursorRow(), 24);
}

TEST_F(FarewellTest, TheNoticeLinesStayInsideTheBox) {
    game::ShowFarewell();
    for (int row = 5; row <= 21; ++row) {
        std::string text = console::RowText(row);
        ASSERT_TRUE(text.ends_with("║")) << "row " << row;
        // "║" is three bytes, so the byte four from the end is the character just left of the
        // border, which must be blank.
        EXPECT_EQ(text.substr(text.size() - 4, 1), " ") << "row " << row;
    }
}

TEST_F(FarewellTest, ThePlainConsoleWritesTheScreenOutWhenTheProgramEnds) {
    testing::internal::CaptureStdout();
    game::ShowFarewell();
    // Finish writes every row as a line, the empty ones included, to standard output.
    console::Finish();
    std::string expected;
    for (const std::string& row : FarewellRows) {
        expected += row + "\n";
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

}  // namespace
