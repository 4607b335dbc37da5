// The variables of the level being played, read and written by the cave rules, the main loop and
// the level choice.
#pragma once

#include <cstdint>

namespace game {

using PlayStateCode = uint8_t;

constexpr PlayStateCode StatePlaying = 0;
constexpr PlayStateCode StateDead = 1;
constexpr PlayStateCode StateCompleted = 2;
constexpr PlayStateCode StateQuit = 3;
constexpr PlayStateCode StateOutOfTime = 4;

constexpr int16_t PoseAtStart = 16;

struct PlayVariables {
    int16_t PlayerX = 0;  // the player's column, 1 to 60
    int16_t PlayerY = 0;  // the player's row, 1 to 23
    int16_t PlayerPose = 0;
    int16_t DiamondsNeeded = 0;
    int16_t DiamondsTaken = 0;
    uint16_t TimeLeft = 0;
    int16_t TickCount = 0;  // ticks of the level, modulo 100
    PlayStateCode PlayState = StatePlaying;
    uint16_t Score = 0;
    int16_t IdleTicks = 0;   // ticks since the player last tried to move
    int16_t LevelIndex = 0;  // 0-based record number of the level being played
};

// The play variables of the program. Inline, with the variables constant-initialised inside, so
// the cave rules read them as directly as a global.
inline PlayVariables& Play() {
    static constinit PlayVariables play;
    return play;
}

void ResetPlayVariables();

}  // namespace game
