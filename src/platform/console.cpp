/*
 * Keeps an 80 by 25 grid of characters and colours that every write updates, whatever the output,
 * so that rows and colours can be read back. On a terminal each call also emits ANSI escapes at
 * once. On plain output, text streams as UTF-8 lines until the first cursor placing; after that
 * nothing streams and Finish prints the grid instead. Lines written after BeginErrorLines are also
 * collected as UTF-8.
 */
#include "platform/console.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>

#include "platform/devices.h"

namespace platform::console {
namespace {

constexpr uint8_t StartColour = 7;

struct Cell {
    uint8_t character = ' ';
    uint8_t colour = StartColour;
};

struct ConsoleState {
    Output output = Output::Plain;
    Cell cells[Rows][Columns];
    // The cursor is 1-based. After the last cell of a row, column stands at Columns + 1, and the
    // wrap waits for the next character.
    int column = 1;
    int row = 1;
    uint8_t colour = StartColour;
    bool placed = false;      // the screen has been drawn by placing the cursor
    bool lineOpen = false;    // plain output: a line has been started and not ended
    bool errorLines = false;  // the lines written are those of an error that ends the program
    std::string errorText;
};

ConsoleState console;

// The text colours in the order of the colour text screen, as ANSI colour numbers.
constexpr int AnsiColour[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

void Emit(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void ScrollUp() {
    // Moves rows 2 to 25 up by one and blanks the last, which NewLine needs when the cursor is on
    // the bottom row.
    std::memmove(&console.cells[0], &console.cells[1], sizeof(Cell) * Columns * (Rows - 1));
    for (Cell& cell : console.cells[Rows - 1]) {
        cell = Cell{};
    }
}

void NewLine() {
    console.column = 1;
    if (console.row == Rows) {
        ScrollUp();
    } else {
        ++console.row;
    }
}

void PutCharacter(uint8_t character) {
    if (console.column > Columns) {
        NewLine();
    }
    console.cells[console.row - 1][console.column - 1] = Cell{character, console.colour};
    ++console.column;
}

// Plain output streams only until the first GotoXY; from then on Finish prints the grid whole.
bool Streaming() { return console.output == Output::Terminal || !console.placed; }

}  // namespace

void SetOutput(Output output) { console.output = output; }

std::string ToUtf8(std::string_view cp437) {
    // Opened once, on first use; if iconv cannot open the conversion, the bytes pass through
    // unconverted.
    static iconv_t converter = iconv_open("UTF-8", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::string(cp437);
    }
    // Each code page 437 character becomes at most three UTF-8 bytes, so the buffer cannot run
    // out.
    std::string out(cp437.size() * 3 + 1, '\0');
    char* in = const_cast<char*>(cp437.data());
    size_t inLeft = cp437.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // Resets the converter's shift state before each string.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            *outPtr++ = '?';  // unreachable for code page 437, which maps every byte
            --outLeft;
            ++in;
            --inLeft;
        }
    }
    // Trims the unused tail, whose length is what outLeft still holds.
    out.resize(out.size() - outLeft);
    return out;
}

void TextMode() {
    for (auto& row : console.cells) {
        for (Cell& cell : row) {
            cell = Cell{};
        }
    }
    console.column = 1;
    console.row = 1;
    console.colour = StartColour;
    console.placed = false;
    if (console.output == Output::Terminal) {
        Emit("\x1b[0m\x1b[2J\x1b[H");
    } else if (console.lineOpen) {
        Emit("\n");
        console.lineOpen = false;
    }
}

void SetColour(uint8_t colour) {
    // Only the low four bits count: 0x1E gives colour 14, which is ANSI 93 on a terminal.
    console.colour = static_cast<uint8_t>(colour & 15);
    if (console.output == Output::Terminal) {
        char code[16];
        std::snprintf(code, sizeof code, "\x1b[0;%dm", AnsiColour[console.colour]);
        Emit(code);
    }
}

void GotoXY(int column, int row) {
    if (column < 1 || column > Columns || row < 1 || row > Rows) {
        return;  // the run-time ignores a place off the screen
    }
    console.column = column;
    console.row = row;
    if (console.output == Output::Terminal) {
        char code[24];
        std::snprintf(code, sizeof code, "\x1b[%d;%dH", row, column);
        Emit(code);
    } else {
        if (console.lineOpen) {
            Emit("\n");
            console.lineOpen = false;
        }
        // After this, Write and WriteLine no longer stream plain text.
        console.placed = true;
    }
}

void Write(std::string_view cp437) {
    for (char c : cp437) {
        PutCharacter(static_cast<uint8_t>(c));
    }
    if (console.errorLines) {
        console.errorText += ToUtf8(cp437);
    }
    // Empty text opens no line, so a bare WriteLine on plain output prints only a line end.
    if (Streaming() && !cp437.empty()) {
        Emit(ToUtf8(cp437));
        console.lineOpen = true;
    }
}

void WriteLine(std::string_view cp437) {
    Write(cp437);
    NewLine();
    if (console.errorLines) {
        console.errorText += '\n';
    }
    if (Streaming()) {
        Emit(console.output == Output::Terminal ? "\r\n" : "\n");
        console.lineOpen = false;
    }
    std::fflush(stdout);
}

void BeginErrorLines() { console.errorLines = true; }

std::string ErrorLines() { return console.errorText; }

int CursorColumn() { return console.column; }
int CursorRow() { return console.row; }

std::string RowText(int row) {
    std::string raw;
    // The row is 1-based and is not checked.
    for (const Cell& cell : console.cells[row - 1]) {
        raw.push_back(static_cast<char>(cell.character));
    }
    // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    raw.erase(raw.find_last_not_of(' ') + 1);
    return ToUtf8(raw);
}

uint8_t ColourAt(int column, int row) { return console.cells[row - 1][column - 1].colour; }

void Finish() {
    if (console.output == Output::Terminal) {
        Emit("\x1b[0m");
    } else if (console.placed) {
        for (int row = 1; row <= Rows; ++row) {
            Emit(RowText(row));
            Emit("\n");
        }
        console.placed = false;
    } else if (console.lineOpen) {
        Emit("\n");
    }
    console.lineOpen = false;
    std::fflush(stdout);
}

}  // namespace platform::console

namespace platform::detail {
void ResetConsole() {
    // The output chosen at start-up survives the power-on reset; everything else returns to its
    // defaults.
    console::Output output = console::console.output;
    console::console = console::ConsoleState{};
    console::console.output = output;
}
}  // namespace platform::detail
