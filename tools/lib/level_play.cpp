#include "lib/level_play.h"

#include "cave/player.h"
#include "game/cave_model.h"
#include "game/cave_text.h"
#include "game/level_setup.h"
#include "game/main_loop.h"
#include "game/play_variables.h"
#include "game/reset.h"
#include "support/random.h"

namespace tools {
namespace {

bool Playing() { return game::Play().PlayState == game::StatePlaying; }

}  // namespace

// A pass of the main loop draws the view, which applies the cell under the player; a pass
// finds the level ended before it draws.
void ApplyCellInPass() {
    if (Playing()) {
        cave::ApplyPlayerCell();
    }
}

void MoveByStep(char step) {
    const std::string moves = "UDLR";
    size_t move = moves.find(step);
    if (move != std::string::npos && Playing()) {
        cave::MovePlayer(static_cast<int16_t>(move + 1));
    }
}

// The program as it starts: a fresh generator and play variables, an empty cave.
void StartLevel(const LevelSource& level, int discardDraws) {
    game::ResetGame();
    for (int i = 0; i < discardDraws; ++i) {
        support::Random(7);
    }
    game::HeldRecord() = ToLevelRecord(level);
    game::SetUpLevel();
    // The intro's pass draws the view, which applies the start cell.
    ApplyCellInPass();
}

PlayOutcome PlayLevel(const LevelSource& level, const std::string& steps,
                      const PlayOptions& options) {
    using game::Play;
    StartLevel(level, options.discardDraws);
    PlayOutcome outcome;
    for (char step : steps) {
        if (!Playing()) {
            break;
        }
        game::TickRules();
        ++outcome.ticks;
        if (options.afterTick) {
            options.afterTick(outcome.ticks);
        }
        // Time running out overrides whatever the tick decided.
        if (Play().TimeLeft == 0) {
            Play().PlayState = game::StateOutOfTime;
        }
        // The first key ends the intro and is taken in the pass of the first tick; every later
        // one comes some passes after its tick.
        if (outcome.ticks > 1) {
            ApplyCellInPass();
        }
        MoveByStep(step);
        ApplyCellInPass();
    }
    outcome.state = Play().PlayState;
    outcome.timeLeft = Play().TimeLeft;
    outcome.playerX = Play().PlayerX;
    outcome.playerY = Play().PlayerY;
    outcome.diamondsTaken = Play().DiamondsTaken;
    outcome.diamondsNeeded = Play().DiamondsNeeded;
    outcome.score = Play().Score;
    return outcome;
}

std::string ShowCave() {
    std::string text;
    std::vector<std::string> lines = game::CaveLines();
    for (size_t row = 0; row < lines.size(); ++row) {
        std::string line = lines[row];
        if (static_cast<int>(row) + 1 == game::Play().PlayerY) {
            line[static_cast<size_t>(game::Play().PlayerX - 1)] = 'P';
        }
        text += line + "\n";
    }
    return text;
}

}  // namespace tools
