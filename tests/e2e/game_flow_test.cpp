// The game played headless from scripts: the title, password entry, play, every kind of end of a
// level, the quit question everywhere it is asked, the completion screen and the farewell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game_run.h"

namespace {

// The display and EMS status lines that open the output of every run that gets past the device
// checks; the fatal cases below are built on this prefix.
const std::string StartUpLines =
    "DISPLAY STATUS: Changing to MCGA display mode\n"
    "EMS STATUS: Allocated 1024K EMS\n";
// The quit-at-title run expects this line twice before the release line, once at start-up and once
// more when the title's wait begins.
const std::string NoJoystick = "JOYSTICK STATUS: Failed to initialise joystick 1\n";
// Its presence marks a run that shut down; a No to a quit question leaves it out, so tests use it
// to tell quitting from a return to the title.
const std::string Released = "EMS STATUS: EMS released\n";

// The player, earth, one diamond and the exit in a row: four steps right finish it.
const TestLevel Room = {"ROOM",
                        100,
                        {
                            "#######",
                            "#P::*E#",
                            "#:::::#",
                            "#######",
                        }};

// Where the outcome pictures go: the player's cell and the one above.
constexpr int PictureX = 148;
// PlayerY and AboveY are 23 pixels apart, the distance from the player's cell to the cell above
// it.
constexpr int PlayerY = 93;
constexpr int AboveY = 70;

bool Contains(const std::string& text, const std::string& part) {
    // An empty part is always found, so callers pass only non-empty lines.
    return text.find(part) != std::string::npos;
}

// Each piece gets its own newline, so AtTitle and AtIntro, which already end in one, are each
// followed by a blank line in the script.
std::string Script(std::initializer_list<std::string> lines) {
    std::string script;
    for (const std::string& line : lines) {
        script += line + "\n";
    }
    return script;
}

// The numbers of a state line: TickCount TimeLeft PlayState PlayerX PlayerY PlayerPose
// DiamondsTaken DiamondsNeeded Score IdleTicks.
std::vector<int> Numbers(const std::string& state) {
    // The first word (`state`) is read and dropped, then integers are read until one fails, so
    // "state 0 100 0 2 2 16 0 1 0 0" gives ten numbers; an empty string, which StateAfter returns
    // when nothing matches, gives an empty vector.
    std::istringstream words(state);
    std::string word;
    words >> word;
    std::vector<int> numbers;
    int n = 0;
    while (words >> n) {
        numbers.push_back(n);
    }
    return numbers;
}
// Index of Score in the vector from Numbers: with `state` dropped, TickCount is index 0 and Score
// is the ninth number, index 8.
constexpr int ScoreField = 8;

// A banner's face colour over the view.
int BannerPixels(const Shot& shot) { return shot.Count(0, 35, 320, 51, 178); }

// Esc and then y at the title quit before any level starts, so the trace has no events at all.
TEST(GameFlow, QuittingAtTheTitleEndsInOrderOnTheFarewellScreen) {
    GameDir dir;
    dir.Levels({Room});
    GameRun run = dir.Run(Script({AtTitle, "key esc", "wait 100", "key y", "wait 100"}));
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    // Only the start of the output is compared, so the farewell text may follow these lines.
    const std::string expected = StartUpLines + NoJoystick + NoJoystick + Released;
    EXPECT_EQ(run.result.out.substr(0, expected.size()), expected) << run.result.out;
    EXPECT_TRUE(Contains(run.result.out, "Thank you for playing Rombix 3!")) << run.result.out;
    EXPECT_TRUE(Contains(run.result.out, "The Rombix 3 project")) << run.result.out;
    EXPECT_EQ(run.Events(), std::vector<std::string>{});
}

// `keys` is script text added after AtTitle, with each line ending in a newline; `level` is the
// 0-based level index expected in the first event.
struct TitleCase {
    const char* name;
    std::string keys;
    int level;
};

TEST(GameFlow, TheTitleBeginsAtLevelOneOrWherePasswordsLead) {
    GameDir dir;
    // Indexes 0 to 7: "CD" appears at 1 and 3, the empty password at 2 and 5, and the
    // twelve-character one at 4, so each case below can tell which duplicate or limit wins.
    dir.Levels({Room,
                {"CD", 100, Room.cave},
                {"", 100, Room.cave},
                {"CD", 100, Room.cave},
                {"ABCDEFGHIJKL", 100, Room.cave},
                {"", 100, Room.cave},
                {"LAST", 100, Room.cave},
                {"TUNNELS", 100, Room.cave}});
    // Worked cases: "CD" matches 1 and 3 but lands on 3, the later one; Enter on empty text lands
    // on 5, the later empty password; Esc after "LAS" also lands on 5, since the emptied text
    // matches the empty password; twelve typed characters end entry with no Enter and reach 4.
    const TitleCase cases[] = {
        {"enter", "key enter\n", 0},
        {"any other key", "key x\n", 0},
        {"a capital P", "key P\n", 0},
        {"no to the quit question", "key esc\nwait 100\nkey n\n", 0},
        {"a password stored twice: the later", "key p\nwait 100\ntype CD\nwait 5\nkey enter\n", 3},
        {"typed in lower case", "key p\nwait 100\ntype cd\nwait 5\nkey enter\n", 3},
        {"a backspace",
         "key p\nwait 100\ntype CX\nwait 5\nkey backspace\nwait 5\ntype D\nwait 5\nkey enter\n", 3},
        {"backspace on nothing",
         "key p\nwait 100\nkey backspace\nwait 5\ntype LAST\nwait 5\nkey enter\n", 6},
        {"no match", "key p\nwait 100\ntype NOPE\nwait 5\nkey enter\n", 0},
        {"twelve characters end entry", "key p\nwait 100\ntype ABCDEFGHIJKL\n", 4},
        {"enter alone: the last empty password", "key p\nwait 100\nkey enter\n", 5},
        {"esc empties the text", "key p\nwait 100\ntype LAS\nwait 5\nkey esc\n", 5},
        {"typed during the pause after p", "key p\ntype TUNNELS\nwait 5\nkey enter\n", 7},
        {"enter at once after the password", "key p\nwait 100\ntype CD\nkey enter\n", 3},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a fresh run against the same level file; "wait 200" gives the chosen level
        // time to start and write its first trace line.
        GameRun run = dir.Run(std::string(AtTitle) + c.keys + "wait 200\n");
        EXPECT_EQ(run.result.exitCode, 0);
        std::vector<std::string> events = run.Events();
        ASSERT_FALSE(events.empty()) << run.result.out;
        // Events() leaves out pass lines, so element 0 is the first level line.
        EXPECT_EQ(events[0], "level " + std::to_string(c.level));
    }
}

TEST(GameFlow, PasswordEntryShowsItsPromptAndEcho) {
    GameDir dir;
    dir.Levels({Room});
    GameRun run = dir.Run(Script({AtTitle, "shot title.png", "key p", "wait 100", "shot none.png",
                                  "type CD", "wait 10", "shot typed.png"}));
    Shot title = dir.ShotNamed("title.png");
    Shot none = dir.ShotNamed("none.png");
    Shot typed = dir.ShotNamed("typed.png");
    ASSERT_TRUE(title.ok && none.ok && typed.ok);
    // The legend: the earth and the diamond pictures in the left column.
    EXPECT_TRUE(SpriteAt(title, 5, 18, 2));
    EXPECT_TRUE(SpriteAt(title, 5, 68, 4));
    EXPECT_TRUE(SpriteAt(title, 160, 143, 16));
    // The upper screen stays; the prompt replaces the menu line, the echo grows.
    EXPECT_EQ(none.Count(0, 0, 320, 165, 15), title.Count(0, 0, 320, 165, 15));
    // The prompt shows as white in the 11 rows starting at 171.
    EXPECT_GT(none.Count(0, 171, 320, 11, 15), 0);
    // The echo line gains white pixels once "CD" is typed.
    EXPECT_GT(typed.Count(0, 186, 320, 11, 15), none.Count(0, 186, 320, 11, 15));
}

TEST(GameFlow, ThePlayTraceShowsLevelPassesTicksMovesAndTheEnd) {
    GameDir dir;
    dir.Levels({Room});
    GameRun run =
        dir.Run(Script({AtTitle, "key enter", AtIntro, "key right", "wait 20", "key right",
                        "wait 20", "key right", "wait 20", "key right", "wait 300"}));
    std::vector<std::string> events = run.Events(true);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "level 0");
    EXPECT_EQ(events[1], "pass");
    // The key that ends the intro is the level's first input, taken in the first pass.
    size_t firstMove = std::find(events.begin(), events.end(), "move 4") - events.begin();
    size_t secondPass = std::find(events.begin() + 2, events.end(), "pass") - events.begin();
    EXPECT_LT(firstMove, secondPass);
    EXPECT_EQ(std::count(events.begin(), events.end(), "move 4"), 4);
    EXPECT_EQ(events.back(), "end 2");
    // P sits at index 1 of row 1 in Room, and LevelBytes stores that start as x+1 and y+1, so the
    // state shows 2 2; TimeLeft 100 comes from Room.time, and DiamondsNeeded 1 comes from its
    // single `*`.
    EXPECT_EQ(run.StateAfter("level 0"), "state 0 100 0 2 2 16 0 1 0 0");
    std::vector<int> first = Numbers(run.StateAfter("tick"));
    EXPECT_EQ(first[0], 1);  // TickCount
}

