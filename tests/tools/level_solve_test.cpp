// The search for a level's shortest completion, on small caves: what it finds, that what it
// finds plays to the end, and that each thing it can be told to avoid closes the one way on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/level_play.h"
#include "lib/level_solve.h"
#include "lib/level_source.h"

namespace {

// The rows given from the top left; walls everywhere else.
tools::LevelSource Cave(const std::vector<std::string>& rows, int time = 60) {
    std::string text = "password ABC\ntime " + std::to_string(time) + "\ncave\n";
    for (size_t y = 0; y < 23; ++y) {
        std::string row = y < rows.size() ? rows[y] : "";
        text += row + std::string(60 - row.size(), '#') + "\n";
    }
    tools::LevelSource level;
    std::string error;
    EXPECT_TRUE(tools::ParseLevelSource("t.txt", text, level, error)) << error;
    return level;
}

// A boulder pushed into a pit clears the way to the diamond.
const std::vector<std::string> PushCave = {"########", "#PO..*E#", "##:.####"};
// The key turns the safe into the last diamond.
const std::vector<std::string> KeyCave = {"#######", "#Pk:SE#"};
// The way to the diamond is the earth under a boulder.
const std::vector<std::string> DigCave = {"######", "#.O.##", "#P:*E#"};
// The only way on is earth that nothing but the player can reach.
const std::vector<std::string> PlainEarthCave = {"########", "#P:..*E#"};
// Only the drone flying into the hive makes the diamond.
const std::vector<std::string> HiveCave = {"#########", "#>.H#P:E#", "###:::###"};
// The drone goes home once the player digs its way open and steps back.
const std::vector<std::string> HomeCave = {"######", "#>.:H#", "###P##"};
// The diamond is walled off when the growth reaches it first.
const std::vector<std::string> RaceCave = {"###########", "#P.......*E", "########.:#",
                                           "########%##"};

// The only way to the diamond passes beside a toxic wall.
const std::vector<std::string> ToxicCave = {"######", "#P.*E#", "##X###"};
// The way to the far side crosses a drone's round twice.
const std::vector<std::string> DroneCave = {"########", "###>..##", "#P:.#.:#", "###...##"};

struct SolveCase {
    const char* name;
    const std::vector<std::string>* rows;
    const char* options;
    tools::SolveResult result;
    int ticks;  // of the completion found
};

class SolveCases : public testing::TestWithParam<SolveCase> {};

TEST_P(SolveCases, FindTheShortestOrProveThereIsNone) {
    const SolveCase& c = GetParam();
    tools::LevelSource level = Cave(*c.rows);
    tools::SolveOptions options;
    std::vector<std::string> words;
    std::string text = c.options, error;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_TRUE(tools::ParseSolveOptions(words, options, error)) << error;
    tools::SolveOutcome outcome = tools::SolveLevel(level, options);
    ASSERT_EQ(outcome.result, c.result) << tools::CompressSteps(outcome.steps);
    if (c.result == tools::SolveResult::Found) {
        EXPECT_EQ(static_cast<int>(outcome.steps.size()), c.ticks) << outcome.steps;
        tools::PlayOutcome played = tools::PlayLevel(level, outcome.steps);
        if (options.hiveX != 0 || options.goalOpen) {
            EXPECT_EQ(played.state, 0) << outcome.steps;
        } else if (options.goalX == 0) {
            EXPECT_EQ(played.state, 2) << outcome.steps;
        } else {
            EXPECT_EQ(played.playerX * 100 + played.playerY, options.goalX * 100 + options.goalY);
        }
    }
}

using tools::SolveResult;

INSTANTIATE_TEST_SUITE_P(
    Caves, SolveCases,
    testing::Values(
        SolveCase{"Push", &PushCave, "", SolveResult::Found, 5},
        SolveCase{"PushAvoided", &PushCave, "--avoid push", SolveResult::NoneExists, 0},
        SolveCase{"FallAvoided", &PushCave, "--avoid fall", SolveResult::NoneExists, 0},
        SolveCase{"Key", &KeyCave, "", SolveResult::Found, 4},
        SolveCase{"KeyAvoided", &KeyCave, "--avoid key", SolveResult::NoneExists, 0},
        SolveCase{"Dig", &DigCave, "", SolveResult::Found, 3},
        SolveCase{"DigAvoided", &DigCave, "--avoid push,dig-under", SolveResult::NoneExists, 0},
        SolveCase{"PlainDig", &PlainEarthCave, "", SolveResult::Found, 5},
        SolveCase{"PlainDigAvoided", &PlainEarthCave, "--avoid dig", SolveResult::NoneExists, 0},
        SolveCase{"Hive", &HiveCave, "", SolveResult::Found, 10},
        SolveCase{"HiveAvoided", &HiveCave, "--avoid hive", SolveResult::NoneExists, 0},
        SolveCase{"Race", &RaceCave, "", SolveResult::Found, 9},
        SolveCase{"RaceWonLate", &RaceCave, "--delay 91", SolveResult::Found, 100},
        SolveCase{"RaceLost", &RaceCave, "--delay 92", SolveResult::NoneExists, 0},
        SolveCase{"PastToxic", &ToxicCave, "", SolveResult::Found, 3},
        SolveCase{"ToxicKeptAway", &ToxicCave, "--avoid near-toxic", SolveResult::NoneExists, 0},
        SolveCase{"PastDrone", &DroneCave, "--goal 7 3", SolveResult::Found, 7},
        SolveCase{"DroneKeptAway", &DroneCave, "--avoid drone-round --goal 7 3",
                  SolveResult::NoneExists, 0},
        SolveCase{"Goal", &HiveCave, "--goal 4 3", SolveResult::Found, 3},
        SolveCase{"HiveGoal", &HomeCave, "--goal-hive 5 2", SolveResult::Found, 6},
        SolveCase{"HiveGoalShut", &HomeCave, "--goal-hive 5 2 --avoid dig", SolveResult::NoneExists,
                  0},
        SolveCase{"AllTaken", &PushCave, "--goal-open", SolveResult::Found, 4},
        SolveCase{"AllTakenPushAvoided", &PushCave, "--goal-open --avoid push",
                  SolveResult::NoneExists, 0},
        SolveCase{"BoxedAway", &PushCave, "--box 1 1 5 3", SolveResult::NoneExists, 0},
        SolveCase{"Bounded", &PushCave, "--states 3", SolveResult::GaveUp, 0}),
    [](const testing::TestParamInfo<SolveCase>& param) { return std::string(param.param.name); });

TEST(SolveOptions, RefuseWhatTheyDoNotKnow) {
    const std::vector<std::vector<std::string>> bad = {
        {"--avoid", "push,fly"},  {"--goal", "3"},  {"--delay", "-1"}, {"--goal-hive", "4"},
        {"--box", "1", "2", "3"}, {"--speed", "2"}, {"--avoid"}};
    for (const auto& words : bad) {
        tools::SolveOptions options;
        std::string error;
        EXPECT_FALSE(tools::ParseSolveOptions(words, options, error)) << words[0];
        EXPECT_NE(error, "");
    }
}

TEST(SolveSteps, AreWrittenAsASolutionLine) {
    EXPECT_EQ(tools::CompressSteps("RRRRDUWWL"), "4R D U 2W L");
    std::string expanded;
    ASSERT_TRUE(tools::ExpandSolution(tools::CompressSteps("LLUUUWR"), expanded));
    EXPECT_EQ(expanded, "LLUUUWR");
}

}  // namespace
