/*
 * Checks the keyboard layer over the platform key buffer and the headless clock. It covers reading
 * keys with and without taking them, flushing, storing the repeat setting, and deriving ticks and
 * clock changes from the time of day. Every test starts from ResetKeyboard. HeldClockTest replaces
 * the backend's clock read with a value the test sets, so that several reads can see one
 * hundredth.
 */
#include "input/keyboard.h"

#include <vector>

#include "machine_fixture.h"
#include "platform/keyboard.h"

namespace {

using namespace platform;

class InputKeyboardTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        input::ResetKeyboard();
    }
};

// The time of day held still, so that several reads can see the same hundredth.
class HeldClockTest : public InputKeyboardTest {
protected:
    void SetUp() override {
        InputKeyboardTest::SetUp();
        // held is static and outlives each test, so it is set back to 0 before the backend reads
        // it.
        held = 0;
        Backend backend = CurrentBackend();
        // The lambda captures nothing; it reaches held only because held is a static member.
        backend.ReadClock = [] { return held; };
        InstallBackend(backend);
    }
    static inline uint32_t held = 0;  // hundredths since midnight
};

TEST_F(InputKeyboardTest, ReadKeyCodeGivesTheCharacterOrTheSecondCodeOfAnExtendedKey) {
    struct Key {
        uint8_t character;
        uint8_t scan;
    };
    struct Case {
        const char* name;
        std::vector<Key> pressed;
        std::vector<uint8_t> codes;  // successive ReadKeyCode results
    };
    // An extended key is pressed as character 0 with its scan code. ReadKeyCode gives that scan
    // code in one call, so three arrows read as 72, 80, 75. It gives 0 once the buffer is empty.
    const Case cases[] = {
        {"none", {}, {0, 0}},
        {"letter", {{'a', 30}}, {'a', 0}},
        {"esc", {{27, 1}}, {input::KeyEsc, 0}},
        {"right arrow", {{0, 77}}, {input::KeyRight, 0}},
        {"arrows in turn", {{0, 72}, {0, 80}, {0, 75}}, {72, 80, 75, 0}},
        {"letter then arrow", {{'P', 25}, {0, 72}}, {'P', 72, 0}},
    };
    for (const Case& c : cases) {
        keyboard::Flush();
        for (const Key& key : c.pressed) {
            keyboard::Press(key.character, key.scan);
        }
        for (size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(input::ReadKeyCode(), c.codes[i]) << c.name << ", read " << i;
        }
    }
}

TEST_F(InputKeyboardTest, ReadKeyCodeWithNoKeyReturnsAtOnce) {
    uint32_t before = headless::VirtualClock();
    EXPECT_EQ(input::ReadKeyCode(), 0);
    EXPECT_EQ(headless::VirtualClock(), before + 1);  // one key test, no wait
}

// KeyWaiting leaves the key in the buffer, so it stays true. ReadKey first gives the 0 of the
// extended key, then scan code 80.
TEST_F(InputKeyboardTest, KeyWaitingLeavesTheKeyAndReadKeyGivesZeroThenTheSecondCode) {
    keyboard::Press(0, 80);
    EXPECT_TRUE(input::KeyWaiting());
    EXPECT_TRUE(input::KeyWaiting());
    EXPECT_EQ(input::ReadKey(), 0);
    EXPECT_EQ(input::ReadKey(), input::KeyDown);
    EXPECT_FALSE(input::KeyWaiting());
}

TEST_F(InputKeyboardTest, FlushKeysThrowsAwayEveryWaitingKey) {
    // Fills the buffer to its size, so the flush is checked on a full buffer.
    for (int i = 0; i < keyboard::BufferSize; ++i) {
        keyboard::Press(0, 77);
    }
    input::FlushKeys();
    EXPECT_FALSE(input::KeyWaiting());
    EXPECT_EQ(input::ReadKeyCode(), 0);
    keyboard::Press('y', 21);  // the buffer takes keys again
    EXPECT_EQ(input::ReadKeyCode(), 'y');
}

