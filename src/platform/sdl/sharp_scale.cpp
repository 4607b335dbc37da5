/*
 * Builds tables that say, for each target pixel on one axis, which two display pixels it blends
 * and how much of the second, then draws bands of target rows from the palette-indexed display.
 * MakeScaler picks the table builder from the way of scaling and sizes two line buffers.
 * TargetRows turns a range of changed display rows into the target rows that show them, and
 * ScaleRows fills those rows. In ScaleRows, each display row needed is scaled across once into one
 * of the two kept lines, and consecutive target rows that share display rows reuse it before the
 * two lines are blended down.
 */
#include "platform/sdl/sharp_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/view_layout.h"
#include "platform/vga.h"

namespace platform::sdl {
namespace {

// Palette entries are 0x00RRGGBB, so this top byte is ORed into every pixel written out.
constexpr uint32_t Opaque = 0xFF000000u;

// Weight is in 256ths and must stay from 0 to 256. Red and blue are masked and multiplied
// together: with keep and weight summing to 256, each channel grows to at most 16 bits and does
// not reach the other's. For example, weight 128 with red 0xFF in a and 0 in b gives (0xFF * 128)
// >> 8 = 0x7F.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t keep = 256 - weight;
    uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
    return Opaque | redBlue | green;
}

// A display row scaled across into the kept line that does not hold the other row in use.
const uint32_t* ScaledLine(SharpScaler& scaler, const uint8_t* indices, const uint32_t* palette,
                           int row, int keep) {
    // The row may already be in a kept line, from the target row before or from this one's first
    // tap.
    for (int i = 0; i < 2; ++i) {
        if (scaler.lineRow[i] == row) {
            return scaler.lines[i].data();
        }
    }
    // The slot holding keep is never overwritten, so a pointer handed out for the first tap stays
    // valid while the second tap is scaled. With keep -1 and slot 0 empty, slot 1 is used.
    int slot = scaler.lineRow[0] == keep ? 1 : 0;
    const uint8_t* source = indices + row * vga::Width;
    uint32_t* line = scaler.lines[slot].data();
    const ScaleTaps& taps = scaler.columns;
    for (int x = 0; x < scaler.width; ++x) {
        uint32_t a = palette[source[taps.first[x]]];
        // A weight of 0 takes the first tap alone, skipping the blend.
        line[x] = taps.weight[x] == 0 ? Opaque | a
                                      : Blend(a, palette[source[taps.second[x]]], taps.weight[x]);
    }
    scaler.lineRow[slot] = row;
    return line;
}

}  // namespace

ScaleTaps SharpTaps(int target, int source) {
    return WidenedTaps(target, source, Prescale(target, source));
}

ScaleTaps SmoothTaps(int target, int source) { return WidenedTaps(target, source, 1); }

ScaleTaps NearestTaps(int target, int source) {
    ScaleTaps taps;
    for (int t = 0; t < target; ++t) {
        // The centre of target pixel t lies (2t + 1) / (2 target) of the way across; in long, so
        // the product cannot overflow int. For 640 from 320, t = 3 gives 7 * 320 / 1280 = 1.
        // Weight 0 makes both taps the same pixel.
        auto nearest = static_cast<uint16_t>(std::min<long>(
            source - 1, (2L * t + 1) * source / (2L * target)));  // the pixel under its centre
        taps.first.push_back(nearest);
        taps.second.push_back(nearest);
        taps.weight.push_back(0);
    }
    return taps;
}