TEST(GameFlow, ACompletedLevelCountsTheBonusStoresTheBestScoreAndGoesOn) {
    GameDir dir;
    TestLevel quick = Room;
    // A small time limit keeps the end-of-level bonus small enough to predict exactly.
    quick.time = 12;
    dir.Levels({quick, Room});
    GameRun run = dir.Run(Script({AtTitle, "key enter", AtIntro, "key right", "wait 20",
                                  "key right", "wait 20", "key right", "wait 20", "key right",
                                  "wait 50", "shot done.png", "key enter", "wait 300"}));
    // Course drops `rand` lines and collapses runs of the same event, so each stretch of ticks
    // between moves appears as a single `tick`.
    EXPECT_EQ(run.Course(),
              "level 0 | tick | move 4 | tick | move 4 | tick | move 4 | tick | "
              "move 4 | tick | end 2 | level 1");
    // Two for the diamond; 12 time units left give 3 (at 10, 5 and 0).
    EXPECT_EQ(Numbers(run.StateAfter("level 1"))[ScoreField], 5);
    // The finished level's score is written back to the level file, which still holds two records.
    std::string levels = ReadWholeFile(dir / "rombix3.DAT");
    ASSERT_EQ(levels.size(), 2 * game::LevelRecordSize);
    // The first two bytes of record 0, read little-endian, hold the stored best score.
    EXPECT_EQ(uint8_t(levels[0]) | uint8_t(levels[1]) << 8, 5);
    // Level 1 was never finished, so its record's first byte stays 0.
    EXPECT_EQ(uint8_t(levels[game::LevelRecordSize]), 0);
    Shot done = dir.ShotNamed("done.png");
    ASSERT_TRUE(done.ok);
    // Picture 25 in the player's cell marks a completed level.
    EXPECT_TRUE(SpriteAt(done, PictureX, PlayerY, 25));
    EXPECT_GT(BannerPixels(done), 0);
}

