/*
 * Tests the headless backend driven by a script. Run parses the script, installs it and starts the
 * machine. Each test then checks that clock reads, pauses, and keyboard and joystick calls see the
 * script's lines at the virtual times the lines name. Run appends a long wait so the script never
 * runs out during a test.
 */
#include "platform/headless/headless.h"

#include <utility>

#include "machine_fixture.h"
#include "platform/capture/capture.h"
#include "platform/clock.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/vga.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

using namespace platform;

class HeadlessTest : public MachineTest {
protected:
    void Run(const std::string& text) {
        headless::Options options;
        std::string error;
        // A script that ran out would end the process, so the wait of 100000 hundredths keeps it
        // running past every check.
        ASSERT_TRUE(headless::ParseScript(text + "wait 100000\n", "s", options.script, error));
        options.scripted = true;
        headless::Install(std::move(options));
        headless::Start();
    }
};

TEST_F(HeadlessTest, TheClockAdvancesAtEveryReadAndPause) {
    Run("");
    clock::TimeOfDay t = clock::GetTime();
    EXPECT_EQ(t.hundredths, 0);
    clock::Delay(500);
    t = clock::GetTime();
    // The first read returns 0 and moves the clock to 1, the 500 ms pause adds 50, and this read
    // shows 51.
    EXPECT_EQ(t.hundredths, 51);
    // After the read at 51 the clock stands at 52, and adding 5947 brings it to 5999. This read
    // therefore still shows minute 0, and the next one, at 6000 hundredths, shows minute 1.
    headless::AdvanceClock(6000 - 53);
    t = clock::GetTime();
    EXPECT_EQ(t.minutes, 0);
    t = clock::GetTime();
    EXPECT_EQ(t.minutes, 1);
    EXPECT_EQ(t.seconds, 0);
}

TEST_F(HeadlessTest, KeysArriveWhenTheirLineIsReached) {
    Run("key a\nwait 10\nkey up\n");
    EXPECT_EQ(keyboard::WaitingCount(), 1);
    EXPECT_EQ(keyboard::ReadKey(), 'a');
    EXPECT_EQ(keyboard::ReadKey(), 0);  // waits: the clock runs to 10
    EXPECT_EQ(headless::VirtualClock(), 10u);
    // The up key is extended: the read at time 10 gave 0, and this one gives its code 72.
    EXPECT_EQ(keyboard::ReadKey(), 72);
}

TEST_F(HeadlessTest, TypingPressesAKeyEveryFiveHundredths) {
    Run("type AB C\nkey z\n");
    EXPECT_EQ(keyboard::WaitingCount(), 1);
    // The typed keys fall at 0, 5, 10 and 15 hundredths, so five hundredths add B.
    headless::AdvanceClock(5);
    EXPECT_EQ(keyboard::WaitingCount(), 2);
    headless::AdvanceClock(10);
    EXPECT_EQ(keyboard::WaitingCount(), 5);  // A, B, blank, C, then z at once
    std::string typed;
    while (keyboard::WaitingCount() > 0) {
        typed.push_back(static_cast<char>(keyboard::ReadKey()));
    }
    EXPECT_EQ(typed, "AB Cz");
}

TEST_F(HeadlessTest, JoystickReadingsFollowTheJoyLines) {
    Run("wait 5\njoy 100 -20 1\nwait 5\njoy 1 2 12 3 4\n");
    // With no button down all four switch bits read high. The third joy field is a button mask: 1
    // lowers bit 4 (0xE0), and 12 lowers bits 6 and 7 (0x30). Axes a line leaves out read 255.
    EXPECT_EQ(joystick::ReadSwitches(), 0xF0);
    EXPECT_EQ(joystick::ReadAxes().ax, 0);
    headless::AdvanceClock(5);
    EXPECT_EQ(joystick::ReadSwitches(), 0xE0);
    joystick::Axes axes = joystick::ReadAxes();
    EXPECT_EQ(axes.ax, 100);
    EXPECT_EQ(axes.bx, -20);
    EXPECT_EQ(axes.cx, 255);
    EXPECT_EQ(axes.dx, 255);
    headless::AdvanceClock(5);
    EXPECT_EQ(joystick::ReadSwitches(), 0x30);
    EXPECT_EQ(joystick::ReadAxes().dx, 4);
}

// A shot line writes the display as the capture module does, at the line's time.
TEST_F(HeadlessTest, AShotLineWritesTheDisplay) {
    TempDir dir;
    vga::SetMode(0x13);
    vga::DisplayMemory()[320 * 199 + 319] = 8;
    // Nothing changes the display between the shot line and the direct WriteShot, so both files
    // must come out byte for byte the same.
    Run("shot " + (dir / "line.png") + "\n");
    std::string error;
    ASSERT_TRUE(capture::WriteShot(dir / "direct.png", error)) << error;
    EXPECT_FALSE(ReadWholeFile(dir / "line.png").empty());
    EXPECT_EQ(ReadWholeFile(dir / "line.png"), ReadWholeFile(dir / "direct.png"));
}

}  // namespace
