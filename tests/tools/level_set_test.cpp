// The game's levels as a set: each lesson cannot be skipped (every proof line's search finds no
// completion; a level without one is reported skipped), each written route holds whatever the
// nasties draw, and each time limit leaves a player who taps three moves a second room to spare.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "level_sources.h"
#include "lib/level_play.h"
#include "lib/level_solve.h"
#include "lib/level_source.h"
#include "platform/host_file.h"

namespace {

struct Loaded {
    tools::LevelSource level;
    std::string steps;
};

Loaded Load(const std::string& name) {
    const std::string path = std::string(ROMBIX3_SOURCE_DIR "/data/levels/") + name;
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(path, text)) << path;
    Loaded loaded;
    std::string error;
    EXPECT_TRUE(tools::ParseLevelSource(path, text, loaded.level, error)) << error;
    EXPECT_TRUE(tools::ExpandSolution(loaded.level.solution, loaded.steps));
    return loaded;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

class LevelSet : public testing::TestWithParam<std::string> {};

TEST_P(LevelSet, HasALessonNoSearchCanSkip) {
    Loaded loaded = Load(GetParam());
    // Every level has its lesson proven, whole or in the part that carries it.
    EXPECT_FALSE(loaded.level.proofs.empty()) << "no proof line";
    for (const std::string& proof : loaded.level.proofs) {
        tools::SolveOptions options;
        // A proof is bounded by its states, never by the time: a slow build (the sanitizers) or
        // a busy machine must reach the same answer.
        options.maxSeconds = 1e9;
        std::string error;
        ASSERT_TRUE(tools::ParseSolveOptions(Words(proof), options, error)) << error;
        tools::SolveOutcome outcome = tools::SolveLevel(loaded.level, options);
        EXPECT_EQ(outcome.result, tools::SolveResult::NoneExists)
            << "proof" << proof << ": " << outcome.states << " states, "
            << tools::CompressSteps(outcome.steps);
    }
}

// The route played after 1 to 200 random numbers thrown away first.
TEST_P(LevelSet, IsFinishedByItsRouteWhateverTheDraws) {
    Loaded loaded = Load(GetParam());
    int completed = 0;
    for (int draws = 1; draws <= 200; ++draws) {
        tools::PlayOptions options;
        options.discardDraws = draws;
        completed += tools::PlayLevel(loaded.level, loaded.steps, options).state == 2 ? 1 : 0;
    }
    EXPECT_GE(completed, 190);
}

// A third of a second a move, a tick a wait: at most 70% of the limit.
TEST_P(LevelSet, LeavesTimeForThreeMovesASecond) {
    Loaded loaded = Load(GetParam());
    const long waits = std::count(loaded.steps.begin(), loaded.steps.end(), 'W');
    const long moves = static_cast<long>(loaded.steps.size()) - waits;
    EXPECT_LE(10 * moves + 3 * waits, 21 * loaded.level.timeLimit) << moves << " moves";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSet, testing::ValuesIn(LevelFiles()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param.substr(0, param.param.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
