// Where the 320 x 200 display goes in a window: as large as fits, centred, with black bars on
// the other sides. By default each pixel is 1.2 times as tall as wide (the 4:3 picture of the
// monitors of its day); with square pixels the picture is 16:10.
#pragma once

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

// The first window: the largest whole multiple of the picture that fits in most of the desktop.
ViewRect StartWindowSize(int desktopWidth, int desktopHeight, bool squarePixels);

// The whole-number scale of the sharp first step: the smallest that reaches the target size.
int Prescale(int target, int source);

}  // namespace platform::sdl
