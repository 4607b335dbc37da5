/*
 * Turns the cave and the play variables into text for the trace, one character a cell through the
 * Symbols table, and reads such text back into a cell array. CaveLines goes through Cell row by
 * row, so the text is laid out by rows whatever the storage order. TraceStateBlock writes the
 * state line and then the 23 cave lines, only when tracing is on.
 */
#include "game/cave_text.h"

#include "game/play_variables.h"
#include "platform/trace.h"

namespace game {
namespace {

struct CellSymbol {
    CellCode code;
    char c;
};

// Every code and every character appears once, so CellChar and CellCodeOfChar undo each other for
// these 20 codes. Any other code, such as a marked one, prints as '?', which reads back as no
// cell.
constexpr CellSymbol Symbols[] = {
    {CellEmpty, '.'},       {CellEarth, ':'},       {CellWall, '#'},         {CellDiamond, '*'},
    {CellBoulder, 'O'},     {CellToxicWall, 'X'},   {CellKey, 'k'},          {CellSafe, 'S'},
    {CellToxicGrowth, '%'}, {CellDroneUp, '^'},     {CellDroneRight, '>'},   {CellDroneDown, 'v'},
    {CellDroneLeft, '<'},   {CellNasty, 'N'},       {CellHive, 'H'},         {CellExit, 'E'},
    {CellOpenExit, '@'},    {CellWallLeftEnd, '['}, {CellWallRightEnd, ']'}, {CellWallJoined, '='},
};

std::string Place(size_t line, size_t column) {
    return "line " + std::to_string(line + 1) + ", column " + std::to_string(column + 1);
}

}  // namespace

char CellChar(CellCode code) {
    for (const CellSymbol& symbol : Symbols) {
        if (symbol.code == code) {
            return symbol.c;
        }
    }
    return '?';
}

bool CellCodeOfChar(char c, CellCode& code) {
    for (const CellSymbol& symbol : Symbols) {
        if (symbol.c == c) {
            code = symbol.code;
            return true;
        }
    }
    return false;
}

std::vector<std::string> CaveLines() {
    std::vector<std::string> lines(CaveRows, std::string(CaveColumns, ' '));
    for (int y = 1; y <= CaveRows; ++y) {
        for (int x = 1; x <= CaveColumns; ++x) {
            lines[y - 1][x - 1] = CellChar(Cell(x, y));
        }
    }
    return lines;
}

bool ReadCaveLines(const std::vector<std::string>& lines, int x, int y,
                   CellCode (&cells)[CaveCellCount], std::string& error) {
    for (size_t row = 0; row < lines.size(); ++row) {
        for (size_t column = 0; column < lines[row].size(); ++column) {
            int cx = x + static_cast<int>(column);
            int cy = y + static_cast<int>(row);
            CellCode code = CellEmpty;
            // A bad character is reported before a place outside the cave; either error leaves the
            // cells written so far changed.
            if (!CellCodeOfChar(lines[row][column], code)) {
                error = Place(row, column) + ": '" + lines[row][column] + "' is no cell";
                return false;
            }
            if (!InCave(cx, cy)) {
                error = Place(row, column) + ": outside the cave";
                return false;
            }
            cells[CellIndex(cx, cy)] = code;
        }
    }
    return true;
}

std::string StateLine() {
    std::string line = "state";
    // The ten values follow the word state in a fixed order, each behind one space.
    for (int value :
         {static_cast<int>(Play().TickCount), static_cast<int>(Play().TimeLeft),
          static_cast<int>(Play().PlayState), static_cast<int>(Play().PlayerX),
          static_cast<int>(Play().PlayerY), static_cast<int>(Play().PlayerPose),
          static_cast<int>(Play().DiamondsTaken), static_cast<int>(Play().DiamondsNeeded),
          static_cast<int>(Play().Score), static_cast<int>(Play().IdleTicks)}) {
        line += ' ';
        line += std::to_string(value);
    }
    return line;
}

void TraceStateBlock() {
    if (!platform::trace::Enabled()) {
        return;
    }
    platform::trace::Line(StateLine());
    for (const std::string& line : CaveLines()) {
        platform::trace::Line(line);
    }
}

}  // namespace game
