// Caves as text, one character a cell, as the trace shows them: `.` empty, `:` earth, `#` wall,
// `*` diamond, `O` boulder, `X` toxic wall, `k` key, `S` safe, `%` toxic growth, `^ > v <`
// drones, `N` nasty, `H` hive, `E` closed exit, `@` open exit, `[ ] =` shaped walls, and `?`
// for any other code.
#pragma once

#include <string>
#include <vector>

#include "game/cave_model.h"

namespace game {

char CellChar(CellCode code);

// False for a character that stands for no cell code (`?` included).
bool CellCodeOfChar(char c, CellCode& code);

// The Cave as 23 lines of 60 characters, row 1 first.
std::vector<std::string> CaveLines();

// Puts lines of cave characters into cells (column by column, as a record holds them), the first
// character of the first line at (x, y). False, naming the line and column, for a character that
// is no cell or falls outside the cave; the cells are then partly written.
bool ReadCaveLines(const std::vector<std::string>& lines, int x, int y,
                   CellCode (&cells)[CaveCellCount], std::string& error);

// "state TickCount TimeLeft PlayState PlayerX PlayerY PlayerPose DiamondsTaken DiamondsNeeded
// Score IdleTicks", the numbers in decimal.
std::string StateLine();

// The state line and the cave's lines, written to the trace.
void TraceStateBlock();

}  // namespace game
