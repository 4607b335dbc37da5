/*
 * Tests the player's moves and pushes, the input polling that turns keys or a calibrated joystick
 * into moves, and what the cell under the player does once ApplyPlayerCell runs. MovePlayer
 * changes position, pose and idle count and leaves the target cell as it is, apart from a pushed
 * boulder; digging, taking diamonds, keys, exits and deaths all wait for ApplyPlayerCell. The
 * joystick cases replace the platform with a scripted headless one whose stick reading each call
 * to Joy sets.
 */
#include "cave/player.h"

#include "cave_fixture.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"

namespace {

using game::Play;

using PlayerTest = CaveTest;

struct MoveCase {
    const char* name;
    Picture before;
    int16_t direction;
    Picture after;  // the player shows as P only where its cell is empty
    int x;
    int y;
    int pose;
};

TEST_F(PlayerTest, MovesAndPushes) {
    // Poses in the table: vertical moves give 27 up and 28 down whether or not they succeed; a
    // horizontal step into an enterable cell gives 29 left or 30 right, and one that is blocked or
    // pushes gives 31 or 32.
    const MoveCase cases[] = {
        {"up", {".", "P"}, cave::MoveUp, {"P", "."}, 1, 1, 27},
        {"down", {"P", "."}, cave::MoveDown, {".", "P"}, 1, 2, 28},
        {"left", {".P"}, cave::MoveLeft, {"P."}, 1, 1, 29},
        {"right", {"P."}, cave::MoveRight, {".P"}, 2, 1, 30},
        {"into earth, not yet dug", {"P:"}, cave::MoveRight, {".:"}, 2, 1, 30},
        {"into a diamond, not pushed", {".*P"}, cave::MoveLeft, {".*."}, 2, 1, 29},
        {"into a deadly cell", {"PX"}, cave::MoveRight, {".X"}, 2, 1, 30},
        {"up against a wall", {"#", "P"}, cave::MoveUp, {"#", "P"}, 1, 2, 27},
        {"down against a safe", {"P", "S"}, cave::MoveDown, {"P", "S"}, 1, 1, 28},
        {"left against a wall", {"#P"}, cave::MoveLeft, {"#P"}, 2, 1, 31},
        {"right against a closed exit", {"PE"}, cave::MoveRight, {"PE"}, 1, 1, 32},
        {"a boulder pushed left", {".OP"}, cave::MoveLeft, {"OP."}, 2, 1, 31},
        {"a boulder pushed right", {"PO."}, cave::MoveRight, {".PO"}, 2, 1, 32},
        {"no push against earth", {":OP"}, cave::MoveLeft, {":OP"}, 3, 1, 31},
        {"no push against a boulder", {"POO."}, cave::MoveRight, {"POO."}, 1, 1, 32},
        {"no push of a hive", {"PH."}, cave::MoveRight, {"PH."}, 1, 1, 32},
        {"no push upwards", {".", "O", "P"}, cave::MoveUp, {".", "O", "P"}, 1, 3, 27},
        {"no push downwards", {"P", "O", "."}, cave::MoveDown, {"P", "O", "."}, 1, 1, 28},
    };
    for (const MoveCase& c : cases) {
        Load(c.before);
        // Nonzero beforehand, so the reset to 0 on every call, blocked ones included, is visible.
        Play().IdleTicks = 15;
        cave::MovePlayer(c.direction);
        EXPECT_EQ(Shown(), Joined(c.after)) << c.name;
        EXPECT_EQ(Play().PlayerX, c.x) << c.name;
        EXPECT_EQ(Play().PlayerY, c.y) << c.name;
        EXPECT_EQ(Play().PlayerPose, c.pose) << c.name;
        EXPECT_EQ(Play().IdleTicks, 0) << c.name;
    }
}

TEST_F(PlayerTest, OnlyWallsBouldersSafesHivesAndClosedExitsBlock) {
    // Codes 0 to 39 are scanned; unknown ones are skipped.
    for (int code = 0; code < 40; ++code) {
        if (game::IsKnownCellCode(static_cast<game::CellCode>(code))) {
            const char c = game::CellChar(static_cast<game::CellCode>(code));
            bool blocks = std::string("#OSHE[]=").find(c) != std::string::npos;
            EXPECT_EQ(cave::PlayerCanEnter(static_cast<game::CellCode>(code)), !blocks) << c;
        }
    }
}

TEST_F(PlayerTest, ThePlayerNeverLeavesTheGrid) {
    struct EdgeCase {
        int x;
        int y;
        Picture picture;
        int16_t direction;
    };
    // Steps off each corner of the grid, and pushes that would put a boulder in column 0 or 61,
    // change nothing.
    const EdgeCase cases[] = {
        {1, 1, {"P"}, cave::MoveUp},     {1, 1, {"P"}, cave::MoveLeft},
        {60, 23, {"P"}, cave::MoveDown}, {60, 23, {"P"}, cave::MoveRight},
        {1, 1, {"OP"}, cave::MoveLeft},  {59, 1, {"PO"}, cave::MoveRight},
    };
    for (const EdgeCase& c : cases) {
        Load(c.picture, c.x, c.y, game::CellEmpty);
        int16_t x = Play().PlayerX;
        int16_t y = Play().PlayerY;
        cave::MovePlayer(c.direction);
        EXPECT_EQ(Play().PlayerX, x);
        EXPECT_EQ(Play().PlayerY, y);
        EXPECT_EQ(Shown(), Joined(c.picture));
    }
}

TEST_F(PlayerTest, EveryMoveIsTraced) {
    std::string trace;
    platform::trace::CaptureToString(&trace);
    Load({"#P."});
    cave::MovePlayer(cave::MoveLeft);
    cave::MovePlayer(cave::MoveRight);
    cave::MovePlayer(cave::MoveUp);
    platform::trace::CaptureToString(nullptr);
    // One line per call, blocked or not: the left step into the wall is still traced as move 3,
    // with up as move 1 and right as move 4.
    EXPECT_EQ(trace, "move 3\nmove 4\nmove 1\n");
}

TEST_F(PlayerTest, APushedBoulderFallsAtTheNextTick) {
    Load({"PO.", "::."});
    cave::MovePlayer(cave::MoveRight);
    // MovePlayer only pushes; the boulder hangs over the empty cell until the next tick drops it.
    EXPECT_EQ(Shown(), Joined({".PO", "::."}));
    Tick(1);
    EXPECT_EQ(Shown(), Joined({".P.", "::O"}));
}

struct KeyCase {
    const char* name;
    std::vector<std::pair<uint8_t, uint8_t>> keys;  // character, scan code
    int x;
    int y;
    game::PlayStateCode state;
};

TEST_F(PlayerTest, PollInputTakesOneKeyAndEmptiesTheBuffer) {
    // Arrows arrive as character 0 with scan codes 72, 80, 75 and 77; uppercase H, P, K and M move
    // as well, lowercase h does not, and character 27 sets StateQuit.
    const KeyCase cases[] = {
        {"up arrow", {{0, 72}}, 2, 1, game::StatePlaying},
        {"down arrow", {{0, 80}}, 2, 3, game::StatePlaying},
        {"left arrow", {{0, 75}}, 1, 2, game::StatePlaying},
        {"right arrow", {{0, 77}}, 3, 2, game::StatePlaying},
        {"H moves up", {{'H', 35}}, 2, 1, game::StatePlaying},
        {"P moves down", {{'P', 25}}, 2, 3, game::StatePlaying},
        {"K moves left", {{'K', 37}}, 1, 2, game::StatePlaying},
        {"M moves right", {{'M', 50}}, 3, 2, game::StatePlaying},
        {"h does nothing", {{'h', 35}}, 2, 2, game::StatePlaying},
        {"Esc quits", {{27, 1}}, 2, 2, game::StateQuit},
        {"keys held down make one move", {{0, 77}, {0, 77}, {0, 77}}, 3, 2, game::StatePlaying},
        {"the rest of the buffer is dropped", {{'x', 45}, {0, 77}}, 2, 2, game::StatePlaying},
    };
    for (const KeyCase& c : cases) {
        Load({"...", ".P.", "..."}, 1, 1, game::CellEmpty);
        // Structured binding over the (character, scan code) pairs, pressed in order.
        for (auto [character, scan] : c.keys) {
            platform::keyboard::Press(character, scan);
        }
        cave::PollInput();
        EXPECT_EQ(Play().PlayerX, c.x) << c.name;
        EXPECT_EQ(Play().PlayerY, c.y) << c.name;
        EXPECT_EQ(Play().PlayState, c.state) << c.name;
        // Whatever the keys did, PollInput leaves no key waiting.
        EXPECT_FALSE(platform::keyboard::KeyPressed()) << c.name;
    }
}

// From now on joystick 1 reads (x, y), no button pressed.
void Joy(int x, int y) {
    platform::headless::Options options;
    std::string error;
    // A stick reading with no button, then a long wait so the scripted input stays in force while
    // the test runs.
    std::string script = "joy " + std::to_string(x) + " " + std::to_string(y) + " 0\nwait 100000\n";
    ASSERT_TRUE(platform::headless::ParseScript(script, "s", options.script, error)) << error;
    options.scripted = true;
    platform::headless::Install(std::move(options));
    platform::headless::Start();
}

TEST_F(PlayerTest, AStickHeldDiagonallyMakesTwoMovesAndOnlyTheLastCellCounts) {
    // The stick is calibrated while it reads (100, 100); the later readings of 50 and 150 then
    // count as up and left, or down and right.
    Joy(100, 100);
    ASSERT_TRUE(input::CalibrateJoystick());
    std::string trace;
    platform::trace::CaptureToString(&trace);
    Load({"....", ".*..", "..P.", "...."});
    Joy(50, 50);  // up and left
    cave::PollInput();
    platform::trace::CaptureToString(nullptr);
    // Up is applied before left.
    EXPECT_EQ(trace, "move 1\nmove 3\n");
    // Only now is the cell at the end of both moves acted on: the diamond at (2, 2) is taken.
    cave::ApplyPlayerCell();
    EXPECT_EQ(Shown(), Joined({"....", ".P..", "....", "...."}));
    EXPECT_EQ(Play().DiamondsTaken, 1);

    // Down and right come after up and left.
    Load({"...", ".P.", "..."});
    // From (2, 2), down then right ends at (3, 3).
    Joy(150, 150);
    cave::PollInput();
    EXPECT_EQ(Shown(), Joined({"...", "...", "..P"}));
    // A waiting key comes first, and alone.
    Load({"...", ".P.", "..."});
    Joy(100, 50);
    // The down arrow is applied alone, and the stick's up reading is not read in the same poll.
    platform::keyboard::Press(0, 80);
    cave::PollInput();
    EXPECT_EQ(Shown(), Joined({"...", "...", ".P."}));
}

TEST_F(PlayerTest, AStickThatFailedItsCalibrationIsNotRead) {
    // A reading at (0, 0) fails calibration, and afterwards even a held diagonal moves nothing.
    Joy(0, 0);
    EXPECT_FALSE(input::CalibrateJoystick());
    Load({"...", ".P.", "..."});
    Joy(50, 50);
    cave::PollInput();
    EXPECT_EQ(Shown(), Joined({"...", ".P.", "..."}));
}

struct ApplyCase {
    const char* name;
    char under;  // the cell the player stands on
    game::PlayStateCode stateBefore;
    char afterUnder;
    game::PlayStateCode stateAfter;
    int taken;
    int score;
};

TEST_F(PlayerTest, TheCellUnderThePlayerActs) {
    const ApplyCase cases[] = {
        {"a diamond is taken", '*', game::StatePlaying, '.', game::StatePlaying, 1, 2},
        {"earth is dug", ':', game::StatePlaying, '.', game::StatePlaying, 0, 0},
        {"earth stays once play has ended", ':', game::StateDead, ':', game::StateDead, 0, 0},
        {"a toxic wall kills", 'X', game::StatePlaying, 'X', game::StateDead, 0, 0},
        {"toxic growth kills", '%', game::StatePlaying, '%', game::StateDead, 0, 0},
        {"a drone kills", '>', game::StatePlaying, '>', game::StateDead, 0, 0},
        {"a nasty kills", 'N', game::StatePlaying, 'N', game::StateDead, 0, 0},
        {"the open exit completes", '@', game::StatePlaying, '@', game::StateCompleted, 0, 0},
        {"a key is used", 'k', game::StatePlaying, '.', game::StatePlaying, 0, 0},
    };
    for (const ApplyCase& c : cases) {
        Load({"P"}, 5, 5);
        // Cleared to 0 first, then CellCodeOfChar writes the case's code under the player at (5,
        // 5).
        game::Cell(5, 5) = 0;
        ASSERT_TRUE(game::CellCodeOfChar(c.under, game::Cell(5, 5)));
        Play().PlayState = c.stateBefore;
        // Five needed, so the one diamond taken here never opens the exits.
        Play().DiamondsNeeded = 5;
        cave::ApplyPlayerCell();
        EXPECT_EQ(game::CellChar(game::Cell(5, 5)), c.afterUnder) << c.name;
        EXPECT_EQ(Play().PlayState, c.stateAfter) << c.name;
        EXPECT_EQ(Play().DiamondsTaken, c.taken) << c.name;
        // A diamond scores 2; nothing else here scores.
        EXPECT_EQ(Play().Score, c.score) << c.name;
    }
}

TEST_F(PlayerTest, TheLastDiamondNeededOpensEveryExit) {
    struct ExitCase {
        int needed;
        int takenBefore;
        bool open;
    };
    // Opening follows the taking that reaches the count: 2 + 1 = 3 opens, 1 + 1 = 2 does not, and
    // with 0 needed the first diamond, making 1, opens nothing.
    const ExitCase cases[] = {{3, 2, true}, {3, 1, false}, {0, 0, false}};
    for (const ExitCase& c : cases) {
        Load({"E...E", ".....", "..*..", "E...."});
        Play().PlayerX = 3;
        Play().PlayerY = 3;
        Play().DiamondsNeeded = static_cast<int16_t>(c.needed);
        Play().DiamondsTaken = static_cast<int16_t>(c.takenBefore);
        cave::ApplyPlayerCell();
        Picture after = c.open ? Picture{"@...@", ".....", "..P..", "@...."}
                               : Picture{"E...E", ".....", "..P..", "E...."};
        EXPECT_EQ(Shown(), Joined(after)) << c.needed << " needed";
    }
}

TEST_F(PlayerTest, AKeyTurnsEverySafeIntoADiamond) {
    Load({"S.....", "..k...", "S:#:.S"});
    // A safe outside the picture, in the grid's bottom right cell, is converted too.
    game::Cell(60, 23) = game::CellSafe;
    Play().PlayerX = 3;
    Play().PlayerY = 2;
    cave::ApplyPlayerCell();
    EXPECT_EQ(Shown(), Joined({"*.....", "..P...", "*:#:.*"}));
    EXPECT_EQ(game::Cell(60, 23), game::CellDiamond);
    // A second key finds no safe and only empties its cell.
    game::Cell(3, 2) = game::CellKey;
    cave::ApplyPlayerCell();
    EXPECT_EQ(Shown(), Joined({"*.....", "..P...", "*:#:.*"}));
    // The diamonds the safes became are not taken, so the score stays 0.
    EXPECT_EQ(Play().Score, 0);
}

}  // namespace
