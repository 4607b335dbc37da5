// Every module of the game back to its state at start-up, beside platform::ResetMachine() for
// the machine: for tests, tools and benchmarks that run the game's code more than once in a
// process.
#pragma once

namespace game {

void ResetGame();

}  // namespace game
