/*
 * Tests the keyboard buffer through Press, ReadKey, KeyPressed, Flush and WaitingCount, the
 * virtual clock cost of a key test, and how typematic rate and delay codes convert to
 * milliseconds.
 */
#include "platform/keyboard.h"

#include "machine_fixture.h"

namespace {

using namespace platform;
using KeyboardTest = MachineTest;

TEST_F(KeyboardTest, TheBufferHoldsFifteenKeysAndLosesTheSixteenth) {
    for (int i = 0; i < keyboard::BufferSize; ++i) {
        EXPECT_TRUE(keyboard::Press(static_cast<uint8_t>('a' + i), 0));
    }
    // A full buffer makes Press return false, and the key is lost: the reads below give only the
    // fifteen keys that fit.
    EXPECT_FALSE(keyboard::Press('z', 0));
    for (int i = 0; i < keyboard::BufferSize; ++i) {
        EXPECT_EQ(keyboard::ReadKey(), 'a' + i);
    }
    EXPECT_FALSE(keyboard::KeyPressed());
}

TEST_F(KeyboardTest, AnExtendedKeyReadsAsZeroThenItsCode) {
    // Press takes a character and a scan code. A character of 0 marks an extended key whose scan
    // code comes on the next ReadKey, while 'P' reads as itself alone.
    keyboard::Press(0, 77);
    keyboard::Press('P', 25);
    EXPECT_EQ(keyboard::ReadKey(), 0);
    EXPECT_TRUE(keyboard::KeyPressed());
    EXPECT_EQ(keyboard::ReadKey(), 77);
    EXPECT_EQ(keyboard::ReadKey(), 'P');
}

TEST_F(KeyboardTest, FlushEmptiesTheBuffer) {
    keyboard::Press('a', 0);
    keyboard::Press('b', 0);
    keyboard::Flush();
    EXPECT_FALSE(keyboard::KeyPressed());
    EXPECT_EQ(keyboard::WaitingCount(), 0);
    EXPECT_TRUE(keyboard::Press('c', 0));
    EXPECT_EQ(keyboard::ReadKey(), 'c');
}

TEST_F(KeyboardTest, AKeyTestAdvancesTheVirtualClockByOneHundredth) {
    uint32_t before = headless::VirtualClock();
    keyboard::KeyPressed();
    keyboard::KeyPressed();
    EXPECT_EQ(headless::VirtualClock(), before + 2);
}

TEST(Typematic, RateAndDelayInTheKeyboardBiosCoding) {
    // Rate code 0 is 30 repeats a second, about 33 ms apart, and code 31 is 2 a second. Delay
    // codes step by 250 ms, so 0 gives 250 and 3 gives 1000.
    EXPECT_EQ(keyboard::RepeatIntervalMillis(0), 33u);    // 30 a second
    EXPECT_EQ(keyboard::RepeatIntervalMillis(31), 500u);  // 2 a second
    EXPECT_EQ(keyboard::RepeatDelayMillis(0), 250u);
    EXPECT_EQ(keyboard::RepeatDelayMillis(3), 1000u);
}

}  // namespace
