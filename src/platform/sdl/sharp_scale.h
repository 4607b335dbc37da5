// Scaling on the processor, for desktops without graphics hardware. Sharp: each display pixel is
// first widened to a whole number of pixels (nearest neighbour), and that picture is then scaled
// smoothly to the target size, so that only the edges between display pixels are blended. The
// other ways: smoothly throughout, or every pixel its nearest.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/settings.h"

namespace platform::sdl {

// For each target coordinate: the two source pixels it blends and the weight of the second
// (0 to 255 out of 256).
struct ScaleTaps {
    std::vector<uint16_t> first;
    std::vector<uint16_t> second;
    std::vector<uint16_t> weight;
};

// Widened a whole number of times (scale), then smoothly to the target.
ScaleTaps WidenedTaps(int target, int source, int scale);
// Widened to the smallest whole multiple that reaches the target, then smoothly: sharp.
ScaleTaps SharpTaps(int target, int source);
// Smoothly, straight from the source.
ScaleTaps SmoothTaps(int target, int source);
// Each target pixel the source pixel under its centre.
ScaleTaps NearestTaps(int target, int source);

struct SharpScaler {
    int width = 0;
    int height = 0;
    ScaleTaps columns;
    ScaleTaps rows;
    std::vector<uint32_t> lines[2];  // display rows scaled across, kept for the next target row
    int lineRow[2] = {-1, -1};
};

SharpScaler MakeScaler(int width, int height, settings::Scaling scaling = settings::Scaling::Sharp);

// The target rows that show something of display rows first to last; false when none does.
bool TargetRows(const SharpScaler& scaler, int firstSource, int lastSource, int& firstTarget,
                int& lastTarget);

// Draws target rows first to last (inclusive) from the 320 x 200 palette indices, each index
// coloured by palette (0x00RRGGBB), into out: the first of those rows, pitch pixels apart.
void ScaleRows(SharpScaler& scaler, const uint8_t* indices, const uint32_t* palette,
               int firstTarget, int lastTarget, uint32_t* out, int pitch);

}  // namespace platform::sdl
