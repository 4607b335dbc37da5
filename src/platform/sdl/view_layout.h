// Where the 320 x 200 display goes in a window: as large as fits, centred, with black bars on
// the other sides. By default each pixel is 1.2 times as tall as wide (the 4:3 picture of the
// monitors of its day); with square pixels the picture is 16:10. Scaled by whole multiples only,
// the picture may be smaller, with wider borders.
#pragma once

#include "platform/settings.h"

namespace platform::sdl {

struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The picture's shape: 320 by 240 (4:3) or 320 by 200 (square pixels).
int AspectHeight(bool squarePixels);

ViewRect FitView(int outputWidth, int outputHeight, bool squarePixels);

// Whole multiples only: each display pixel a whole number of window pixels across and down, as
// large as fits, the shape as near the picture's as whole numbers come (with 4:3, 5 across and
// 6 down at best), centred with borders. A window smaller than the display fits it as FitView.
ViewRect IntegerView(int outputWidth, int outputHeight, bool squarePixels);

// Where the picture goes for the way of scaling.
ViewRect PlaceView(int outputWidth, int outputHeight, bool squarePixels, settings::Scaling scaling);

// The first window: the largest whole multiple of the picture that fits in most of the desktop.
ViewRect StartWindowSize(int desktopWidth, int desktopHeight, bool squarePixels);

// The whole-number scale of the sharp first step: the smallest that reaches the target size.
int Prescale(int target, int source);

}  // namespace platform::sdl
