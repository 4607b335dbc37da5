/*
 * Exercises falling and rolling of boulders and diamonds one tick at a time: each case loads a
 * picture, ticks and compares what is shown. Objects fall before they roll, roll left before
 * right, and one that rolled waits a tick before falling; the player, earth, safes, hives and the
 * grid edge hold them back. A boulder or diamond landing on the player kills it, reported through
 * CrushedFromAbove and a settable view hook, while one already resting on the head does not.
 */
#include "cave/falling.h"

#include "cave_fixture.h"

namespace {

using FallingTest = CaveTest;

struct Case {
    const char* name;
    Picture before;
    int ticks;
    Picture after;
};

TEST_F(FallingTest, ObjectsFallAndRollOneCellATick) {
    // A boulder stacked on a diamond moves down a cell together in one tick, and an object above
    // fills the cell a rolling one has just left.
    const Case cases[] = {
        {"falls one cell a tick", {"#O#", "#.#", "#.#"}, 1, {"#.#", "#O#", "#.#"}},
        {"falls on at the next tick", {"#O#", "#.#", "#.#"}, 2, {"#.#", "#.#", "#O#"}},
        {"a stack falls together", {"#O#", "#*#", "#.#", "#.#"}, 1, {"#.#", "#O#", "#*#", "#.#"}},
        {"a diamond falls like a boulder", {"#*#", "#.#"}, 1, {"#.#", "#*#"}},
        {"a fall comes before a roll",
         {"...", ".O.", "...", "###"},
         1,
         {"...", "...", ".O.", "###"}},
        {"a roll to the left comes before one to the right", {".O.", ".#."}, 1, {"O..", ".#."}},
        {"an object rolled left does not fall in the same tick",
         {"#.O#", "#.##", "#..#"},
         1,
         {"#O.#", "#.##", "#..#"}},
        {"an object rolled left falls at the next tick",
         {"#.O#", "#.##", "#..#"},
         2,
         {"#..#", "#O##", "#..#"}},
        {"an object rolled right does not fall in the same tick",
         {"#:O.#", "#:#.#", "#...#"},
         1,
         {"#:.O#", "#:#.#", "#...#"}},
        {"no roll into a cell whose lower cell is taken", {":O.", ":#:"}, 3, {":O.", ":#:"}},
        {"no roll when the side is taken", {"*O*", "###"}, 3, {"*O*", "###"}},
        {"objects roll off one another", {".*.", ".O.", ":#:"}, 1, {"*..", ".O.", ":#:"}},
        {"the object above falls into the cell a rolled one left",
         {".*.", ".O.", ".#."},
         1,
         {"...", "O*.", ".#."}},
    };
    for (const Case& c : cases) {
        Load(c.before);
        Tick(c.ticks);
        EXPECT_EQ(Shown(), Joined(c.after)) << c.name;
        EXPECT_TRUE(NoMarks()) << c.name;
    }
}

TEST_F(FallingTest, ObjectsRollOffAnythingButEarthSafesAndHives) {
    struct Base {
        char base;
        // True when the object should roll left off this base within one tick.
        bool rolls;
    };
    const Base bases[] = {
        {':', false}, {'S', false}, {'H', false}, {'#', true}, {'[', true}, {']', true},
        {'=', true},  {'O', true},  {'*', true},  {'X', true}, {'k', true}, {'E', true},
        {'@', true},  {'^', true},  {'N', true},  {'%', true},
    };
    for (const Base& b : bases) {
        // The base sits under the object, with empty cells beside it on both sides, so a rolling
        // object has room either way and goes left first.
        std::string base = std::string("#.") + b.base + ".#";
        Load({"#...#", "#.O.#", base, "#:#:#"});
        Tick(1);
        Picture after = {b.rolls ? "#O..#" : "#.O.#", base, "#:#:#"};
        EXPECT_EQ(Shown(), Joined({"#...#", after[0], after[1], after[2]})) << "on " << b.base;
    }
}

TEST_F(FallingTest, ThePlayerHoldsUpAndBlocksObjects) {
    const Case cases[] = {
        {"an object on the player's head never moves",
         {".O.", ".P.", "..."},
         3,
         {".O.", ".P.", "..."}},
        {"the player below at the left stops the roll to the left",
         {"#.O.#", "#P#.#"},
         1,
         {"#..O#", "#P#.#"}},
        {"the player beside stops the roll to that side",
         {"#PO.#", "#.#.#"},
         1,
         {"#P.O#", "#.#.#"}},
        {"no roll into the cell above the player", {":O.", ":#P"}, 3, {":O.", ":#P"}},
    };
    for (const Case& c : cases) {
        Load(c.before);
        Tick(c.ticks);
        EXPECT_EQ(Shown(), Joined(c.after)) << c.name;
        EXPECT_EQ(game::Play().PlayState, game::StatePlaying) << c.name;
    }
}

TEST_F(FallingTest, NothingLeavesTheGrid) {
    struct EdgeCase {
        const char* name;
        int x;
        int y;
        Picture before;
        Picture after;
    };
    // The first origin puts the lower row on row 23, the last; the others put the object in column
    // 1 or column 60 on a wall.
    const EdgeCase cases[] = {
        {"the bottom row holds", 1, 22, {"...", "O.O"}, {"...", "O.O"}},
        {"no roll left of column 1", 1, 21, {"O..", "#..", "..."}, {".O.", "#..", "..."}},
        {"no roll right of column 60", 58, 21, {".:O", ".:#", "..."}, {".:O", ".:#", "..."}},
    };
    for (const EdgeCase& c : cases) {
        // Empty fill, so the grid edge alone stops a roll or fall.
        Load(c.before, c.x, c.y, game::CellEmpty);
        Tick(1);
        EXPECT_EQ(Shown(), Joined(c.after)) << c.name;
    }
}

struct LandingCase {
    const char* name;
    Picture before;
    int ticks;
    bool dead;
};

TEST_F(FallingTest, ADiamondOrBoulderLandingOnThePlayerKillsIt) {
    // A kill happens in the tick the object falls into the cell above the player: two ticks for
    // the boulder two cells up, one for the diamond.
    const LandingCase cases[] = {
        {"a boulder down a shaft", {"#O#", "#.#", "#.#", "#P#"}, 2, true},
        {"not before it arrives", {"#O#", "#.#", "#.#", "#P#"}, 1, false},
        {"a diamond down a shaft", {"#*#", "#.#", "#P#"}, 1, true},
        {"a boulder resting on the head", {"#O#", "#P#"}, 5, false},
        {"the player in the top row", {"P..", "..."}, 2, false},
    };
    for (const LandingCase& c : cases) {
        Load(c.before);
        Tick(c.ticks);
        EXPECT_EQ(game::Play().PlayState, c.dead ? game::StateDead : game::StatePlaying) << c.name;
        // CrushedFromAbove agrees with the kill in every case.
        EXPECT_EQ(cave::CrushedFromAbove(), c.dead) << c.name;
    }
}

// Counts calls of the view hook.
int viewUpdates = 0;
void CountViewUpdate() { ++viewUpdates; }

TEST_F(FallingTest, AKillShowsTheViewOnceThroughItsHook) {
    viewUpdates = 0;
    Load({"#O#", "#.#", "#P#"});
    // Before any hook is set, the landing still kills.
    Tick(1);
    EXPECT_EQ(game::Play().PlayState, game::StateDead);
    cave::SetLandingViewUpdate(CountViewUpdate);
    Load({"#O#", "#.#", "#P#"});
    // Play is set back to playing before the second landing, which calls the hook once.
    game::Play().PlayState = game::StatePlaying;
    Tick(1);
    EXPECT_EQ(viewUpdates, 1);
    Tick(3);  // the boulder now rests on the head
    EXPECT_EQ(viewUpdates, 1);
    EXPECT_FALSE(cave::CrushedFromAbove());
}

TEST_F(FallingTest, APlayerWhoStepsAsideLetsTheBoulderFallThrough) {
    Load({"#O..#", "#.###", "#.###", "#P..#", "#####"});
    Tick(1);
    cave::MovePlayer(cave::MoveRight);
    // Tick 1 drops the boulder to row 2; after the player steps right, three more ticks carry it
    // to row 4, the player's old cell, where the wall below stops it.
    Tick(3);
    EXPECT_EQ(Shown(), Joined({"#...#", "#.###", "#.###", "#OP.#", "#####"}));
    EXPECT_EQ(game::Play().PlayState, game::StatePlaying);
}

TEST_F(FallingTest, IsFreeForFallWantsExactlyAnEmptyCellThatIsNotThePlayers) {
    Load({"P.:"});
    EXPECT_FALSE(cave::IsFreeForFall(1, 1));
    EXPECT_TRUE(cave::IsFreeForFall(2, 1));
    EXPECT_FALSE(cave::IsFreeForFall(3, 1));
    // A cell holding HandledMark counts as taken.
    game::Cell(2, 1) = game::HandledMark;
    EXPECT_FALSE(cave::IsFreeForFall(2, 1));
    // Column 0 and row 0 lie outside the grid and are never free.
    EXPECT_FALSE(cave::IsFreeForFall(0, 1));
    EXPECT_FALSE(cave::IsFreeForFall(2, 0));
}

}  // namespace
