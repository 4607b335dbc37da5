// The checks of the soak run and the level fuzz target: they hold through play by the rules,
// and each catches the broken state it is there for.
#include "lib/cave_checks.h"

#include <functional>

#include "cave_fixture.h"

namespace {

using namespace game;

// Walls round a small room with one of everything: a diamond, a safe and its key, a hive with
// a drone beside it, a nasty under a boulder (crushed in the first tick), growth, earth and a
// closed exit.
// clang-format off
const Picture Room = {
    "##########",
    "#P:*.k.S.#",
    "#:O:...:.#",
    "#.N...%..#",
    "#.....<H.#",
    "#..X...E.#",
    "##########",
};
// clang-format on

using CaveChecksTest = CaveTest;

TEST_F(CaveChecksTest, PlayByTheRulesKeepsEveryCheck) {
    Load(Room);
    Play().DiamondsNeeded = 3;
    Play().TimeLeft = 100;
    cave::ApplyPlayerCell();
    tools::LevelAccount account = tools::OpenAccount();
    ASSERT_EQ(tools::CheckCave(account, true), "");
    // Right past the diamond and the key to the safe's diamond, one step a tick, then waiting.
    for (int move : {4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0}) {
        tools::PlayTick();
        ASSERT_EQ(tools::CheckCave(account, false), "");
        if (move != 0 && Play().PlayState == StatePlaying) {
            cave::MovePlayer(static_cast<int16_t>(move));
        }
        cave::ApplyPlayerCell();
        ASSERT_EQ(tools::CheckCave(account, true), "") << Shown();
    }
    EXPECT_EQ(Play().DiamondsTaken, 2);  // the diamond and the safe the key opened
    EXPECT_EQ(Play().Score, 2 * 2 + 5);
}

TEST_F(CaveChecksTest, EachBrokenStateIsCaught) {
    struct Case {
        const char* breaks;
        std::function<void()> breakIt;
        const char* report;  // the start of what the check says
    };
    const Case cases[] = {
        {"a mark left", [] { Cell(5, 3) += HandledMark; }, "a handled mark left at (5, 3)"},
        {"an unknown code", [] { Cell(9, 2) = 20; }, "an unknown code at (9, 2): 20"},
        {"the player outside", [] { Play().PlayerX = 61; }, "the player is outside the cave"},
        {"the tick count", [] { Play().TickCount = 100; }, "TickCount is 100"},
        {"the player's cell", [] { Cell(2, 2) = CellEarth; }, "the player's cell holds 1"},
        {"a diamond lost", [] { Cell(4, 2) = CellEmpty; }, "diamonds, safes and hives left 2"},
        {"too many taken", [] { Play().DiamondsTaken = 4; }, "DiamondsTaken 4 of 3"},
        {"an exit opened early", [] { Cell(8, 6) = CellOpenExit; }, "the exits changed"},
        {"a boulder lost", [] { Cell(3, 3) = CellEmpty; }, "boulders: 0 now, 1 at the start"},
        {"a wall lost", [] { Cell(1, 4) = CellEmpty; }, "walls: "},
        {"earth made", [] { Cell(5, 3) = CellEarth; }, "more of code 1"},
        {"growth gone", [] { Cell(7, 4) = CellEmpty; }, "toxic growth shrank"},
        {"a drone gone", [] { Cell(7, 5) = CellEmpty; }, "drones lost 1, hives lost 0"},
        {"a safe opened", [] { Cell(8, 2) = CellDiamond; }, "safes: 0 now, 1 at the start"},
        {"score for nothing", [] { Play().Score = 1; }, "score earned 1 for 0 diamonds"},
        {"a nasty gone unscored", [] { Cell(3, 4) = CellEmpty; },
         "score earned 0 for 0 diamonds and 1"},
    };
    for (const Case& c : cases) {
        Load(Room);
        Play().DiamondsNeeded = 3;
        tools::LevelAccount account = tools::OpenAccount();
        ASSERT_EQ(tools::CheckCave(account, true), "") << c.breaks;
        c.breakIt();
        std::string report = tools::CheckCave(account, true);
        EXPECT_EQ(report.rfind(c.report, 0), 0u) << c.breaks << ": " << report;
    }
}

// A start on a safe loses it at the first view update: the account allows for that one only.
TEST_F(CaveChecksTest, AStartOnASafeIsAllowedFor) {
    Load({"####", "#PS#", "####"});
    Cell(2, 2) = CellSafe;
    Play().DiamondsNeeded = 2;
    cave::ApplyPlayerCell();
    tools::LevelAccount account = tools::OpenAccount();
    EXPECT_EQ(account.shortfall, 1);
    EXPECT_EQ(tools::CheckCave(account, true), "");
}

}  // namespace
