// The 80 x 25 colour text console. Text is in code page 437. On a terminal it is drawn with
// escape sequences; elsewhere lines go out as plain UTF-8, and a screen drawn by placing the
// cursor is written out as its 25 rows when the program ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::console {

constexpr int Columns = 80;
constexpr int Rows = 25;

enum class Output { Plain, Terminal };
void SetOutput(Output output);

void TextMode();  // 80 x 25 colour: clears, cursor home, the colours of program start
void SetColour(uint8_t colour);
void GotoXY(int column, int row);  // 1-based
void Write(std::string_view cp437);
void WriteLine(std::string_view cp437 = {});
int CursorColumn();
int CursorRow();

// A row of the text screen as UTF-8, trailing blanks trimmed.
std::string RowText(int row);
uint8_t ColourAt(int column, int row);
std::string ToUtf8(std::string_view cp437);

// The lines written from here on end the program in error (a fatal error line, the run-time's
// error stop, a level file that cannot be used): a desktop shows them to a player who sees no
// terminal. ErrorLines gives them as UTF-8, one a line; empty when none were marked.
void BeginErrorLines();
std::string ErrorLines();

// At the end of the program: a plain console writes out a screen drawn by cursor placing.
void Finish();

}  // namespace platform::console
