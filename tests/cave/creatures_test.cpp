/*
 * Checks the cave's creatures by loading a small picture, running ticks from a chosen tick count
 * and comparing what is shown afterwards. The fixture routes every random draw to ScriptedDraw, so
 * a nasty's choices come from a queue each test fills, and the draws' number and range are
 * recorded. Toxic growth spreads on tick counts 0 and 50, drones act on even counts, and nasties
 * move on multiples of three but are crushed from above even on other counts. A creature entering
 * the player's cell kills only when ApplyPlayerCell later runs, and beyond the grid counts as
 * wall.
 */
#include "cave/creatures.h"

#include <deque>

#include "cave_fixture.h"

namespace {

using game::Play;

// The nasties' draws, scripted: each call takes the next value; every call is counted.
struct Draws {
    // Values handed out front first; once the queue is empty, each draw returns 0.
    std::deque<uint16_t> values;
    // Counts every call, including those made after the queue has run out.
    int made = 0;
    // Becomes true, and stays true, the first time a draw asks for a range other than 7.
    bool wrongRange = false;
};
// Global because the draw hook is a plain function; SetUp resets it, and tests that assign a new
// Draws also zero the count.
Draws draws;

uint16_t ScriptedDraw(uint16_t n) {
    ++draws.made;
    draws.wrongRange = draws.wrongRange || n != 7;
    if (draws.values.empty()) {
        return 0;
    }
    uint16_t value = draws.values.front();
    draws.values.pop_front();
    return value;
}

struct Case {
    const char* name;
    Picture before;
    int firstTick;  // the tick count of the first tick
    // How many ticks run, the first one included.
    int ticks;
    Picture after;
};

class CreaturesTest : public CaveTest {
protected:
    void SetUp() override {
        CaveTest::SetUp();
        // The global outlives each test, so its queue and counts are cleared before the scripted
        // draw is installed.
        draws = Draws{};
        cave::SetRandomDraw(ScriptedDraw);
    }

    // A fresh level whose next tick has the given tick count.
    void LoadAt(const Picture& picture, int tickCount, int x = 1, int y = 1,
                game::CellCode fill = game::CellWall) {
        Load(picture, x, y, fill);
        // Stores the tick count one below the wanted one, wrapping at 100, so the next tick lands
        // on it: 50 stores 49 and 0 stores 99.
        Play().TickCount = static_cast<int16_t>((tickCount + 99) % 100);
    }

    template <size_t N>
    void ExpectCases(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            // Draws are not refilled per case here, so any nasty draw made in these tables returns
            // 0.
            LoadAt(c.before, c.firstTick);
            Tick(c.ticks);
            EXPECT_EQ(Shown(), Joined(c.after)) << c.name;
            // A case also fails if NoMarks() does not hold once its ticks are done.
            EXPECT_TRUE(NoMarks()) << c.name;
        }
    }
};

TEST_F(CreaturesTest, ToxicGrowthSpreadsEveryFiftyTicksRightLeftBelowAbove) {
    // With tick counts running 0 to 99, 51 ticks from count 50 end on count 0, the second spread;
    // a cell grown in one spread, like the one at column 2, only spreads in the next.
    const Case cases[] = {
        {"to the right first", {"...", ".%.", "..."}, 50, 1, {"...", ".%%", "..."}},
        {"then to the left", {"...", ".%:", "..."}, 50, 1, {"...", "%%:", "..."}},
        {"then below", {"...", ":%:", "..."}, 50, 1, {"...", ":%:", ".%."}},
        {"then above", {"...", ":%:", ".:."}, 50, 1, {".%.", ":%:", ".:."}},
        {"nowhere when boxed in", {".:.", ":%:", ".:."}, 50, 1, {".:.", ":%:", ".:."}},
        {"only into empty cells", {"*O.", "k%N", ".H."}, 50, 1, {"*O.", "k%N", ".H."}},
        {"also at tick count 0", {".%."}, 0, 1, {".%%"}},
        {"not at 49", {".%."}, 49, 1, {".%."}},
        {"not at 51 to 99", {".%."}, 51, 49, {".%."}},
        {"new growth waits for the next spread", {"..%:"}, 50, 1, {".%%:"}},
        {"and spreads then", {"..%:"}, 50, 51, {"%%%:"}},
        {"one cell each, in scan order", {"%.%:"}, 50, 1, {"%%%:"}},
    };
    ExpectCases(cases);
}

