#include "platform/headless/headless.h"

#include <png.h>

#include <cstdio>
#include <utility>

#include "machine_fixture.h"
#include "platform/clock.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/vga.h"
#include "temp_dir.h"

namespace {

using namespace platform;

class HeadlessTest : public MachineTest {
protected:
    void Run(const std::string& text) {
        headless::Options options;
        std::string error;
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
    EXPECT_EQ(t.hundredths, 51);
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
    EXPECT_EQ(keyboard::ReadKey(), 72);
}

TEST_F(HeadlessTest, TypingPressesAKeyEveryFiveHundredths) {
    Run("type AB C\nkey z\n");
    EXPECT_EQ(keyboard::WaitingCount(), 1);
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

TEST_F(HeadlessTest, AShotIsAnIndexedPngWithTheWidenedPalette) {
    TempDir dir;
    vga::SetMode(0x13);
    const uint8_t entry[6] = {63, 0, 1, 16, 32, 62};
    vga::SetDacBlock(7, 2, entry);
    vga::DisplayMemory()[320 * 199 + 319] = 8;
    Run("shot " + (dir / "s.png") + "\n");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "s.png").c_str()));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    EXPECT_EQ(image.colormap_entries, 256u);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    std::vector<uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, colours.data()));
    EXPECT_EQ(pixels[320 * 199 + 319], 8);
    const uint8_t expected[6] = {255, 0, 4, 65, 130, 251};  // (v << 2) | (v >> 4)
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(colours[7 * 3 + i], expected[i]) << i;
    }
}

// The pixel shape a PNG file states in its pHYs chunk, as pixels a unit across and down; 0, 0
// when it states none.
std::pair<uint32_t, uint32_t> PixelsPerUnit(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return {0, 0};
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_uint_32 across = 0, down = 0;
    int unit = 0;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_get_pHYs(png, info, &across, &down, &unit);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return {across, down};
}

TEST_F(HeadlessTest, AShotStatesItsPixelsAsTallAsTheScreenShowsThem) {
    TempDir dir;
    vga::SetMode(0x13);
    struct Case {
        bool squarePixels;
        std::pair<uint32_t, uint32_t> perUnit;
    };
    for (Case c : {Case{false, {6, 5}}, Case{true, {6, 6}}}) {
        std::string error;
        ASSERT_TRUE(headless::WriteShot(dir / "s.png", error, c.squarePixels)) << error;
        EXPECT_EQ(PixelsPerUnit(dir / "s.png"), c.perUnit) << c.squarePixels;
    }
}

}  // namespace
