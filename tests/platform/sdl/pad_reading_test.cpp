#include "platform/sdl/pad_reading.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sdl;

struct AxisCase {
    int16_t stick;
    bool low;
    bool high;
    int16_t reading;
};

class AxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisTest, StickAndDpadGiveTheBiosRange) {
    const AxisCase& c = GetParam();
    EXPECT_EQ(AxisReading(c.stick, c.low, c.high), c.reading)
        << "stick " << c.stick << " low " << c.low << " high " << c.high;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, AxisTest,
    ::testing::Values(AxisCase{0, false, false, 200},              // at rest: exactly the centre
                      AxisCase{StickDeadZone, false, false, 200},  // the dead zone's edge
                      AxisCase{-StickDeadZone, false, false, 200},
                      AxisCase{32767, false, false, 399},  // pushed to the end
                      AxisCase{-32768, false, false, 1}, AxisCase{-32767, false, false, 1},
                      AxisCase{20384, false, false, 299},  // half way beyond the dead zone
                      AxisCase{0, true, false, 1},         // the d-pad pushes to the end
                      AxisCase{0, false, true, 399},
                      AxisCase{-32768, false, true, 399},  // and wins over the stick
                      AxisCase{32767, true, true, 399}));  // both ways: the stick counts

// The button bits as the game works them out: switches shifted down, inverted, and 16 and 32
// for joystick 2 readings below 10.
int ButtonBits(const platform::JoystickReading& r) {
    int bits = (r.switches >> 4) ^ 15;
    bits |= r.axes[2] < 10 ? 16 : 0;
    bits |= r.axes[3] < 10 ? 32 : 0;
    return bits;
}

TEST(PadReading, WithoutControllersJoystickOneReadsZeroAndJoystickTwoRests) {
    platform::JoystickReading r = ReadingOf(PadState{}, PadState{});
    EXPECT_EQ(r.axes[0], 0);
    EXPECT_EQ(r.axes[1], 0);
    EXPECT_EQ(r.axes[2], AxisCentre);
    EXPECT_EQ(r.axes[3], AxisCentre);
    EXPECT_EQ(ButtonBits(r), 0);
}

// Both axes at 0 is what joystick 1 reads when no stick answers; an attached one pushed up and
// left, by its stick or its d-pad, is still there.
TEST(PadReading, AnAttachedStickNeverReadsAsNoStick) {
    const PadState pushed[] = {
        {.attached = true, .stickX = -32768, .stickY = -32768},
        {.attached = true, .up = true, .left = true},
    };
    for (const PadState& first : pushed) {
        platform::JoystickReading r = ReadingOf(first, PadState{});
        EXPECT_EQ(r.axes[0], 1);
        EXPECT_EQ(r.axes[1], 1);
    }
}

TEST(PadReading, JoystickOnesButtonsGiveExactlyOneAndTwo) {
    PadState first{.attached = true, .button1 = true};
    EXPECT_EQ(ButtonBits(ReadingOf(first, PadState{})), 1);
    first = PadState{.attached = true, .button2 = true};
    EXPECT_EQ(ButtonBits(ReadingOf(first, PadState{})), 2);
    first = PadState{.attached = true, .button1 = true, .button2 = true};
    EXPECT_EQ(ButtonBits(ReadingOf(first, PadState{})), 3);
}

TEST(PadReading, TheSecondControllerIsJoystickTwo) {
    PadState first{.attached = true};
    PadState second{.attached = true, .left = true, .button2 = true};
    platform::JoystickReading r = ReadingOf(first, second);
    EXPECT_EQ(r.axes[0], AxisCentre);
    EXPECT_EQ(r.axes[1], AxisCentre);
    EXPECT_EQ(r.axes[2], 1);
    EXPECT_EQ(r.axes[3], AxisCentre);
    EXPECT_EQ(ButtonBits(r), 8 | 16);  // its button 2, and its x reading below 10
}

}  // namespace