TEST(GameFlow, TheMessageLineTellsWhatToDo) {
    GameDir dir;
    // One step right takes the only diamond, so a single move switches the message from collecting
    // to the exit.
    const std::vector<std::string> cave = {"#####", "#P*E#", "#####"};
    dir.Levels({{"", 20, cave}, {"LATE", 19, cave}});
    const std::string collect = "collect all diamonds";
    const std::string exit = "head for the exit";
    const std::string hurry = "hurry up!!!";
    // ShownMessageLeft finds only the first column of ink, so these checks can tell the messages
    // apart only if their centred left edges differ.
    ASSERT_NE(MessageLeft(collect), MessageLeft(hurry));
    ASSERT_NE(MessageLeft(exit), MessageLeft(hurry));
    // The shot taken before the intro's key shows the collect message is already on screen during
    // the intro.
    dir.Run(Script({AtTitle, "key enter", AtIntro, "shot intro.png", "key enter", "wait 20",
                    "shot first.png", "key right", "wait 20", "shot taken.png"}));
    EXPECT_EQ(ShownMessageLeft(dir.ShotNamed("intro.png")), MessageLeft(collect));
    EXPECT_EQ(ShownMessageLeft(dir.ShotNamed("first.png")), MessageLeft(collect));
    EXPECT_EQ(ShownMessageLeft(dir.ShotNamed("taken.png")), MessageLeft(exit));
    // Less than 20 time units: hurry, until every diamond is taken.
    dir.Run(Script({AtTitle, "key p", "wait 100", "type LATE", "wait 5", "key enter", AtIntro,
                    "key enter", "wait 20", "shot first.png", "key right", "wait 20",
                    "shot taken.png"}));
    EXPECT_EQ(ShownMessageLeft(dir.ShotNamed("first.png")), MessageLeft(hurry));
    EXPECT_EQ(ShownMessageLeft(dir.ShotNamed("taken.png")), MessageLeft(exit));
}

