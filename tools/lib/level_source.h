// A level as a text source and as a 2779-byte record of the level file.
//
// Source form, one level a file:
//   password WORD      what the player types to start here (A-Z, 0-9 and the other typeable
//                      marks; at most 12)
//   time N             the time limit in seconds
//   best N             optional; the stored best score (0 when left out)
//   start X Y          optional; the start cell when it is not marked P in the cave
//   solution STEPS     optional, may repeat; the intended solution, one step a tick:
//                      U D L R a move, W a tick without one, a count before a step repeats it
//   proof OPTIONS      optional, may repeat; a search (level_tool solve's options, most often
//                      --avoid) that must find no completion: the level's lesson cannot be
//                      skipped. Not part of the record.
//   cave               followed by 23 rows of exactly 60 cells
// Blank lines and '#' comments are allowed outside the cave rows.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/cave_model.h"

namespace tools {

struct LevelSource {
    int bestScore = 0;
    int timeLimit = 0;
    int startX = 0;
    int startY = 0;
    std::array<game::CellCode, game::CaveCellCount> cells{};  // column by column, as stored
    std::string password;
    std::string solution;             // the steps, blank-separated, as written
    std::vector<std::string> proofs;  // each proof line's options, as written
};

inline game::CellCode& CellAt(LevelSource& level, int x, int y) {
    return level.cells[static_cast<size_t>(game::CellIndex(x, y))];
}
inline game::CellCode CellAt(const LevelSource& level, int x, int y) {
    return level.cells[static_cast<size_t>(game::CellIndex(x, y))];
}

bool ParseLevelSource(const std::string& path, const std::string& text, LevelSource& level,
                      std::string& error);
// False (with the reason) when a cell code has no character in the source form.
bool FormatLevelSource(const LevelSource& level, std::string& text, std::string& error);

// The level as the game holds it in memory.
game::LevelRecord ToLevelRecord(const LevelSource& level);

// The record as the level file stores it: game::LevelRecordSize bytes.
std::string EncodeLevelRecord(const LevelSource& level);
LevelSource DecodeLevelRecord(const std::string& record);

// Diamonds, safes and hives: what must be collected to open the exits.
int CountCollectables(const LevelSource& level);

// The steps of a solution, expanded to one letter a tick; false on a malformed step.
bool ExpandSolution(const std::string& steps, std::string& ticks);

// What makes a level impossible to finish whatever the player does: no exit, or nothing to
// collect (the exits open only when a diamond is taken). False with the reason.
bool CheckLevelFinishable(const LevelSource& level, std::string& problem);

}  // namespace tools
