// What the cave rules keep true from tick to tick, checked by the soak run and the level fuzz
// target: every code a known one, no handled mark left, the player inside the cave, the tick
// count in range, and the counts of things in the cave, which change only through the rules'
// own events (a diamond taken, a key used, a drone flying into a hive, a nasty crushed, growth
// spreading, earth dug).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/cave_model.h"

namespace tools {

// How many cells hold each code; codes of 64 or more count together in the last entry.
struct CaveCensus {
    std::array<int, 65> cells{};
    int Of(game::CellCode code) const { return cells[code < 64 ? code : 64]; }
    int Walls() const;         // every shape
    int Collectables() const;  // diamonds, safes and hives
    int Drones() const;
};

CaveCensus TakeCensus();

// A level's account, opened once its first view update has applied the start cell: what the
// cave held then, and what the player had taken and scored.
struct LevelAccount {
    CaveCensus start;
    int16_t diamondsTaken = 0;
    uint16_t score = 0;
    // DiamondsNeeded less what is left and taken. A start on a safe or a hive loses it (the
    // first view update empties a cell the player cannot enter): 1 then, else 0.
    int shortfall = 0;
};

LevelAccount OpenAccount();

// Empty when every check holds, else what broke. Right after a view update of a level still
// being played, the player's cell must also be empty.
std::string CheckCave(const LevelAccount& account, bool afterViewUpdate);

// One tick of the main loop, in its order: the tick count and the time, the idle pose, falling,
// creatures, the landing rule.
void PlayTick();

}  // namespace tools
