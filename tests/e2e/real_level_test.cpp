// The game's own first level, from the built level file, played headless by its written solution
// from the title screen to the next level: the whole chain from data to screen.
#include <gtest/gtest.h>

#include "game_run.h"
#include "lib/level_source.h"

namespace {

// One key a tick: U D L R a move, W a tick without one.
std::string KeysOf(const std::string& steps) {
    const std::string keys[] = {"up", "down", "left", "right"};
    std::string script;
    for (size_t i = 0; i < steps.size(); ++i) {
        size_t move = std::string("UDLR").find(steps[i]);
        if (i > 0) {
            script += "wait 10\n";
        }
        script += move == std::string::npos ? "" : "key " + keys[move] + "\n";
    }
    return script;
}

TEST(RealLevel, TheFirstLevelIsFinishedByItsSolutionFromTheTitleOn) {
    GameDir dir;
    dir.Write("rombix3.DAT", ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));
    const std::string sourcePath = ROMBIX3_SOURCE_DIR "/data/levels/01-first-dig.txt";
    tools::LevelSource source;
    std::string error;
    ASSERT_TRUE(tools::ParseLevelSource(sourcePath, ReadWholeFile(sourcePath), source, error))
        << error;
    std::string steps;
    ASSERT_TRUE(tools::ExpandSolution(source.solution, steps));
    ASSERT_FALSE(steps.empty());
    // The first step is also the key that ends the intro.
    GameRun run = dir.Run(std::string(AtTitle) + "key enter\n" + AtIntro + KeysOf(steps) +
                          "wait 50\nshot done.png\nkey enter\nwait 300\nshot next.png\n");
    std::vector<std::string> events = run.Events();
    auto end = std::find(events.begin(), events.end(), "end 2");
    ASSERT_NE(end, events.end()) << run.Course();
    EXPECT_EQ(events.front(), "level 0");
    ASSERT_NE(end + 1, events.end());
    EXPECT_EQ(*(end + 1), "level 1");
    // Every diamond taken for two points each, and the time bonus on top.
    std::istringstream last(run.StateAfter("level 1"));
    std::string word;
    int number = 0;
    std::vector<int> numbers;
    last >> word;
    while (last >> number) {
        numbers.push_back(number);
    }
    ASSERT_EQ(numbers.size(), 10u);
    const int diamonds = tools::CountCollectables(source);
    EXPECT_GT(numbers[8], 2 * diamonds);
    const std::string levels = ReadWholeFile(dir / "rombix3.DAT");
    EXPECT_EQ(uint8_t(levels[0]) | uint8_t(levels[1]) << 8, numbers[8]);
    Shot done = dir.ShotNamed("done.png");
    ASSERT_TRUE(done.ok);
    EXPECT_TRUE(SpriteAt(done, 148, 93, 25));
    // The next level's intro: its title across the top, the view, the status line.
    Shot next = dir.ShotNamed("next.png");
    ASSERT_TRUE(next.ok);
    EXPECT_GT(next.Count(0, 0, 320, 25, 15), 0);
    EXPECT_GT(next.Count(0, 168, 320, 11, 69), 0);
}

}  // namespace
