/*
 * Checks the title screen's helpers: line entry that takes one waiting key per step, which
 * characters entry accepts, and how a typed password picks a level. The password tests write their
 * own level file into a temporary directory and open it before each test. The level title and game
 * summary strings are checked too.
 */
#include "game/title.h"

#include <cstring>

#include "game/cave_model.h"
#include "game/level_file.h"
#include "game/main_loop.h"
#include "game/play_variables.h"
#include "game/reset.h"
#include "input/keyboard.h"
#include "machine_fixture.h"
#include "platform/keyboard.h"
#include "temp_dir.h"

namespace {

using namespace game;

struct Key {
    uint8_t character;
    uint8_t scan;
};

// While entry runs, position is one more than the text's length: 0 before the first step, 1 for
// empty text. EntryEnded marks an entry closed by enter or esc.
struct LineStepCase {
    const char* name;
    std::string text;
    int16_t position;
    std::vector<Key> keys;  // waiting before the step
    std::string textAfter;
    int16_t positionAfter;
    int keysLeft;
};

class ReadLineStepTest : public MachineTest {};

TEST_F(ReadLineStepTest, TakesAtMostOneKeyAndNeverWaits) {
    const std::string eighty(80, 'A');
    // An extended key comes as a 0 followed by its scan code. One step takes both bytes, so a
    // letter behind it is still waiting. At position 81 the eighty-character text takes no more.
    const LineStepCase cases[] = {
        {"the first step, no key", "", 0, {}, "", 1, 0},
        {"a letter, upper-cased", "", 1, {{'a', 30}}, "A", 2, 0},
        {"a digit", "A", 2, {{'7', 8}}, "A7", 3, 0},
        {"a key typed quickly after waits for the next step",
         "",
         1,
         {{'a', 30}, {'b', 48}},
         "A",
         2,
         1},
        {"enter typed quickly after waits too", "AB", 3, {{'c', 46}, {13, 28}}, "ABC", 4, 1},
        {"an extended key is dropped whole", "", 1, {{0, 72}}, "", 1, 0},
        {"and only itself", "", 1, {{0, 72}, {'a', 30}}, "", 1, 1},
        {"a character it does not take", "X", 2, {{',', 51}}, "X", 2, 0},
        {"backspace removes the last character", "AB", 3, {{8, 14}}, "A", 2, 0},
        {"backspace on nothing", "", 1, {{8, 14}}, "", 0, 0},
        {"enter ends entry", "AB", 3, {{13, 28}}, "AB", EntryEnded, 0},
        {"esc ends entry and empties the text", "AB", 3, {{27, 1}}, "", EntryEnded, 0},
        {"an ended entry takes no key", "X", EntryEnded, {{'a', 30}}, "X", EntryEnded, 1},
        {"eighty characters at most", eighty, 81, {{'b', 48}}, eighty, 81, 0},
    };
    for (const LineStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Flushes first so that keys a case leaves behind do not reach the next one.
        input::FlushKeys();
        for (const Key& key : c.keys) {
            platform::keyboard::Press(key.character, key.scan);
        }
        support::Text text = c.text;
        int16_t position = c.position;
        ReadLineStep(text, position);
        EXPECT_EQ(text, c.textAfter);
        EXPECT_EQ(position, c.positionAfter);
        EXPECT_EQ(platform::keyboard::WaitingCount(), c.keysLeft);
    }
}

// Lower-case letters fail this check, yet ReadLineStep still takes a typed 'a', as 'A'.
TEST(InputCharacters, AreLettersDigitsAndAFewMarks) {
    const std::string taken = "AZ09 !()*-./:?\\_";
    for (char c : taken) {
        EXPECT_TRUE(IsInputCharacter(static_cast<uint8_t>(c))) << c;
    }
    const std::string dropped = std::string("az,;'\"+=@#<>[]{}|~`$%^&") + '\0' + '\x9C' + '\x7F';
    for (char c : dropped) {
        EXPECT_FALSE(IsInputCharacter(static_cast<uint8_t>(c))) << int(static_cast<uint8_t>(c));
    }
}

class PasswordMatchTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        dir_.Enter();
        std::string bytes;
        // Six records at indices 0 to 5. "AB" and the empty password each appear twice, and "ab"
        // differs from "AB" only in case. Each start is set to (1, 1).
        for (const char* password : {"AB", "", "CD", "AB", "", "ab"}) {
            LevelRecord record;
            record.StartX = 1;
            record.StartY = 1;
            record.Password[0] = static_cast<uint8_t>(std::strlen(password));
            std::memcpy(record.Password + 1, password, std::strlen(password));
            std::string encoded(LevelRecordSize, '\0');
            EncodeRecord(record, reinterpret_cast<uint8_t*>(encoded.data()));
            bytes += encoded;
        }
        dir_.Write("rombix3.DAT", bytes);
        ASSERT_TRUE(OpenLevelFile());
    }
    void TearDown() override { ResetGame(); }
    TempDir dir_;
};

// "AB" matches records 0 and 3 and gives 3, and the empty password gives 4. A prefix, a longer
// text or an unknown password gives 0. Case counts: "ab" finds only record 5.
TEST_F(PasswordMatchTest, TheLastRecordWithExactlyThatPasswordWins) {
    const struct {
        const char* typed;
        int level;
    } cases[] = {
        {"AB", 3}, {"CD", 2}, {"", 4}, {"ZZ", 0}, {"A", 0}, {"ABC", 0}, {"ab", 5},
    };
    for (const auto& c : cases) {
        // Starting from 9 shows that MatchPassword sets the index itself, 0 included, rather than
        // leaving it when nothing matches.
        Play().LevelIndex = 9;
        MatchPassword(c.typed);
        EXPECT_EQ(Play().LevelIndex, c.level) << '"' << c.typed << '"';
    }
}

TEST(LevelTitle, NamesThePasswordOrTheLevelNumber) {
    // The index counts from 0 but is shown from 1; an empty password gives the level number
    // instead.
    EXPECT_EQ(LevelTitleFor(0, "DIGIN"), " 1 - 'DIGIN'   ");
    EXPECT_EQ(LevelTitleFor(9, ""), " Level - 10   ");
}

TEST(GameSummary, GivesTheLevelFromOneTheScoreAndTheState) {
    ResetPlayVariables();
    Play().LevelIndex = 2;
    Play().Score = 120;
    Play().PlayState = StateOutOfTime;
    EXPECT_EQ(GameSummary(), "level 3, score 120, state StateOutOfTime");
    ResetPlayVariables();
}

}  // namespace