// One cave per way of dying; each case runs in its own directory.
struct DeathCase {
    const char* name;
    std::vector<std::string> cave;
    const char* introKey;  // ends the intro; an arrow is the first move
    int picture;           // shown in the player's cell
    bool crushed;          // the empty-cell picture covers the cell above
};

TEST(GameFlow, EveryDeathShowsItsPictureAndTheBannerThenTheTitleAfterAKey) {
    // In the last two caves the boulder or diamond falls through the empty cell onto the player,
    // so Enter ends the intro with no move at all; the first four use a right step into the
    // hazard.
    const DeathCase cases[] = {
        {"toxic wall", {"####", "#PX#", "####"}, "right", 21, false},
        {"toxic growth", {"####", "#P%#", "####"}, "right", 23, false},
        {"drone", {"####", "#P^#", "####"}, "right", 24, false},
        {"nasty", {"####", "#PN#", "####"}, "right", 22, false},
        {"a falling boulder", {"###", "#O#", "#.#", "#P#", "###"}, "enter", 20, true},
        {"a falling diamond", {"###", "#*#", "#.#", "#P#", "###"}, "enter", 19, true},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir dir;
        dir.Levels({{"", 100, c.cave}});
        GameRun run = dir.Run(
            Script({AtTitle, "key enter", AtIntro, std::string("key ") + c.introKey, "wait 100",
                    "shot dead.png", "key enter", "wait 300", "shot title.png"}));
        std::vector<std::string> events = run.Events();
        ASSERT_FALSE(events.empty());
        // The death trace ends with `end 1`, and the single `level 0` shows the key after death
        // led back to the title rather than into the level again.
        EXPECT_EQ(events.back(), "end 1");
        EXPECT_EQ(std::count(events.begin(), events.end(), "level 0"), 1);
        Shot dead = dir.ShotNamed("dead.png");
        ASSERT_TRUE(dead.ok);
        EXPECT_TRUE(SpriteAt(dead, PictureX, PlayerY, c.picture));
        // The banner covers the cell above but for its lowest rows.
        EXPECT_EQ(SpriteRowsAt(dead, PictureX, AboveY, 1, 18), c.crushed);
        EXPECT_GT(BannerPixels(dead), 0);
        // After a key the title screen is back, its legend and all.
        Shot title = dir.ShotNamed("title.png");
        ASSERT_TRUE(title.ok);
        // The legend's diamond at (5, 68), as checked on the title in the password test.
        EXPECT_TRUE(SpriteAt(title, 5, 68, 4));
    }
}