TEST_F(CreaturesTest, DronesFollowTheWallOnTheirLeft) {
    // Open-space circle from count 2: each action on an even count turns the drone toward its open
    // left and steps, so 3 ticks make two actions (left, then down), 5 make three and 7 make four,
    // back to the start heading up.
    const Case cases[] = {
        {"circles anticlockwise in open space: left",
         {"....", "..^.", "....", "...."},
         2,
         1,
         {"....", ".<..", "....", "...."}},
        {"then down", {"....", "..^.", "....", "...."}, 2, 3, {"....", "....", ".v..", "...."}},
        {"then right", {"....", "..^.", "....", "...."}, 2, 5, {"....", "....", "..>.", "...."}},
        {"then up, back home",
         {"....", "..^.", "....", "...."},
         2,
         7,
         {"....", "..^.", "....", "...."}},
        {"acts only in even ticks", {"....", "..^.", "...."}, 1, 1, {"....", "..^.", "...."}},
        {"steps ahead along a wall",
         {"#####", "..<..", "#####"},
         2,
         1,
         {"#####", ".<...", "#####"}},
        {"under a ceiling, turns up where it ends and steps there",
         {"##...", ">....", "....."},
         2,
         5,
         {"##^..", ".....", "....."}},
        {"a dead end: turns right", {"###", "#^#", "#.#"}, 2, 1, {"###", "#>#", "#.#"}},
        {"turns right again", {"###", "#^#", "#.#"}, 2, 3, {"###", "#v#", "#.#"}},
        {"and leaves at the third action",
         {"###", "#^#", "#.#", "#.#"},
         2,
         5,
         {"###", "#.#", "#v#", "#.#"}},
        {"turns left into a hive, which becomes a diamond", {"H^."}, 2, 1, {"*.."}},
        {"flies ahead into a hive", {"#H#", "#^#"}, 2, 1, {"#*#", "#.#"}},
        {"never enters earth or anything else", {":*:", "O>k", ":N:"}, 2, 1, {":*:", "Ovk", ":N:"}},
    };
    ExpectCases(cases);
}

TEST_F(CreaturesTest, NastiesAreCrushedByAnUnmarkedDiamondOrBoulderAbove) {
    // Tick count 1 is not a multiple of three, so the nasty never moves and only the crush is
    // seen; an object that fell during the tick does not crush until the next one.
    const Case cases[] = {
        {"a resting boulder crushes", {"#O#", "#N#", "#:#"}, 1, 1, {"#O#", "#.#", "#:#"}},
        {"a resting diamond crushes", {"#*#", "#N#", "#:#"}, 1, 1, {"#*#", "#.#", "#:#"}},
        {"and falls in at the next tick", {"#O#", "#N#", "#:#"}, 1, 2, {"#.#", "#O#", "#:#"}},
        {"one that landed in this tick does not crush yet",
         {"#O#", "#.#", "#N#", "#:#"},
         1,
         1,
         {"#.#", "#O#", "#N#", "#:#"}},
        {"it crushes in the tick after",
         {"#O#", "#.#", "#N#", "#:#"},
         1,
         2,
         {"#.#", "#O#", "#.#", "#:#"}},
        {"earth above does not crush", {"#:#", "#N#", "#:#"}, 1, 1, {"#:#", "#N#", "#:#"}},
    };
    ExpectCases(cases);
}

