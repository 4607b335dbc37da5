// Every level of the built level file proven completable in the game itself: started from the
// title screen by its password and played to the open exit by the headless script made from its
// written solution. The time left is printed for the level table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "game_run.h"
#include "level_sources.h"
#include "lib/level_play.h"
#include "lib/level_script.h"
#include "lib/level_source.h"
#include "param_name.h"

namespace {

// The course the level's check plays: each step a tick, then its move; then the level's end.
std::vector<std::string> ExpectedCourse(const std::string& steps) {
    std::vector<std::string> course;
    for (char step : steps) {
        course.push_back("tick");
        size_t move = std::string("UDLR").find(step);
        if (move != std::string::npos) {
            course.push_back("move " + std::to_string(move + 1));
        }
    }
    course.push_back("end 2");
    return course;
}

// The ticks, moves and the end of the level that begins with the event.
std::vector<std::string> CourseFrom(const std::vector<std::string>& events,
                                    const std::string& start) {
    std::vector<std::string> course;
    auto event = std::find(events.begin(), events.end(), start);
    for (; event != events.end(); ++event) {
        if (*event == "tick" || event->rfind("move ", 0) == 0) {
            course.push_back(*event);
        } else if (event->rfind("end ", 0) == 0) {
            course.push_back(*event);
            break;
        }
    }
    return course;
}

int TimeLeftIn(const std::string& state) {
    std::istringstream words(state);
    std::string word;
    int tickCount = 0, timeLeft = -1;
    words >> word >> tickCount >> timeLeft;
    return timeLeft;
}

class LevelScripts : public testing::TestWithParam<std::string> {};

TEST_P(LevelScripts, StartedByItsPasswordAndFinishedByItsScript) {
    const std::vector<std::string> files = LevelFiles();
    const size_t index =
        static_cast<size_t>(std::find(files.begin(), files.end(), GetParam()) - files.begin());
    const std::string path = std::string(ROMBIX3_SOURCE_DIR "/data/levels/") + GetParam();
    tools::LevelSource source;
    std::string error, steps;
    ASSERT_TRUE(tools::ParseLevelSource(path, ReadWholeFile(path), source, error)) << error;
    ASSERT_TRUE(tools::ExpandSolution(source.solution, steps));
    ASSERT_FALSE(steps.empty()) << "no solution";

    GameDir dir;
    dir.Write("rombix3.DAT", ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));
    GameRun run = dir.Run(tools::MakeLevelScript(source, steps));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;

    // The password chose the level; the game saw one tick, then one move, a step.
    const std::string start = "level " + std::to_string(index);
    const std::vector<std::string> events = run.Events();
    ASSERT_NE(std::find(events.begin(), events.end(), start), events.end()) << run.Course();
    const std::vector<std::string> course = CourseFrom(events, start);
    EXPECT_EQ(course, ExpectedCourse(steps));
    ASSERT_EQ(course.back(), "end 2");

    // The time left is the last tick's; the level's check through the cave rules agrees.
    const int ticks = static_cast<int>(std::count(course.begin(), course.end(), "tick"));
    const int timeLeft = TimeLeftIn(run.StateAfter("tick", ticks - 1));
    EXPECT_EQ(timeLeft, tools::PlayLevel(source, steps).timeLeft);
    std::printf("level %02zu %-12s completed with %3d of %3d seconds left\n", index + 1,
                source.password.c_str(), timeLeft, source.timeLimit);
}

INSTANTIATE_TEST_SUITE_P(Built, LevelScripts, testing::ValuesIn(LevelFiles()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return ParamName(param.param.substr(0, param.param.find('.')));
                         });

}  // namespace