TEST(GameFlow, TimeRunningOutEndsTheLevelWithItsPicture) {
    GameDir dir;
    // Level 0 has no time and level 1 has one unit; password ONE reaches level 1.
    dir.Levels({{"", 0, Room.cave}, {"ONE", 1, Room.cave}});
    // No time at all: out of time in the first pass, after the intro.
    GameRun none =
        dir.Run(Script({AtTitle, "key enter", AtIntro, "key enter", "wait 100", "shot out.png"}));
    std::vector<std::string> events = none.Events(true);
    // With a limit of 0 the level ends within its single pass.
    EXPECT_EQ(std::count(events.begin(), events.end(), "pass"), 1);
    EXPECT_EQ(events.back(), "end 4");
    Shot out = dir.ShotNamed("out.png");
    ASSERT_TRUE(out.ok);
    // Picture 26 in the player's cell marks running out of time.
    EXPECT_TRUE(SpriteAt(out, PictureX, PlayerY, 26));
    EXPECT_GT(BannerPixels(out), 0);
    // One time unit: ten ticks.
    GameRun one = dir.Run(Script({AtTitle, "key p", "wait 100", "type ONE", "wait 5", "key enter",
                                  AtIntro, "key enter", "wait 300"}));
    events = one.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "level 1");
    EXPECT_EQ(events.back(), "end 4");
    EXPECT_EQ(std::count(events.begin(), events.end(), "tick"), 10);
    // The tenth tick (nth 9) has TickCount 10 and TimeLeft 0; its first 12 characters are exactly
    // "state 10 0 0", ending with PlayState.
    EXPECT_EQ(one.StateAfter("tick", 9).substr(0, 12), "state 10 0 0");
}

TEST(GameFlow, TheQuitQuestionInPlayEndsTheGameOrGoesBackToTheTitle) {
    GameDir dir;
    dir.Levels({Room});
    // One right step and then Esc, so the question comes in mid-play with a move already taken.
    const std::string toQuestion = Script({AtTitle, "key enter", AtIntro, "key right", "wait 30",
                                           "key esc", "wait 30", "shot asked.png"});
    GameRun yes = dir.Run(toQuestion + Script({"key y", "wait 100"}));
    EXPECT_EQ(yes.result.exitCode, 0);
    EXPECT_EQ(yes.Events().back(), "end 3");
    // The last no-joystick line is followed directly by the release line, with nothing printed
    // between quitting and shutdown.
    EXPECT_TRUE(Contains(yes.result.out, NoJoystick + Released)) << yes.result.out;
    EXPECT_TRUE(Contains(yes.result.out, "Thank you for playing Rombix 3!"));
    Shot asked = dir.ShotNamed("asked.png");
    ASSERT_TRUE(asked.ok);
    // Picture 18 in the player's cell while the question is up.
    EXPECT_TRUE(SpriteAt(asked, PictureX, PlayerY, 18));
    // No: straight back to the title, where a key begins again at level 1 with no score.
    GameRun no = dir.Run(toQuestion + Script({"key n", "wait 300", "key enter", AtIntro}));
    EXPECT_FALSE(Contains(no.result.out, Released));
    // After the No, the next Enter starts level 0 again, so a second `level 0` follows `end 3`.
    EXPECT_EQ(no.Course(), "level 0 | tick | move 4 | tick | end 3 | level 0");
    // nth 1 picks the state after the second level start; the score is back to 0.
    EXPECT_EQ(Numbers(no.StateAfter("level 0", 1))[ScoreField], 0);
}