ScaleTaps WidenedTaps(int target, int source, int scale) {
    ScaleTaps taps;
    const int wide = scale * source;  // the picture after the sharp first step
    for (int t = 0; t < target; ++t) {
        // The centre of target pixel t, mapped back into the widened picture. For 1000 from 320
        // the sharp scale is 4 (wide 1280); t = 3 gives 3.5 * 1.28 - 0.5 = 3.98, so left 3,
        // fraction 0.98.
        double at = (t + 0.5) * wide / target - 0.5;  // in pixels of the widened picture
        int left = static_cast<int>(std::floor(at));
        double fraction = at - left;
        // Near both ends the centre falls outside the widened picture; it is clamped to the edge
        // pixel, unblended.
        if (left < 0) {
            left = 0;
            fraction = 0;
        } else if (left >= wide - 1) {
            left = wide - 1;
            fraction = 0;
        }
        // Dividing by scale turns widened pixels back into display pixels. In the example, left 3
        // gives first 0 and second 1 (widened pixel 4), weight lround(0.98 * 256) = 251. Inside a
        // widened block both fall on the same pixel and no blend is made.
        int first = left / scale;
        int second = std::min(left + 1, wide - 1) / scale;
        int weight = static_cast<int>(std::lround(fraction * 256));
        if (first == second || weight == 0) {
            second = first;
            weight = 0;
        } else if (weight >= 256) {
            first = second;
            weight = 0;
        }
        taps.first.push_back(static_cast<uint16_t>(first));
        taps.second.push_back(static_cast<uint16_t>(second));
        taps.weight.push_back(static_cast<uint16_t>(weight));
    }
    return taps;
}

SharpScaler MakeScaler(int width, int height, settings::Scaling scaling) {
    SharpScaler scaler;
    scaler.width = width;
    scaler.height = height;
    // Any way other than Sharp and Smooth, Integer included, gets nearest taps; the integer
    // placement comes from the view's size.
    auto taps = scaling == settings::Scaling::Sharp    ? SharpTaps
                : scaling == settings::Scaling::Smooth ? SmoothTaps
                                                       : NearestTaps;
    scaler.columns = taps(width, vga::Width);
    scaler.rows = taps(height, vga::Height);
    scaler.lines[0].resize(width);
    scaler.lines[1].resize(width);
    return scaler;
}

bool TargetRows(const SharpScaler& scaler, int firstSource, int lastSource, int& firstTarget,
                int& lastTarget) {
    // Starting from height and -1 lets the minimum and the last match be found in one pass; with
    // no match they stay so and false is returned.
    firstTarget = scaler.height;
    lastTarget = -1;
    for (int t = 0; t < scaler.height; ++t) {
        int a = scaler.rows.first[t];
        int b = scaler.rows.second[t];
        // A target row shows a display row if either of its taps reads it, so a row that only
        // blends in a changed row is redrawn too.
        if ((a >= firstSource && a <= lastSource) || (b >= firstSource && b <= lastSource)) {
            firstTarget = std::min(firstTarget, t);
            lastTarget = t;
        }
    }
    return lastTarget >= 0;
}

void ScaleRows(SharpScaler& scaler, const uint8_t* indices, const uint32_t* palette,
               int firstTarget, int lastTarget, uint32_t* out, int pitch) {
    scaler.lineRow[0] = scaler.lineRow[1] = -1;  // the display may have changed since
    const ScaleTaps& taps = scaler.rows;
    for (int t = firstTarget; t <= lastTarget; ++t) {
        // out points at the first target row drawn, not at row 0, so rows are offset from
        // firstTarget; in long, as large pitches times rows could overflow int.
        uint32_t* target = out + static_cast<long>(t - firstTarget) * pitch;
        const uint32_t* a = ScaledLine(scaler, indices, palette, taps.first[t], -1);
        if (taps.weight[t] == 0) {
            std::copy(a, a + scaler.width, target);
            continue;
        }
        // Fetched keeping the first tap's row, so the pointer a is not overwritten by this second
        // line.
        const uint32_t* b = ScaledLine(scaler, indices, palette, taps.second[t], taps.first[t]);
        for (int x = 0; x < scaler.width; ++x) {
            target[x] = Blend(a[x], b[x], taps.weight[t]);
        }
    }
}

}  // namespace platform::sdl
