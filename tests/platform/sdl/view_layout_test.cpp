/*
 * Tests window layout. FitView centres the largest 4:3 picture, or 16:10 with square pixels,
 * inside a window and leaves bars. StartWindowSize chooses the first window size. Prescale gives
 * the smallest whole factor that reaches a target size. PlaceView uses separate whole factors
 * across and down for integer scaling, and matches FitView's position and size for the other
 * modes.
 */
#include "platform/sdl/view_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sdl;

struct FitCase {
    int width;
    int height;
    bool square;
    ViewRect view;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, ThePictureKeepsItsShapeCentredWithBars) {
    const FitCase& c = GetParam();
    // The third argument selects square pixels, which makes the picture 16:10 instead of 4:3.
    ViewRect v = FitView(c.width, c.height, c.square);
    EXPECT_EQ(v.x, c.view.x) << c.width << "x" << c.height;
    EXPECT_EQ(v.y, c.view.y) << c.width << "x" << c.height;
    EXPECT_EQ(v.w, c.view.w) << c.width << "x" << c.height;
    EXPECT_EQ(v.h, c.view.h) << c.width << "x" << c.height;
}

// For 960x800 the width limits: 960 * 3 / 4 = 720, leaving (800 - 720) / 2 = 40 above and below.
// For 1920x1080 the height limits: 1080 * 4 / 3 = 1440, leaving (1920 - 1440) / 2 = 240 each side.
// With square pixels, 1080 * 16 / 10 = 1728 leaves 96 each side.
INSTANTIATE_TEST_SUITE_P(
    Windows, FitTest,
    ::testing::Values(FitCase{960, 720, false, {0, 0, 960, 720}},     // 4:3 exactly
                      FitCase{1000, 600, false, {100, 0, 800, 600}},  // wider: bars left, right
                      FitCase{960, 800, false, {0, 40, 960, 720}},    // taller: bars above, below
                      FitCase{1920, 1080, false, {240, 0, 1440, 1080}},
                      FitCase{640, 400, true, {0, 0, 640, 400}},  // square pixels: 16:10
                      FitCase{1920, 1080, true, {96, 0, 1728, 1080}},
                      FitCase{1, 1, false, {0, 0, 1, 1}}));

struct StartCase {
    int desktopWidth;
    int desktopHeight;
    bool square;
    int width;
    int height;
};

class StartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTest, TheFirstWindowIsAWholeMultipleThatFits) {
    const StartCase& c = GetParam();
    ViewRect size = StartWindowSize(c.desktopWidth, c.desktopHeight, c.square);
    EXPECT_EQ(size.w, c.width) << c.desktopWidth << "x" << c.desktopHeight;
    EXPECT_EQ(size.h, c.height) << c.desktopWidth << "x" << c.desktopHeight;
}

// Every expected size is a multiple of 320x240, or of 320x200 with square pixels. A 320x200
// desktop still gets 320x240, so the start size never drops below one multiple.
INSTANTIATE_TEST_SUITE_P(Desktops, StartTest,
                         ::testing::Values(StartCase{1280, 1024, false, 960, 720},
                                           StartCase{1920, 1080, false, 960, 720},
                                           StartCase{2560, 1440, false, 1280, 960},
                                           StartCase{1024, 768, false, 640, 480},
                                           StartCase{320, 200, false, 320, 240},  // never less
                                           StartCase{1920, 1080, true, 1280, 800}));

TEST(Prescale, TheSmallestWholeScaleThatReachesTheTarget) {
    // 960 / 320 is exactly 3. For 961, 3 * 320 falls one short, so 4. 720 / 200 is 3.6, so 4. A
    // target at or below the source size gives 1.
    EXPECT_EQ(Prescale(960, 320), 3);
    EXPECT_EQ(Prescale(961, 320), 4);
    EXPECT_EQ(Prescale(720, 200), 4);
    EXPECT_EQ(Prescale(320, 320), 1);
    EXPECT_EQ(Prescale(100, 320), 1);
}

// Whole multiples only: each display pixel a whole number of window pixels each way, the largest
// that fits, centred with borders.
struct IntegerCase {
    int width;
    int height;
    bool square;
    ViewRect view;
};

class IntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTest, EachPixelIsAWholeNumberOfWindowPixels) {
    const IntegerCase& c = GetParam();
    // Integer scaling may use different factors across and down, chosen to come nearest to the
    // picture's shape within the window.
    ViewRect v = PlaceView(c.width, c.height, c.square, platform::settings::Scaling::Integer);
    EXPECT_EQ(v.x, c.view.x) << c.width << "x" << c.height;
    EXPECT_EQ(v.y, c.view.y) << c.width << "x" << c.height;
    EXPECT_EQ(v.w, c.view.w) << c.width << "x" << c.height;
    EXPECT_EQ(v.h, c.view.h) << c.width << "x" << c.height;
}

// The 1600x1200 case shows a 320 by 200 display. For 1920x1080, 4 across gives 1280 and 5 down
// gives 1000, since 6 would need 1200; the borders are (1920 - 1280) / 2 = 320 and (1080 - 1000) /
// 2 = 40. For 300x180 with square pixels, no whole factor fits, so the view is fitted: 180 * 16 /
// 10 = 288, centred with 6 each side.
INSTANTIATE_TEST_SUITE_P(
    Windows, IntegerTest,
    ::testing::Values(
        IntegerCase{1600, 1200, false, {0, 0, 1600, 1200}},     // 5 across, 6 down: 4:3 exactly
        IntegerCase{1920, 1080, false, {320, 40, 1280, 1000}},  // 4 across, 5 down
        IntegerCase{960, 720, false, {0, 60, 960, 600}},        // 3 by 3: the nearest to 4:3
        IntegerCase{1000, 1300, false, {20, 250, 960, 800}},    // too narrow for more than 3
        IntegerCase{1920, 1080, true, {160, 40, 1600, 1000}},
        IntegerCase{640, 400, true, {0, 0, 640, 400}},
        IntegerCase{700, 500, true, {30, 50, 640, 400}},
        IntegerCase{300, 180, true, {6, 0, 288, 180}}));  // smaller than the display: fitted

// The other ways fill the window as far as the picture's shape allows.
TEST(PlaceView, SharpNearestAndSmoothFitThePicture) {
    // Only x, width and height are compared with FitView for a 1000 by 600 window.
    for (auto scaling : {platform::settings::Scaling::Sharp, platform::settings::Scaling::Nearest,
                         platform::settings::Scaling::Smooth}) {
        ViewRect v = PlaceView(1000, 600, false, scaling);
        ViewRect fit = FitView(1000, 600, false);
        EXPECT_EQ(v.x, fit.x);
        EXPECT_EQ(v.w, fit.w);
        EXPECT_EQ(v.h, fit.h);
    }
}

}  // namespace