TEST(GameFlow, TheEscKeyThatEndsTheIntroAsksAtOnce) {
    GameDir dir;
    dir.Levels({Room});
    GameRun run = dir.Run(Script({AtTitle, "key enter", AtIntro, "key esc", "wait 30"}));
    std::vector<std::string> events = run.Events(true);
    // With passes included, the trace has exactly four lines, the second a pass, so the question
    // is asked and answered before a second pass runs.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], "pass");
    EXPECT_EQ(events.back(), "end 3");
}

TEST(GameFlow, AfterTheLastLevelTheCompletionScreenAsksToQuit) {
    GameDir dir;
    dir.Levels({Room});
    const std::string finish = Script({AtTitle, "key enter", AtIntro, "key right", "wait 20",
                                       "key right", "wait 20", "key right", "wait 20", "key right",
                                       "wait 300", "key enter", "wait 100", "shot completed.png"});
    GameRun yes = dir.Run(finish + Script({"key y", "wait 100"}));
    EXPECT_EQ(yes.result.exitCode, 0);
    // The farewell text follows the release line at once and begins with the box-drawing character
    // U+2554.
    EXPECT_TRUE(Contains(yes.result.out, Released + "\u2554")) << yes.result.out;
    Shot completed = dir.ShotNamed("completed.png");
    ASSERT_TRUE(completed.ok);
    // Lines 1 and 3 of the text in white; the quit question under them.
    EXPECT_GT(completed.Count(2, 14, 318, 10, 15), 0);
    EXPECT_GT(completed.Count(2, 34, 318, 10, 15), 0);
    // The quit question sits in the ten rows starting at 186, below the completion text.
    EXPECT_GT(completed.Count(0, 186, 320, 10, 15), 0);
    // No: level 1 again at once, the score kept.
    GameRun no = dir.Run(finish + Script({"key n", "wait 100"}));
    // A No goes straight back to level 0 with no title in between.
    EXPECT_EQ(no.Events().back(), "level 0");
    const int score = Numbers(no.StateAfter("level 0", 1))[ScoreField];
    // The score is above the diamond's 2, since Room's 100 time units add a bonus.
    EXPECT_GT(score, 2);
    std::string levels = ReadWholeFile(dir / "rombix3.DAT");
    // The best score written to record 0 equals the score carried into the new start.
    EXPECT_EQ(uint8_t(levels[0]) | uint8_t(levels[1]) << 8, score);
}

TEST(GameFlow, TheJoystickBeginsMovesAndQuits) {
    GameDir dir;
    dir.Levels({Room});
    GameRun run =
        dir.Run(Script({"joy 100 100 0", AtTitle, "joy 100 100 1", "wait 10", "joy 100 100 0",
                        AtIntro, "key enter", "wait 20", "joy 150 100 0", "wait 10",
                        "joy 100 100 0", "wait 20", "joy 100 100 2", "wait 10", "joy 100 100 0",
                        "wait 30", "shot asked.png", "key n", "wait 300"}));
    const std::string calibrated = "JOYSTICK STATUS: Joystick 1 calibrated\n";
    // Two calibration lines follow the start-up lines, one at start-up and one at the title.
    EXPECT_TRUE(Contains(run.result.out, StartUpLines + calibrated + calibrated)) << run.result.out;
    const std::string course = run.Course();
    // The eight characters include the trailing space, so the course begins exactly with level 0.
    EXPECT_EQ(course.substr(0, 8), "level 0 ");
    EXPECT_TRUE(Contains(course, "move 4")) << course;
    // After the No and 300 waits with no input, the run sits at the title, so `end 3` is the last
    // event.
    EXPECT_EQ(course.substr(course.size() - 5), "end 3");
    Shot asked = dir.ShotNamed("asked.png");
    ASSERT_TRUE(asked.ok);
    EXPECT_TRUE(SpriteAt(asked, PictureX, PlayerY, 18));
}

