// A level played by a list of steps through the cave rules, and the headless script that plays
// the same steps in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/level_play.h"
#include "lib/level_script.h"
#include "lib/level_source.h"
#include "lib/tool_io.h"

namespace {

// A cave whose second row is given; walls round the edge, earth below.
tools::LevelSource Level(const std::string& secondRow, int time = 60,
                         const std::string& password = "ABC") {
    std::string text = "password " + password + "\ntime " + std::to_string(time) + "\ncave\n";
    text += std::string(60, '#') + "\n";
    text += secondRow + std::string(59 - secondRow.size(), '#') + "#\n";
    for (int y = 3; y <= 22; ++y) {
        text += "#" + std::string(58, ':') + "#\n";
    }
    text += std::string(60, '#') + "\n";
    tools::LevelSource level;
    std::string error;
    EXPECT_TRUE(tools::ParseLevelSource("t.txt", text, level, error)) << error;
    return level;
}

struct PlayCase {
    const char* name;
    const char* row;
    int time;
    const char* steps;
    int state;  // 2 completed, 1 dead, 4 out of time, 0 still playing
    int ticks;
};

class LevelPlayCases : public testing::TestWithParam<PlayCase> {};

TEST_P(LevelPlayCases, EndAsTheRulesSay) {
    const PlayCase& c = GetParam();
    tools::PlayOutcome outcome = tools::PlayLevel(Level(c.row, c.time), c.steps);
    EXPECT_EQ(outcome.state, c.state);
    EXPECT_EQ(outcome.ticks, c.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LevelPlayCases,
    testing::Values(
        // The exit opens with the last diamond; the move into it ends the level at once.
        PlayCase{"TakeAndLeave", "#P*:E", 60, "RRR", 2, 3},
        // The steps after the end are not played.
        PlayCase{"StopsAtTheEnd", "#P*E", 60, "RRWWW", 2, 2},
        // A closed exit cannot be entered.
        PlayCase{"ClosedExit", "#P:E*", 60, "RRRR", 0, 4},
        PlayCase{"ToxicWallKills", "#PX*E", 60, "RR", 1, 1},
        // A drone stepping into the player's cell in a tick kills before the next move.
        PlayCase{"CreatureFirst", "#P.<*E", 60, "RRRR", 1, 2},
        // One time unit is ten ticks: the tenth ends a level of one second.
        PlayCase{"OutOfTime", "#P*::::::::::E", 1, "RRRRRRRRRRRR", 4, 10}),
    [](const testing::TestParamInfo<PlayCase>& param) { return std::string(param.param.name); });

TEST(LevelPlay, ReportsTheTimeLeftAfterTheLastTick) {
    tools::PlayOutcome outcome = tools::PlayLevel(Level("#P*E", 3), std::string(12, 'W') + "RR");
    EXPECT_EQ(outcome.state, 2);
    EXPECT_EQ(outcome.ticks, 14);
    EXPECT_EQ(outcome.timeLeft, 2);
    EXPECT_EQ(outcome.score, 2);
}

TEST(LevelPlay, CallsBackAfterEveryTickBeforeTheMove) {
    std::vector<std::string> rows;
    tools::PlayOptions options;
    options.afterTick = [&rows](int) { rows.push_back(tools::ShowCave().substr(62, 4)); };
    tools::PlayLevel(Level("#P:*E"), "RR", options);
    EXPECT_EQ(rows, (std::vector<std::string>{"P:*E", ".P*E"}));
}

std::vector<std::string> ScriptLines(const std::string& script) {
    std::vector<std::string> lines;
    for (const std::string& line : tools::SplitLines(script)) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

// When each line of a script runs, in hundredths from the start.
std::vector<std::pair<int, std::string>> Timed(const std::vector<std::string>& lines) {
    std::vector<std::pair<int, std::string>> timed;
    int clock = 0;
    for (const std::string& line : lines) {
        if (line.rfind("wait ", 0) == 0) {
            clock += std::stoi(line.substr(5));
        } else {
            timed.emplace_back(clock, line);
        }
    }
    return timed;
}

TEST(LevelScript, TypesThePasswordThenGivesOneStepATickHalfWayThroughIt) {
    auto timed = Timed(ScriptLines(tools::MakeLevelScript(Level("#P*E", 60, "AB1"), "RWL")));
    std::vector<std::string> keys;
    for (const auto& [clock, line] : timed) {
        keys.push_back(line);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"key p", "key A", "key B", "key 1", "key enter",
                                              "key right", "key left", "end"}));
    // The typed keys come well apart, after the entry has opened.
    EXPECT_GE(timed[1].first - timed[0].first, 60);
    EXPECT_GE(timed[2].first - timed[1].first, 10);
    // The steps: half-way through a tenth, one tenth apart; the wait step has no key.
    const int first = timed[5].first;
    EXPECT_EQ(first % tools::StepInterval, tools::StepPhase);
    EXPECT_GE(first - timed[4].first, 50);
    EXPECT_EQ(timed[6].first - first, 2 * tools::StepInterval);
    EXPECT_GE(timed[7].first - timed[6].first, 50);
}

TEST(LevelScript, AWaitFirstEndsTheIntroWithAKeyPlayDrops) {
    auto lines = ScriptLines(tools::MakeLevelScript(Level("#P*E"), "WR"));
    auto space = std::find(lines.begin(), lines.end(), "key space");
    auto right = std::find(lines.begin(), lines.end(), "key right");
    ASSERT_NE(space, lines.end());
    ASSERT_NE(right, lines.end());
    EXPECT_LT(space, right);
}

TEST(LevelScript, TwelveCharactersEndThePasswordWithoutEnter) {
    auto lines = ScriptLines(tools::MakeLevelScript(Level("#P*E", 60, "ABCDEFGHIJKL"), "R"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "key enter"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "key L"), 1);
}

}  // namespace
