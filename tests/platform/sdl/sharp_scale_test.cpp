/*
 * Tests the tap tables that give each target column or row one or two source pixels and a blend
 * weight, and the scaler built from them. SharpTaps reduces to nearest neighbour at a whole
 * multiple and otherwise blends only rows straddling source edges; NearestTaps never blends, while
 * SmoothTaps blends most pixels. ScaleRows must give exact colours on unblended rows, TargetRows
 * must give the target band a changed display range covers, and partial drawing must leave rows
 * outside that band untouched.
 */
#include "platform/sdl/sharp_scale.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vga.h"

namespace {

using namespace platform::sdl;
using platform::vga::Height;
using platform::vga::Width;

constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t White = 0xFFFFFFFFu;

TEST(SharpTaps, AWholeMultipleIsPlainNearestNeighbour) {
    ScaleTaps taps = SharpTaps(960, Width);
    for (int x = 0; x < 960; ++x) {
        // Three target columns per source column here, so x / 3 picks the source and no blending
        // is needed.
        EXPECT_EQ(taps.first[x], x / 3) << x;
        EXPECT_EQ(taps.weight[x], 0) << x;
    }
}

TEST(SharpTaps, OnlyTheEdgesBetweenPixelsAreBlended) {
    ScaleTaps taps = SharpTaps(720, Height);  // 3.6 rows a display row: widened 4 times, then down
    int blended = 0;
    for (int y = 0; y < 720; ++y) {
        if (taps.weight[y] != 0) {
            ++blended;
            EXPECT_EQ(taps.second[y], taps.first[y] + 1) << y;
        }
        if (y > 0) {
            EXPECT_GE(taps.first[y], taps.first[y - 1]) << y;
        }
    }
    EXPECT_EQ(taps.first[0], 0);
    EXPECT_EQ(taps.first[719], Height - 1);
    EXPECT_GT(blended, 0);
    EXPECT_LE(blended, Height);  // at most one blended row per edge
}

// Nearest: every target pixel one source pixel's colour, each source pixel shown; smooth:
// blended between neighbours from the first whole multiple on.
TEST(ScaleTaps, NearestNeverBlendsAndSmoothBlendsEveryEdge) {
    ScaleTaps nearest = NearestTaps(720, Height);
    for (int y = 0; y < 720; ++y) {
        EXPECT_EQ(nearest.weight[y], 0) << y;
        // Sampling is at the centre of each target row: its centre y + 0.5, scaled by Height /
        // 720, is (2y + 1) * Height / 1440 in integer arithmetic.
        EXPECT_EQ(nearest.first[y], (2 * y + 1) * Height / 1440) << y;
    }
    EXPECT_EQ(nearest.first[719], Height - 1);
    ScaleTaps shrunk = NearestTaps(100, Width);  // smaller than the source: every third or so
    // Because sampling is at centres, the first target column lands on source column 1 and the
    // last on Width - 2, skipping both edge columns.
    EXPECT_EQ(shrunk.first[0], 1);
    EXPECT_EQ(shrunk.first[99], Width - 2);

    ScaleTaps smooth = SmoothTaps(960, Width);  // 3 times: two of three pixels blended
    ScaleTaps sharp = SharpTaps(960, Width);
    int blended = 0;
    for (int x = 0; x < 960; ++x) {
        blended += smooth.weight[x] != 0 ? 1 : 0;
        EXPECT_EQ(sharp.weight[x], 0) << x;
    }
    // At a threefold scale, about two of every three columns fall between source centres, so well
    // over 600 of 960 carry a weight.
    EXPECT_GT(blended, 600);
}

// Alternate display rows black and white: a blurred scaler would grey every target row.
TEST(SharpScale, RowsInsideADisplayRowKeepItsExactColour) {
    std::vector<uint8_t> display(Width * Height);
    for (int y = 0; y < Height; ++y) {
        // Display row y gets palette index y % 2, so neighbouring display rows alternate black and
        // white.
        std::fill_n(display.begin() + y * Width, Width, static_cast<uint8_t>(y % 2));
    }
    const uint32_t palette[2] = {Black, White};
    SharpScaler scaler = MakeScaler(960, 720);
    std::vector<uint32_t> out(960 * 720);
    ScaleRows(scaler, display.data(), palette, 0, 719, out.data(), 960);
    int exact = 0;
    for (int y = 0; y < 720; ++y) {
        uint32_t pixel = out[y * 960 + 480];
        // Blended edge rows may mix both colours, so only rows with weight 0 are checked against
        // the parity of their source row.
        if (scaler.rows.weight[y] == 0) {
            EXPECT_EQ(pixel, scaler.rows.first[y] % 2 ? White : Black) << y;
            ++exact;
        }
    }
    EXPECT_GT(exact, 720 / 2);
}

TEST(SharpScale, TargetRowsOfTheChangedDisplayRows) {
    SharpScaler scaler = MakeScaler(960, 720);
    int first = 0;
    int last = 0;
    ASSERT_TRUE(TargetRows(scaler, 0, 0, first, last));
    EXPECT_EQ(first, 0);
    // Display row 0 covers target rows 0 up to about 3.6, so its last target row lies between 2
    // and 4.
    EXPECT_GE(last, 2);
    EXPECT_LE(last, 4);
    ASSERT_TRUE(TargetRows(scaler, 24, 184, first, last));
    EXPECT_NEAR(first, 24 * 3.6, 2);
    // Row 184 ends where row 185 begins, hence 185 * 3.6 for the last target row.
    EXPECT_NEAR(last, 185 * 3.6, 2);
    ASSERT_TRUE(TargetRows(scaler, Height - 1, Height - 1, first, last));
    EXPECT_EQ(last, 719);
}

TEST(SharpScale, DrawingSomeRowsLeavesTheOthersAlone) {
    std::vector<uint8_t> display(Width * Height, 1);
    const uint32_t palette[2] = {Black, White};
    SharpScaler scaler = MakeScaler(640, 480);
    std::vector<uint32_t> out(640 * 480, 0);
    int first = 0;
    int last = 0;
    ASSERT_TRUE(TargetRows(scaler, 100, 100, first, last));
    // The output pointer starts at target row first, so ScaleRows writes its first given row
    // there.
    ScaleRows(scaler, display.data(), palette, first, last, out.data() + first * 640, 640);
    for (int y = 0; y < 480; ++y) {
        // Rows outside first..last must still hold the 0 the buffer was filled with.
        uint32_t expected = y >= first && y <= last ? White : 0u;
        EXPECT_EQ(out[y * 640 + 5], expected) << y;
    }
}

}  // namespace
