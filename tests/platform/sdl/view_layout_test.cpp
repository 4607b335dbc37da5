#include "platform/sdl/view_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform::sdl;

std::string SizeName(int width, int height, bool square) {
    return std::to_string(width) + "x" + std::to_string(height) + (square ? "_square" : "");
}

struct FitCase {
    int width;
    int height;
    bool square;
    ViewRect view;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, ThePictureKeepsItsShapeCentredWithBars) {
    const FitCase& c = GetParam();
    ViewRect v = FitView(c.width, c.height, c.square);
    EXPECT_EQ(v.x, c.view.x) << c.width << "x" << c.height;
    EXPECT_EQ(v.y, c.view.y) << c.width << "x" << c.height;
    EXPECT_EQ(v.w, c.view.w) << c.width << "x" << c.height;
    EXPECT_EQ(v.h, c.view.h) << c.width << "x" << c.height;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitTest,
    ::testing::Values(FitCase{960, 720, false, {0, 0, 960, 720}},     // 4:3 exactly
                      FitCase{1000, 600, false, {100, 0, 800, 600}},  // wider: bars left, right
                      FitCase{960, 800, false, {0, 40, 960, 720}},    // taller: bars above, below
                      FitCase{1920, 1080, false, {240, 0, 1440, 1080}},
                      FitCase{640, 400, true, {0, 0, 640, 400}},  // square pixels: 16:10
                      FitCase{1920, 1080, true, {96, 0, 1728, 1080}},
                      FitCase{1, 1, false, {0, 0, 1, 1}}),
    [](const ::testing::TestParamInfo<FitCase>& param) {
        return SizeName(param.param.width, param.param.height, param.param.square);
    });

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

INSTANTIATE_TEST_SUITE_P(Desktops, StartTest,
                         ::testing::Values(StartCase{1280, 1024, false, 960, 720},
                                           StartCase{1920, 1080, false, 960, 720},
                                           StartCase{2560, 1440, false, 1280, 960},
                                           StartCase{1024, 768, false, 640, 480},
                                           StartCase{320, 200, false, 320, 240},  // never less
                                           StartCase{1920, 1080, true, 1280, 800}),
                         [](const ::testing::TestParamInfo<StartCase>& param) {
                             return SizeName(param.param.desktopWidth, param.param.desktopHeight,
                                             param.param.square);
                         });

TEST(Prescale, TheSmallestWholeScaleThatReachesTheTarget) {
    EXPECT_EQ(Prescale(960, 320), 3);
    EXPECT_EQ(Prescale(961, 320), 4);
    EXPECT_EQ(Prescale(720, 200), 4);
    EXPECT_EQ(Prescale(320, 320), 1);
    EXPECT_EQ(Prescale(100, 320), 1);
}

}  // namespace
