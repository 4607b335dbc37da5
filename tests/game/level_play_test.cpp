// The levels the build makes, played through the cave rules: each set up from the level file as
// the game starts it by its password, from a clean start of the program, and finished by its
// intended solution, one step a tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/cave_model.h"
#include "lib/level_play.h"
#include "lib/level_source.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> LevelSources() {
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(ROMBIX3_SOURCE_DIR "/data/levels")) {
        sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

TEST(LevelPlay, EveryBuiltLevelIsFinishedByItsSolution) {
    std::string file = ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT");
    std::vector<fs::path> sources = LevelSources();
    ASSERT_EQ(file.size(), sources.size() * game::LevelRecordSize);
    for (size_t n = 0; n < sources.size(); ++n) {
        SCOPED_TRACE(sources[n].filename().string());
        tools::LevelSource source;
        std::string error;
        ASSERT_TRUE(
            tools::ParseLevelSource(sources[n].string(), ReadWholeFile(sources[n]), source, error))
            << error;
        std::string steps;
        ASSERT_TRUE(tools::ExpandSolution(source.solution, steps));
        ASSERT_FALSE(steps.empty()) << "no solution";
        // The built record, not the source, is what the game plays.
        tools::LevelSource built =
            tools::DecodeLevelRecord(file.substr(n * game::LevelRecordSize, game::LevelRecordSize));
        tools::PlayOutcome outcome = tools::PlayLevel(built, steps);
        EXPECT_EQ(outcome.state, 2) << "ended in state " << int(outcome.state) << " at "
                                    << outcome.playerX << "," << outcome.playerY << " with "
                                    << outcome.diamondsTaken << " of " << outcome.diamondsNeeded;
        EXPECT_GT(outcome.timeLeft, 0);
        for (game::CellCode cell : game::HeldRecord().Cells) {
            ASSERT_LT(cell, game::HandledMark) << "a handled mark left in the cave";
        }
    }
}

}  // namespace
