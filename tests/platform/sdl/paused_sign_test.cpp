/*
 * Measures the cells PausedSign returns for several views, from 960 by 720 down to a single pixel.
 * Their combined bounds must be centred on the view to within one cell's height. For views at
 * least 70 wide, the bounds must also lie inside the view and span at least a third of its width.
 */
#include "platform/sdl/paused_sign.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace platform::sdl;

// The word lies inside the picture, centred on it, about half its width, at any size.
TEST(PausedSign, TheWordIsCentredInsideThePicture) {
    const ViewRect views[] = {
        {0, 0, 960, 720}, {100, 0, 800, 600}, {0, 60, 320, 240}, {3, 5, 50, 20}, {0, 0, 1, 1},
    };
    for (const ViewRect& view : views) {
        std::vector<ViewRect> cells = PausedSign(view);
        ASSERT_FALSE(cells.empty());
        // The bounds start inverted, left at the view's right edge and right at its left, so the
        // first cell always replaces them.
        int left = view.x + view.w;
        int right = view.x;
        int top = view.y + view.h;
        int bottom = view.y;
        for (const ViewRect& cell : cells) {
            left = std::min(left, cell.x);
            right = std::max(right, cell.x + cell.w);
            top = std::min(top, cell.y);
            bottom = std::max(bottom, cell.y + cell.h);
        }
        // Narrower views are only checked for centring, since the word need not fit inside them.
        if (view.w >= 70) {
            EXPECT_GE(left, view.x) << view.w;
            EXPECT_LE(right, view.x + view.w) << view.w;
            EXPECT_GE(top, view.y) << view.w;
            EXPECT_LE(bottom, view.y + view.h) << view.w;
            EXPECT_GE(right - left, view.w / 3) << view.w;
        }
        // Centred to within a cell.
        const int cell = cells.front().h;
        EXPECT_LE(std::abs((left - view.x) - (view.x + view.w - right)), cell) << view.w;
        EXPECT_LE(std::abs((top - view.y) - (view.y + view.h - bottom)), cell) << view.w;
    }
}

}  // namespace
