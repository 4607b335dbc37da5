// Ways out of the game that do not pass the quit question (here the signals a desktop or a
// terminal sends; the window's close in the window tests) keep what quitting with the keys
// keeps: a completed level's best score, written as the level cycle writes it, and nothing else.
#include <gtest/gtest.h>

#include "game_run.h"

namespace {

// The player, earth, one diamond and the exit in a row: four steps right finish it; with 12 time
// units left the score is 2 for the diamond and 3 for the time.
const TestLevel Quick = {"QUICK",
                         12,
                         {
                             "#######",
                             "#P::*E#",
                             "#:::::#",
                             "#######",
                         }};
const TestLevel Second = {"SECOND", 100, {"#####", "#P*E#", "#####"}};

const std::string Finish =
    std::string(AtTitle) + "key enter\n" + AtIntro +
    "key right\nwait 20\nkey right\nwait 20\nkey right\nwait 20\nkey right\nwait 50\n";

std::string WithBest(std::string levels, uint16_t best) {
    levels[0] = static_cast<char>(best & 0xFF);
    levels[1] = static_cast<char>(best >> 8);
    return levels;
}

struct LeaveCase {
    const char* name;
    std::vector<TestLevel> levels;
    std::string before;  // the script up to the signal
    const char* signal;
    uint16_t best;  // the first level's best score afterwards
};

TEST(Leaving, ASignalEndsTheGameOnTheFarewellKeepingACompletedLevelsBestScore) {
    TestLevel storedBetter = Quick;
    storedBetter.best = 100;
    const LeaveCase cases[] = {
        {"at the well done screen", {Quick, Second}, Finish, "TERM", 5},
        {"at the well done screen, a better score stored", {storedBetter}, Finish, "INT", 100},
        {"at the completion screen", {Quick}, Finish + "key enter\nwait 100\n", "HUP", 5},
        {"in the next level", {Quick, Second}, Finish + "key enter\nwait 300\n", "TERM", 5},
        {"at the title", {Quick}, AtTitle, "HUP", 0},
        {"in play",
         {Quick},
         std::string(AtTitle) + "key enter\n" + AtIntro + "key right\n",
         "INT",
         0},
        {"at the quit question",
         {Quick},
         std::string(AtTitle) + "key enter\n" + AtIntro + "key esc\nwait 30\n",
         "TERM",
         0},
    };
    for (const LeaveCase& c : cases) {
        GameDir dir;
        dir.Levels(c.levels);
        const std::string before = ReadWholeFile(dir / "rombix3.DAT");
        GameRun run = dir.Run(c.before + "signal " + c.signal + "\nwait 200\n");
        EXPECT_EQ(run.result.exitCode, 0) << c.name << run.result.err;
        EXPECT_NE(run.result.out.find("EMS STATUS: EMS released"), std::string::npos) << c.name;
        EXPECT_NE(run.result.out.find("Thank you for playing Rombix 3!"), std::string::npos)
            << c.name << run.result.out;
        const std::string after = ReadWholeFile(dir / "rombix3.DAT");
        ASSERT_EQ(after.size(), before.size()) << c.name;
        EXPECT_EQ(uint8_t(after[0]) | uint8_t(after[1]) << 8, c.best) << c.name;
        EXPECT_TRUE(after == WithBest(before, c.best)) << c.name << ": more than the score changed";
    }
}

}  // namespace
