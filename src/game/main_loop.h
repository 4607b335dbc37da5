// The program's main procedure: start-up, the level cycle until the player quits (choose a
// level, close the curtain, show the intro, play pass by pass with ten ticks a second, show the
// outcome), and the shut-down that ends on the farewell screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/text.h"

namespace game {

struct MainLoopState {
    uint16_t LastTick = 0;  // the tick clock at the last tick
    bool IntroPending = false;
    bool ShuttingDown = false;
    // Set while the level in play has not had its best score written: a completed one is still
    // to be recorded by the level cycle. Its score with the whole time bonus once that is
    // being counted.
    bool BestScoreDue = false;
    std::optional<uint16_t> ScoreWithBonus;
};

// Never returns: the program ends in ShutDown, or earlier on a fatal error.
[[noreturn]] void RunGame();

// The devices and the graphics, in their order.
void StartUp();

// What a tick does to the level, before the loop's own steps: the tick count and the time, the
// idle pose, falling, creatures and the landing rule.
void TickRules();

// Frees everything, shows the farewell screen and ends the program with exit code 0. Safe at
// any moment, also from a backend (a window closed by the player): what was never acquired is
// not released. A call made while the shut-down is already under way returns at once and lets
// that one finish.
void ShutDown();

// The way out taken when the player leaves otherwise than by the quit question (the window
// closed, the program told to end): keeps what quitting with the keys keeps, a completed
// level's best score written as the level cycle writes it, then ShutDown.
void LeaveGame();

// The score once the time left has been counted into it: a point for every fifth unit, 0
// included.
uint16_t ScoreAfterTimeBonus(uint16_t score, uint16_t timeLeft);

// The level title for a level (0-based index) and its password.
support::Text LevelTitleFor(int levelIndex, std::string_view password);

// Where the game stands: "level N, score S, state NAME", N counted from 1.
std::string GameSummary();

MainLoopState& MainLoop();
void ResetMainLoop();

}  // namespace game
