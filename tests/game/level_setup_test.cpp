/*
 * Checks that SetUpLevel turns the held level record into a cave ready for play. Each test lays a
 * picture into the record through Store, runs SetUpLevel, then compares the shown cave or the play
 * variables. Walls are reshaped from their neighbours as stored, and unknown codes take part as
 * walls. The level's counters and state start anew, and a start outside the cave ends the program
 * with code 5.
 */
#include "game/level_setup.h"

#include <unistd.h>

#include "cave_fixture.h"

namespace {

using game::Play;

class LevelSetupTest : public CaveTest {
protected:
    // A stored record: the picture at (x, y) in an otherwise empty cave, the start inside.
    void Store(const Picture& picture, int x = 10, int y = 10) {
        Load(picture, x, y, game::CellEmpty);
        // (30, 12) lies inside the cave, which runs from column 1 to 60 and row 1 to 23. Because
        // of that, SetUpLevel does not stop with the start error that the death test shows for
        // column 0 or 61 and row 0 or 24.
        game::HeldRecord().StartX = 30;
        game::HeldRecord().StartY = 12;
    }
};

TEST_F(LevelSetupTest, WallsAreShapedByTheirNeighboursAsStored) {
    struct ShapeCase {
        const char* name;
        Picture before;
        Picture after;
    };
    // '#' is a wall as stored, and '[', '=' and ']' are its shaped forms. Each wall is judged from
    // the cells as stored, not from neighbours already shaped. In the vertical run both lower
    // walls see a '#' above and become '='. In the last case the top '#' stays lone, because the
    // '=' and '[' beside it do not count as walls.
    const ShapeCase cases[] = {
        {"a lone wall stays", {"...", ".#.", "..."}, {"...", ".#.", "..."}},
        {"walls left and right join", {"###"}, {"[=]"}},
        {"two side by side end left and right", {".##."}, {".[]."}},
        {"a wall above joins", {".#.", ".#."}, {".#.", ".=."}},
        {"a wall below plays no part", {"#", "."}, {"#", "."}},
        {"a vertical run of three", {"#", "#", "#"}, {"#", "=", "="}},
        {"a wall above wins over the sides", {".#.", "##."}, {".#.", "[=."}},
        {"other codes are not walls", {"X#*", "O#E"}, {"X#*", "O=E"}},
        {"shaped codes as stored are left alone", {"=#[", "]#."}, {"=#[", "]=."}},
    };
    for (const ShapeCase& c : cases) {
        Store(c.before);
        game::SetUpLevel();
        EXPECT_EQ(Shown(), Joined(c.after)) << c.name;
    }
}

TEST_F(LevelSetupTest, BeyondTheGridTheShapingFindsWalls) {
    struct EdgeCase {
        const char* name;
        int x;
        int y;
        Picture before;
        Picture after;
    };
    // Cells beyond the left edge, the right edge and the top count as walls. A lone wall at column
    // 1 has one on its left and becomes ']'; at row 1 the wall above makes it '='. Nothing is
    // added below row 23, since the cell below never counts.
    const EdgeCase cases[] = {
        {"column 1: the left neighbour is a wall", 1, 5, {"#."}, {"]."}},
        {"column 60: the right neighbour is a wall", 59, 5, {".#"}, {".["}},
        {"column 1 beside a wall joins", 1, 5, {"##"}, {"=]"}},
        {"row 1: the cell above is a wall", 5, 1, {".#."}, {".=."}},
        {"row 23 as any row", 5, 23, {".#."}, {".#."}},
    };
    for (const EdgeCase& c : cases) {
        Store(c.before, c.x, c.y);
        game::SetUpLevel();
        EXPECT_EQ(Shown(), Joined(c.after)) << c.name;
    }
}

TEST_F(LevelSetupTest, CodesTheGameDoesNotKnowArePlayedAsWalls) {
    for (game::CellCode unknown :
         std::initializer_list<game::CellCode>{16, 25, 27, 32, 36, 40, 43, 52, 65535}) {
        Store({"....", ".##.", "...."});
        // Worked through: the picture's row 11 spans columns 10-13, so the code at (13, 11) closes
        // the '##' pair as ']' and makes (12, 11) '='. The code at (11, 12) lies under the wall at
        // (11, 11) and shows as '='.
        game::Cell(13, 11) = unknown;
        game::Cell(11, 12) = unknown;
        game::SetUpLevel();
        EXPECT_EQ(Shown(), Joined({"....", ".[=]", ".=.."})) << unknown;
    }
}

TEST_F(LevelSetupTest, DiamondsSafesAndHivesAreCounted) {
    // Four '*', two 'S' and one 'H' make the 7; ':', 'k' and 'E' add nothing.
    Store({"*.*S", "H*:*", "S.kE"});
    game::SetUpLevel();
    EXPECT_EQ(Play().DiamondsNeeded, 7);
    EXPECT_EQ(Play().DiamondsTaken, 0);
}

TEST_F(LevelSetupTest, ThePlayVariablesStartAnew) {
    Store({":"}, 30, 12);
    game::HeldRecord().TimeLimit = 65000;
    Play().DiamondsTaken = 4;
    Play().TickCount = 77;
    Play().PlayState = game::StateDead;
    Play().PlayerPose = 31;
    Play().Score = 1234;
    Play().IdleTicks = 15;
    Play().LevelIndex = 3;
    // Both drawn codes are moved away from -1, so the loop below shows that SetUpLevel sets every
    // entry back.
    cave::View().DrawnCodes[3][6] = 12;
    cave::View().DrawnCodes[6][12] = 0;
    game::SetUpLevel();
    EXPECT_EQ(Play().PlayerX, 30);
    EXPECT_EQ(Play().PlayerY, 12);
    EXPECT_EQ(Play().TimeLeft, 65000);
    EXPECT_EQ(Play().TickCount, 0);
    EXPECT_EQ(Play().PlayState, game::StatePlaying);
    EXPECT_EQ(Play().PlayerPose, 16);
    EXPECT_EQ(Play().DiamondsTaken, 0);
    // Not the level's: left as they were.
    EXPECT_EQ(Play().Score, 1234);
    EXPECT_EQ(Play().IdleTicks, 15);
    EXPECT_EQ(Play().LevelIndex, 3);
    for (const auto& row : cave::View().DrawnCodes) {
        for (int16_t code : row) {
            EXPECT_EQ(code, -1);
        }
    }
    // The cell under the start is left to the first view update.
    EXPECT_EQ(game::Cell(30, 12), game::CellEarth);
}

using LevelSetupDeathTest = LevelSetupTest;

TEST_F(LevelSetupDeathTest, AStartOutsideTheCaveStopsWithALineNamingLevelAndPlace) {
    struct StartCase {
        int x;
        int y;
        const char* line;
    };
    const StartCase cases[] = {
        {0, 5, "LEVEL ERROR: Level 3 starts outside the cave, at column 0 row 5"},
        {61, 5, "LEVEL ERROR: Level 3 starts outside the cave, at column 61 row 5"},
        {5, 0, "LEVEL ERROR: Level 3 starts outside the cave, at column 5 row 0"},
        {5, 24, "LEVEL ERROR: Level 3 starts outside the cave, at column 5 row 24"},
        {255, 255, "LEVEL ERROR: Level 3 starts outside the cave, at column 255 row 255"},
    };
    for (const StartCase& c : cases) {
        Store({"."});
        Play().LevelIndex = 2;
        game::HeldRecord().StartX = static_cast<uint8_t>(c.x);
        game::HeldRecord().StartY = static_cast<uint8_t>(c.y);
        // dup2 sends standard output to standard error, where EXPECT_EXIT matches the line;
        // LevelIndex 2 is named as level 3.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                game::SetUpLevel();
            },
            ::testing::ExitedWithCode(5), c.line);
    }
}

}  // namespace
