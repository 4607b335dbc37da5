/*
 * Tests the text console: code page 437 bytes converted to UTF-8, plain writes going straight to
 * stdout, and screens drawn by placing the cursor kept as a grid of cells that Finish writes out
 * row by row, which TextMode clears.
 */
#include "platform/console.h"

#include "machine_fixture.h"

namespace {

using namespace platform;
using ConsoleTest = MachineTest;

TEST_F(ConsoleTest, CodePage437BecomesUnicode) {
    EXPECT_EQ(console::ToUtf8("\xC9\xCD\xBB\xBA\xC8\xBC"), "╔═╗║╚╝");
    EXPECT_EQ(console::ToUtf8("\x9C plain"), "£ plain");
}

TEST_F(ConsoleTest, PlainLinesGoOutAsTheyAreWritten) {
    testing::internal::CaptureStdout();
    console::WriteLine("EMS STATUS: EMS released");
    console::Write("no line end");
    console::Finish();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "EMS STATUS: EMS released\nno line end\n");
}

TEST_F(ConsoleTest, AScreenDrawnByPlacingTheCursorIsWrittenAsItsRowsAtTheEnd) {
    testing::internal::CaptureStdout();
    console::TextMode();
    console::SetColour(5);
    console::GotoXY(3, 2);
    console::Write("\xC9\xCD\xBB  ");
    console::GotoXY(1, 23);
    console::WriteLine(" ");
    EXPECT_EQ(console::ColourAt(3, 2), 5);
    // WriteLine on row 23 ends the line and moves the cursor down to row 24.
    EXPECT_EQ(console::CursorRow(), 24);
    console::Finish();
    std::string out = testing::internal::GetCapturedStdout();
    // Row 1 is empty and row 2 holds two blanks and the box, with the blanks written after it
    // dropped; every later row is empty and comes out as a bare line end.
    EXPECT_EQ(out, "\n  ╔═╗" + std::string(24, '\n'));
}

TEST_F(ConsoleTest, TextModeClearsTheScreen) {
    console::WriteLine("old");
    console::TextMode();
    EXPECT_EQ(console::RowText(1), "");
    EXPECT_EQ(console::CursorColumn(), 1);
    EXPECT_EQ(console::CursorRow(), 1);
}

}  // namespace
