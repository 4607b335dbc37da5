// A headless script that plays a level in the real game by its written solution: it starts the
// game, types the level's password at the title screen, ends the intro with the first step and
// then gives one step a tick, so that the game sees the same ticks and moves as the level's
// check through the cave rules.
#pragma once

#include <string>

#include "lib/level_source.h"

namespace tools {

// Hundredths of a second between two steps: one tick.
constexpr int StepInterval = 10;
// Where in a tick's tenth of a second a step's key is pressed: half-way, well clear of the
// passes that find the tick.
constexpr int StepPhase = 5;

// The script for the expanded steps (U D L R a move, W none).
std::string MakeLevelScript(const LevelSource& level, const std::string& steps);

}  // namespace tools