TEST_F(CreaturesTest, ACrushScoresFiveAndTheEmptiedCellStillDraws) {
    // Tick count 3: a nasty's moves are tried, and each try draws.
    LoadAt({"#O#", "#N#", "#:#"}, 3);
    // 65533 plus the crush's 5 is 65538, which wraps in 16 bits to 2.
    Play().Score = 65533;
    Tick(1);
    EXPECT_EQ(Play().Score, 2);  // 16-bit, as the score always is
    // The emptied cell still makes its four tries at count 3, each drawing with range 7.
    EXPECT_EQ(draws.made, 4);
    EXPECT_FALSE(draws.wrongRange);
    // An emptied cell that moves only swaps two empty cells: nothing is seen.
    LoadAt({"#O##", "#N.#", "####"}, 3);
    // Far to the right, the player makes the emptied cell's first try go right, so it swaps with
    // the empty cell beside it and the picture shows no change there.
    Play().PlayerX = 50;
    Tick(1);
    EXPECT_EQ(Shown(), Joined({"#O##", "#..#", "####"}));
    EXPECT_EQ(Play().Score, 5);
}

TEST_F(CreaturesTest, ACrushedNastyDrawsFromTheSharedGenerator) {
    // With nullptr the scripted draw is dropped, so draws go to the shared generator, which writes
    // a trace line per draw.
    cave::SetRandomDraw(nullptr);
    std::string trace;
    platform::trace::CaptureToString(&trace);
    LoadAt({"#O#", "#N#", "#:#"}, 3);
    Tick(1);
    platform::trace::CaptureToString(nullptr);
    int lines = 0;
    // Counts occurrences of "rand 7 ", searching again from one past each hit.
    for (size_t at = trace.find("rand 7 "); at != std::string::npos;
         at = trace.find("rand 7 ", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 4) << trace;
}

TEST_F(CreaturesTest, NastiesTryRightDownLeftUpWithAFreshDrawEach) {
    struct NastyCase {
        const char* name;
        Picture before;  // the nasty at (3, 3): its thresholds are 0 + R and 0 + R
        int playerX;
        int playerY;
        std::deque<uint16_t> values;
        Picture after;
        int drawsMade;
    };
    const Picture open = {".....", ".....", "..N..", ".....", "....."};
    // One draw per try; the count stops at the first move made, and a try whose test holds but
    // whose target is blocked, like the earth at the right in the last case, still costs its draw.
    const NastyCase cases[] = {
        {"a player far right always draws it right",
         open,
         20,
         3,
         {6},
         {".....", ".....", "...N.", ".....", "....."},
         1},
        {"a player two columns left may draw it right too",
         open,
         1,
         3,
         {0},
         {".....", ".....", "P..N.", ".....", "....."},
         1},
        {"down when right fails",
         open,
         3,
         20,
         {3, 0},
         {".....", ".....", ".....", "..N..", "....."},
         2},
        {"left when right and down fail",
         open,
         3,
         3,
         {3, 3, 4},
         {".....", ".....", ".NP..", ".....", "....."},
         3},
        {"up last", open, 3, 3, {3, 3, 2, 6}, {".....", "..N..", "..P..", ".....", "....."}, 4},
        {"stays when every test fails", open, 3, 3, {3, 3, 3, 3}, open, 4},
        {"a blocked move tries the next with a new draw",
         {".....", ".....", "..N:.", ".....", "....."},
         20,
         3,
         {0, 0},
         {".....", ".....", "...:.", "..N..", "....."},
         2},
    };
    for (const NastyCase& c : cases) {
        LoadAt(c.before, 3);
        Play().PlayerX = static_cast<int16_t>(c.playerX);
        Play().PlayerY = static_cast<int16_t>(c.playerY);
        // Refills the queue and zeroes the count after LoadAt, so only this tick's tries are
        // counted.
        draws = Draws{c.values};
        Tick(1);
        EXPECT_EQ(Shown(), Joined(c.after)) << c.name;
        EXPECT_EQ(draws.made, c.drawsMade) << c.name;
        EXPECT_TRUE(NoMarks()) << c.name;
    }
}

TEST_F(CreaturesTest, NastiesActWhenTheTickCountIsAMultipleOfThree) {
    struct TickCase {
        int tickCount;
        int drawsMade;
    };
    // Boxed in, so a nasty that acts draws four times and stays.
    const TickCase cases[] = {{1, 0}, {2, 0}, {3, 4}, {4, 0}, {96, 4}, {98, 0}, {99, 4}, {0, 4}};
    // Counts 0 and 99 act like 3 and 96, while 98 and the counts between multiples draw nothing.
    for (const TickCase& c : cases) {
        LoadAt({":::", ":N:", ":::"}, c.tickCount);
        draws = Draws{};
        Tick(1);
        EXPECT_EQ(draws.made, c.drawsMade) << "tick count " << c.tickCount;
        EXPECT_EQ(Shown(), Joined({":::", ":N:", ":::"}));
    }
}

TEST_F(CreaturesTest, NastiesEnterOnlyEmptyCells) {
    // Every test holds; no target is empty.
    LoadAt({":::", "ONk", ":%:"}, 3);
    // The player is below and right of the nasty at (2, 2), so with these four draws every
    // direction is tried in turn.
    Play().PlayerX = 4;
    Play().PlayerY = 4;
    draws = Draws{{0, 0, 6, 6}};
    Tick(1);
    EXPECT_EQ(Shown(), Joined({":::", "ONk", ":%:"}));
    EXPECT_EQ(draws.made, 4);
}

TEST_F(CreaturesTest, CreaturesEnterThePlayersCellAndKillAtTheNextApply) {
    const Case cases[] = {
        {"a drone", {"P^"}, 2, 1, {"<."}},
        {"a nasty", {"NP"}, 3, 1, {".N"}},
        {"toxic growth", {"%P"}, 50, 1, {"%%"}},
    };
    for (const Case& c : cases) {
        LoadAt(c.before, c.firstTick);
        // The creature takes the player's cell without moving the player, and play goes on until
        // ApplyPlayerCell checks the cell.
        int16_t x = Play().PlayerX;
        // One draw of 0 lets the nasty step right into the player.
        draws = Draws{{0}};
        Tick(c.ticks);
        EXPECT_EQ(Shown(), Joined(c.after)) << c.name;
        EXPECT_EQ(Play().PlayerX, x) << c.name;
        EXPECT_EQ(Play().PlayState, game::StatePlaying) << c.name;
        cave::ApplyPlayerCell();
        EXPECT_EQ(Play().PlayState, game::StateDead) << c.name;
    }
}

TEST_F(CreaturesTest, BeyondTheGridIsWallForEveryCreature) {
    const Case cases[] = {
        {"growth at column 60 spreads left", {".%"}, 50, 1, {"%%"}},
        {"a drone at column 1 heading up turns right", {"^.", ".."}, 2, 1, {">.", ".."}},
        {"a drone in row 23 heading left, no floor, steps ahead", {".<"}, 2, 1, {"<."}},
    };
    // Origins by case: the growth lands in column 60, the first drone in the top left corner, the
    // second in bottom row 23.
    const int origins[][2] = {{59, 1}, {1, 1}, {1, 23}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Empty fill, so only the grid's edge can stop a creature.
        Load(cases[i].before, origins[i][0], origins[i][1], game::CellEmpty);
        Play().TickCount = static_cast<int16_t>(cases[i].firstTick - 1);
        Tick(cases[i].ticks);
        EXPECT_EQ(Shown(), Joined(cases[i].after)) << cases[i].name;
    }
    // A nasty in the top right corner, every test holding: right is refused, down is earth.
    Load({".N"}, 59, 1, game::CellEarth);
    Play().TickCount = 2;
    Play().PlayerX = 60;
    Play().PlayerY = 1;
    draws = Draws{{0, 0, 6, 6}};
    Tick(1);
    // Left, the third try, takes the nasty to column 59, and the player left behind at column 60
    // shows as P.
    EXPECT_EQ(Shown(), Joined({"NP"}));
}

}  // namespace
