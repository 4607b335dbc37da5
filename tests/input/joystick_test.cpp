#include "input/joystick.h"

#include <string>

#include "machine_fixture.h"
#include "platform/console.h"

namespace {

using namespace platform;

class InputJoystickTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        input::ResetJoystick();
    }

    // From now on the joystick reads as given: axes of joystick 1 and 2, buttons 1, 2
    // (joystick 1) and 4, 8 (joystick 2) pressed.
    void Joy(int x, int y, int buttons = 0, int x2 = 255, int y2 = 255) {
        headless::Options options;
        std::string line = "joy " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(buttons) + " " + std::to_string(x2) + " " +
                           std::to_string(y2);
        std::string error;
        ASSERT_TRUE(headless::ParseScript(line + "\nwait 100000\n", "s", options.script, error))
            << error;
        options.scripted = true;
        headless::Install(std::move(options));
        headless::Start();
    }
};

TEST_F(InputJoystickTest, CalibrationTakesTheCentreAndReportsTheOutcome) {
    struct Case {
        int x;
        int y;
        bool present;
        const char* status;
    };
    const Case cases[] = {
        {0, 0, false, "JOYSTICK STATUS: Failed to initialise joystick 1"},
        {0, 57, true, "JOYSTICK STATUS: Joystick 1 calibrated"},
        {83, 0, true, "JOYSTICK STATUS: Joystick 1 calibrated"},
        {120, 95, true, "JOYSTICK STATUS: Joystick 1 calibrated"},
        {-4, 0, true, "JOYSTICK STATUS: Joystick 1 calibrated"},
    };
    for (const Case& c : cases) {
        console::TextMode();
        Joy(c.x, c.y);
        uint32_t before = headless::VirtualClock();
        EXPECT_EQ(input::CalibrateJoystick(), c.present) << c.x << "," << c.y;
        EXPECT_EQ(input::JoystickPresent(), c.present) << c.x << "," << c.y;
        EXPECT_EQ(input::JoyCentreX(), c.x);
        EXPECT_EQ(input::JoyCentreY(), c.y);
        EXPECT_EQ(console::RowText(1), c.status);
        EXPECT_EQ(console::RowText(2), "");
        EXPECT_EQ(headless::VirtualClock() - before, 50u);  // the status line's pause
    }
}

TEST_F(InputJoystickTest, AFailedCalibrationClearsAnEarlierSuccess) {
    Joy(100, 100);
    EXPECT_TRUE(input::CalibrateJoystick());
    Joy(0, 0);
    EXPECT_FALSE(input::CalibrateJoystick());
    EXPECT_FALSE(input::JoystickPresent());
}

// A stick that stops answering (a controller unplugged: joystick 1 reads 0 on both axes) gives
// no direction and is no longer present, whichever reading saw it go, until a calibration
// finds a stick again; one that answers again in between is not taken back.
TEST_F(InputJoystickTest, AStickThatStopsAnsweringCountsForNothingUntilCalibrated) {
    struct Case {
        const char* name;
        uint16_t (*read)();
    };
    const Case cases[] = {
        {"seen by the directions", input::ReadJoystickDirections},
        {"seen by the buttons", input::ReadJoystickButtons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Joy(200, 200);
        ASSERT_TRUE(input::CalibrateJoystick());
        Joy(0, 0, 0, 200, 200);
        c.read();
        EXPECT_FALSE(input::JoystickPresent());
        EXPECT_EQ(input::ReadJoystickDirections(), 0);
        Joy(260, 200, 1);  // back, pushed right, button 1 pressed
        EXPECT_FALSE(input::JoystickPresent());
        EXPECT_EQ(input::ReadJoystickButtons(), input::JoyButton1);
        EXPECT_FALSE(input::JoystickPresent());
        Joy(200, 200);
        EXPECT_TRUE(input::CalibrateJoystick());
        Joy(260, 200);
        EXPECT_EQ(input::ReadJoystickDirections(), input::JoyRight);
    }
}

TEST_F(InputJoystickTest, DirectionsNeedMoreThanTenUnitsFromTheCentre) {
    struct Case {
        int centreX;
        int centreY;
        int x;
        int y;
        uint16_t directions;
    };
    const Case cases[] = {
        {100, 100, 100, 100, 0},
        {100, 100, 110, 90, 0},  // exactly 10 off is still the centre
        {100, 100, 90, 110, 0},
        {100, 100, 111, 100, 8},
        {100, 100, 89, 100, 4},
        {100, 100, 100, 89, 1},
        {100, 100, 100, 111, 2},
        {100, 100, 89, 89, 5},  // diagonals give two bits
        {100, 100, 89, 111, 6},
        {100, 100, 111, 89, 9},
        {100, 100, 111, 111, 10},
        {5, 5, -6, 5, 4},  // signed: a negative reading is below the centre
        {5, 5, 5, -6, 1},
        {0, 60, -11, 60, 4},  // one axis at 0 is still a stick
        {0, 60, 11, 71, 10},
        {-32768, 32767, -32768, 32767, 0},  // no overflow at the ends of the range
    };
    for (const Case& c : cases) {
        Joy(c.centreX, c.centreY);
        input::CalibrateJoystick();
        Joy(c.x, c.y);
        EXPECT_EQ(input::ReadJoystickDirections(), c.directions)
            << "centre " << c.centreX << "," << c.centreY << " at " << c.x << "," << c.y;
    }
}

TEST_F(InputJoystickTest, AStickHeldOffCentreBecomesTheNewCentre) {
    Joy(100, 100);
    input::CalibrateJoystick();
    Joy(130, 100);
    EXPECT_EQ(input::ReadJoystickDirections(), input::JoyRight);
    input::CalibrateJoystick();
    EXPECT_EQ(input::ReadJoystickDirections(), 0);
    Joy(140, 100);
    EXPECT_EQ(input::ReadJoystickDirections(), 0);
    Joy(141, 100);
    EXPECT_EQ(input::ReadJoystickDirections(), input::JoyRight);
    Joy(119, 100);
    EXPECT_EQ(input::ReadJoystickDirections(), input::JoyLeft);
}

TEST_F(InputJoystickTest, ButtonsAndJoystickTwoReadingsBelowTen) {
    struct Case {
        int buttons;  // pressed: 1, 2 joystick 1; 4, 8 joystick 2
        int x2;
        int y2;
        uint16_t expected;
    };
    const Case cases[] = {
        {0, 255, 255, 0},   {1, 255, 255, 1},
        {2, 255, 255, 2},   {3, 255, 255, 3},  // both buttons: neither 1 nor 2
        {4, 255, 255, 4},   {8, 255, 255, 8},
        {15, 255, 255, 15}, {0, 10, 10, 0},  // 10 is not below 10
        {1, 9, 255, 17},    {2, 255, 9, 34},
        {0, 0, 0, 48},      {1, -1, 100, 17},  // signed
    };
    for (const Case& c : cases) {
        Joy(100, 100, c.buttons, c.x2, c.y2);
        EXPECT_EQ(input::ReadJoystickButtons(), c.expected)
            << c.buttons << " with " << c.x2 << "," << c.y2;
    }
}

}  // namespace