// A controller unplugged in play reads 0 on both axes: the player stays where it is, and the
// stick plugged in again, pushed right, is not read until the title calibrates it.
TEST(GameFlow, AStickUnpluggedInPlayMovesNothingUntilCalibratedAgain) {
    GameDir dir;
    dir.Levels({Room});
    GameRun run = dir.Run(Script({"joy 200 200 0", AtTitle, "key enter", AtIntro, "key enter",
                                  "wait 20", "joy 0 0 0 200 200", "wait 50", "joy 260 200 0",
                                  "wait 50", "key esc", "wait 20", "key y", "wait 100"}));
    EXPECT_EQ(run.result.exitCode, 0);
    const std::vector<std::string> events = run.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "level 0");
    // More than five ticks show play went on while the stick read zero.
    EXPECT_GT(std::count(events.begin(), events.end(), "tick"), 5);  // play went on meanwhile
    for (const std::string& event : events) {
        // rfind at position 0 finds only a prefix, so this fails for any event starting with
        // "move".
        EXPECT_EQ(event.rfind("move", 0), std::string::npos) << event;
    }
    EXPECT_EQ(events.back(), "end 3");
}

// Button 2 ends the title's wait and asks, as Esc does, even when let go before the question.
TEST(GameFlow, JoystickButtonTwoAtTheTitleAsksToQuit) {
    struct Case {
        const char* answer;
        std::vector<std::string> events;
    };
    // With y the game quits before any level; with n the first event is level 0.
    const Case cases[] = {
        {"y", {}},
        {"n", {"level 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        GameDir dir;
        dir.Levels({Room});
        GameRun run =
            dir.Run(Script({"joy 100 100 0", AtTitle, "joy 100 100 2", "wait 10", "joy 100 100 0",
                            "wait 100", std::string("key ") + c.answer, "wait 10"}));
        EXPECT_EQ(run.result.exitCode, 0);
        std::vector<std::string> events = run.Events();
        // Events past the expected count are ignored; for the y case the trim leaves an empty
        // list, so that case's outcome rests on the release-line check below.
        events.resize(std::min(events.size(), c.events.size()));
        EXPECT_EQ(events, c.events);
        // The release line appears only when the answer quit the game.
        EXPECT_EQ(Contains(run.result.out, Released), c.events.empty()) << run.result.out;
    }
}

// Button 2 is looked at once a key has ended the title's wait.
TEST(GameFlow, JoystickButtonTwoHeldAsAKeyIsPressedAtTheTitleAsksToQuit) {
    GameDir dir;
    dir.Levels({Room});
    GameRun run = dir.Run(Script(
        {"joy 100 100 0", AtTitle, "joy 100 100 2", "key x", "wait 100", "key y", "wait 100"}));
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_TRUE(Contains(run.result.out, Released));
    EXPECT_EQ(run.Events(), std::vector<std::string>{});
}

// `options` is added to the command line; `missing` names a data file to delete, with an empty
// name for none; `out` is the whole expected output.
struct FatalCase {
    const char* name;
    std::string options;
    const char* missing;  // a data file taken away
    std::string out;
};

TEST(GameFlow, DeviceAndDataFileFailuresEndWithTheirErrorLine) {
    const std::string terminated = "\nProgram terminated\n";
    // Each expected output shows how far start-up got: the VGA failure comes before the display
    // line, the EMS failures after it, and the font and sprite failures after both start-up lines;
    // the failed release comes at shutdown, after the quit.
    const FatalCase cases[] = {
        {"no VGA", "--no-vga", "", "DISPLAY ERROR: This program requires VGA\n" + terminated},
        {"no EMS", "--no-ems", "",
         "DISPLAY STATUS: Changing to MCGA display mode\nEMS ERROR: This program requires EMS\n" +
             terminated},
        {"no EMS memory", "--ems-fail 43:87", "",
         "DISPLAY STATUS: Changing to MCGA display mode\nEMS ERROR: Out of EMS memory\n" +
             terminated},
        {"no page frame", "--ems-fail 41:80", "",
         StartUpLines + "EMS ERROR: EMM driver error\n" + terminated},
        {"a failed mapping", "--ems-fail 44:8A:3", "",
         StartUpLines + "EMS ERROR: Invalid logical page handle\n" + terminated},
        {"no font", "", "rombix3.FNT",
         StartUpLines + "FONT ERROR: Unable to access Font File rombix3.FNT\n" + terminated},
        {"no sprites", "", "rombix3.spr",
         StartUpLines + "GFX ERROR: Unable to access Sprite File rombix3.spr\n" + terminated},
        {"a failed release", "--ems-fail 45:83", "",
         StartUpLines + NoJoystick + NoJoystick + "EMS ERROR: Invalid EMM handle\n" + terminated},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir dir;
        dir.Levels({Room});
        // An empty name deletes nothing.
        if (*c.missing != '\0') {
            std::filesystem::remove(dir / c.missing);
        }
        GameRun run =
            dir.Run(Script({AtTitle, "key esc", "wait 100", "key y", "wait 100"}), c.options);
        // Every case ends with exit code 5 and an output that matches in full.
        EXPECT_EQ(run.result.exitCode, 5);
        EXPECT_EQ(run.result.out, c.out);
    }
}

TEST(GameFlow, AMissingTitlePictureEndsWithItsErrorLine) {
    GameDir dir;
    dir.Levels({Room});
    std::filesystem::remove(dir / "rombixop.epf");
    GameRun run = dir.Run(Script({AtTitle}));
    EXPECT_EQ(run.result.exitCode, 5);
    EXPECT_TRUE(Contains(run.result.out, StartUpLines)) << run.result.out;
    // The text before " ERROR:" is not checked, so only the message and the termination line are
    // fixed.
    EXPECT_TRUE(Contains(run.result.out, " ERROR: Unable to access Picture File rombixop.epf\n" +
                                             std::string("\nProgram terminated\n")))
        << run.result.out;
}

struct LevelFileCase {
    const char* name;
    std::string bytes;
    bool readOnly;
    const char* message;
};

TEST(GameFlow, ALevelFileThatCannotBeUsedEndsWithItsMessageAndExitZero) {
    // An empty file and one shorter than a single record both give the no-levels message; a file
    // the owner can only read gives the load error instead.
    const LevelFileCase cases[] = {
        {"empty", "", false, "No levels found in ROMBIX3.DAT file"},
        {"shorter than a record", std::string(game::LevelRecordSize - 1, '\0'), false,
         "No levels found in ROMBIX3.DAT file"},
        {"read-only", LevelFile({Room}), true, "Error while loading ROMBIX3.DAT"},
    };
    for (const LevelFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir dir;
        dir.Write("rombix3.DAT", c.bytes);
        if (c.readOnly) {
            std::filesystem::permissions(dir / "rombix3.DAT", std::filesystem::perms::owner_read);
        }
        GameRun run = dir.Run(Script({AtTitle}));
        EXPECT_EQ(run.result.exitCode, 0);
        // These failures exit with 0 and print the message right after the start-up lines, with no
        // termination line.
        EXPECT_EQ(run.result.out, StartUpLines + c.message + "\n");
    }
}

TEST(GameFlow, APlaybackEndsWithWhereTheGameStands) {
    GameDir dir;
    dir.Levels({Room});
    const std::string levels = ReadWholeFile(dir / "rombix3.DAT");
    dir.Run(Script({AtTitle, "key enter", AtIntro, "key right", "wait 20", "key right", "wait 20",
                    "key right", "wait 20"}),
            "--record r.rec");
    // The level file is written back as it was before the recording, so the playback starts from
    // the same levels.
    dir.Write("rombix3.DAT", levels);
    ProgramResult played = RunProgram(dir.path(), "--headless --play r.rec", "PATH=/nonexistent");
    // The playback's summary gives level 1 and score 2, and shows the game still in play.
    EXPECT_TRUE(Contains(played.err, "; level 1, score 2, state StatePlaying")) << played.err;
}

}  // namespace
