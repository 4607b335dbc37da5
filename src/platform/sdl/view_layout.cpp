/*
 * Computes where the display goes in a window or desktop. FitView scales the picture's shape to
 * the largest rectangle that fits and centres it. IntegerView searches whole multiples from the
 * largest number of rows down and falls back to FitView. PlaceView chooses between them by the way
 * of scaling. StartWindowSize picks the first window's size, and Prescale gives the whole-number
 * first step of sharp scaling.
 */
#include "platform/sdl/view_layout.h"

#include <algorithm>

#include "platform/vga.h"

namespace platform::sdl {
namespace {

constexpr int DesktopShare = 75;  // per cent of the desktop the first window may take

}  // namespace

// 320 * 3 / 4 = 240 rows for the 4:3 shape.
int AspectHeight(bool squarePixels) { return squarePixels ? vga::Height : vga::Width * 3 / 4; }

ViewRect FitView(int outputWidth, int outputHeight, bool squarePixels) {
    const long aspectW = vga::Width;
    const long aspectH = AspectHeight(squarePixels);
    ViewRect view;
    // A zero or negative output gives an empty rectangle at 0, 0.
    if (outputWidth <= 0 || outputHeight <= 0) {
        return view;
    }
    // Cross-multiplied in long to compare shapes without division. For 1920 x 1080 at 4:3, 1920 *
    // 240 = 460800 exceeds 1080 * 320 = 345600, so the height fills: w = (345600 + 120) / 240 =
    // 1440 and x = 240. Adding half the divisor rounds to the nearest pixel.
    if (outputWidth * aspectH <= outputHeight * aspectW) {
        view.w = outputWidth;
        view.h = static_cast<int>((outputWidth * aspectH + aspectW / 2) / aspectW);
    } else {
        view.h = outputHeight;
        view.w = static_cast<int>((outputHeight * aspectW + aspectH / 2) / aspectH);
    }
    // A very thin output still gets at least one pixel each way.
    view.w = std::max(view.w, 1);
    view.h = std::max(view.h, 1);
    view.x = (outputWidth - view.w) / 2;
    view.y = (outputHeight - view.h) / 2;
    return view;
}

ViewRect IntegerView(int outputWidth, int outputHeight, bool squarePixels) {
    // For 1920 x 1080 at 4:3: down 5 (1000 rows) gives across (2000 + 240) / 480 = 4, 1280 wide,
    // which fits, so x 320 and y 40. With under 200 rows no multiple is tried.
    for (int down = outputHeight / vga::Height; down >= 1; --down) {
        // Across: down scaled by the pixel's shape (200 to 240 rows: 5 across for 6 down).
        int across = squarePixels ? down
                                  : std::max(1, (down * vga::Height * 2 + AspectHeight(false)) /
                                                    (2 * AspectHeight(false)));
        if (across * vga::Width <= outputWidth) {
            int w = across * vga::Width;
            int h = down * vga::Height;
            return ViewRect{(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
        }
    }
    return FitView(outputWidth, outputHeight, squarePixels);
}

ViewRect PlaceView(int outputWidth, int outputHeight, bool squarePixels,
                   settings::Scaling scaling) {
    return scaling == settings::Scaling::Integer
               ? IntegerView(outputWidth, outputHeight, squarePixels)
               : FitView(outputWidth, outputHeight, squarePixels);
}

ViewRect StartWindowSize(int desktopWidth, int desktopHeight, bool squarePixels) {
    const int aspectH = AspectHeight(squarePixels);
    // For 1920 x 1080 at 4:3: room 1440 x 810, so scale min(4, 3) = 3, a 960 x 720 window; at
    // least 1 on a small desktop.
    int roomW = desktopWidth * DesktopShare / 100;
    int roomH = desktopHeight * DesktopShare / 100;
    int scale = std::max(1, std::min(roomW / vga::Width, roomH / aspectH));
    return ViewRect{0, 0, vga::Width * scale, aspectH * scale};
}

// Ceiling division: 1000 from 320 gives 4; a target no larger than the source gives 1.
int Prescale(int target, int source) { return std::max(1, (target + source - 1) / source); }

}  // namespace platform::sdl
