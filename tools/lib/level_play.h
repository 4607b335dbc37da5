// A level played through the cave rules by a list of steps, one step a tick, as the main loop
// interleaves them when a key comes half-way between two ticks: the tick, the passes that apply
// the cell under the player, the step's move, and the passes that apply the cell it entered. The
// first step is the key that ends the intro, and moves in the pass of the first tick. This is how
// a level's written solution is checked, and what a headless script of it reproduces in the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "lib/level_source.h"

namespace tools {

struct PlayOutcome {
    uint8_t state = 0;  // the play state at the end: 0 still playing, 2 completed, ...
    int ticks = 0;      // ticks played
    int timeLeft = 0;   // time units left after the last tick
    int playerX = 0;
    int playerY = 0;
    int diamondsTaken = 0;
    int diamondsNeeded = 0;
    int score = 0;
};

struct PlayOptions {
    int discardDraws = 0;  // random numbers drawn and thrown away before the level starts
    // Called after every tick with the tick's number (from 1); the cave is then as the tick left
    // it, the step's move still to come.
    std::function<void(int)> afterTick;
};

// Sets the level up from its source (the game's own set-up, from a clean start of the program)
// and plays the steps (U D L R a move, W none). Stops as soon as the level ends.
PlayOutcome PlayLevel(const LevelSource& level, const std::string& steps,
                      const PlayOptions& options = {});

// The pieces PlayLevel is made of, for tools that play steps of their own choosing: the level set
// up from a clean start (the start cell already applied), the cell under the player applied as a
// pass of the main loop does, and a step's move (U D L R; anything else none).
void StartLevel(const LevelSource& level, int discardDraws);
void ApplyCellInPass();
void MoveByStep(char step);

// The cave as it stands, one line a row, the player shown as P on its cell.
std::string ShowCave();

}  // namespace tools