TEST_F(InputKeyboardTest, SetKeyRepeatStoresTheTypematicSetting) {
    struct Case {
        uint8_t rate;
        uint8_t delay;
    };
    const Case cases[] = {{0, 0}, {31, 3}, {12, 1}};
    for (const Case& c : cases) {
        input::SetKeyRepeat(c.rate, c.delay);
        keyboard::Typematic typematic = keyboard::CurrentTypematic();
        EXPECT_EQ(typematic.rate, c.rate);
        EXPECT_EQ(typematic.delay, c.delay);
    }
}

TEST_F(HeldClockTest, ClockAdvancedFollowsTheChangesOfTheClockValue) {
    struct Read {
        uint32_t clock;  // hundredths since midnight
        bool advanced;
        uint16_t lastClock;  // afterwards
    };
    struct Case {
        const char* name;
        uint16_t step;
        std::vector<Read> reads;
    };
    constexpr uint32_t Minute = 6000;
    constexpr uint32_t Hour = 60 * Minute;
    // Only seconds and hundredths are read, so the value stays within 0-5999. Minute + 7 after 7
    // is no change, while 5999 to 0 is one. After ResetKeyboard the last value is 0, so a first
    // read of 0 is false. With step 10, 19 after 10 is no change and 20 is one. LastClock keeps
    // the raw value, 5995, not a rounded one.
    const Case cases[] = {
        {"step 1: true once per hundredth",
         1,
         {{0, false, 0},
          {1, true, 1},
          {1, false, 1},
          {1, false, 1},
          {2, true, 2},
          {5, true, 5},
          {5, false, 5}}},
        {"step 1: the minute wrap is a change",
         1,
         {{5998, true, 5998},
          {5999, true, 5999},
          {Minute, true, 0},
          {Minute, false, 0},
          {Minute + 1, true, 1}}},
        {"step 1: only seconds and hundredths are read",
         1,
         {{7, true, 7}, {Minute + 7, false, 7}, {Hour + 7, false, 7}, {Hour + 8, true, 8}}},
        {"step 10: tenths",
         10,
         {{9, false, 0},
          {10, true, 10},
          {19, false, 10},
          {20, true, 20},
          {5995, true, 5995},
          {5999, false, 5995},
          {Minute + 3, true, 3}}},
    };
    for (const Case& c : cases) {
        input::ResetKeyboard();
        for (const Read& read : c.reads) {
            held = read.clock;
            EXPECT_EQ(input::ClockAdvanced(c.step), read.advanced) << c.name << " at " << held;
            EXPECT_EQ(input::LastClock(), read.lastClock) << c.name << " at " << held;
        }
    }
}

TEST_F(InputKeyboardTest, ClockAdvancedBetweenKeyTestsSeesEveryHundredthOfTheVirtualClock) {
    // The quit question's wait: each key test and each clock read moves the clock on.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(input::KeyWaiting());
        EXPECT_TRUE(input::ClockAdvanced(1)) << i;
    }
}

TEST_F(InputKeyboardTest, TheTickIsTheTenthOfASecondWithinTheMinute) {
    struct Case {
        uint32_t clock;  // hundredths since midnight
        uint16_t tick;
    };
    // The tick is the value within the minute divided by 10. For example, 6015 leaves 15, giving
    // 1, and 360000 + 12000 + 4321 leaves 4321, giving 432.
    const Case cases[] = {
        {0, 0},      {9, 0},      {10, 1},
        {1234, 123}, {5999, 599}, {6000, 0},
        {6009, 0},   {6015, 1},   {360000 + 2 * 6000 + 4321, 432},
    };
    for (const Case& c : cases) {
        headless::Install(headless::Options{});
        headless::AdvanceClock(c.clock);
        EXPECT_EQ(input::ReadCurrentTick(), c.tick) << c.clock;
    }
}

}  // namespace
