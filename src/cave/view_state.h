// What the view window last drew: the cell code at each of its 13 x 7 positions (-1 for
// nothing) and the player's pose at its centre (-1 for nothing).
#pragma once

#include <cstdint>

namespace cave {

constexpr int ViewColumns = 13;
constexpr int ViewRows = 7;

struct ViewState {
    int16_t DrawnCodes[ViewRows][ViewColumns];
    int16_t DrawnPose = -1;
};

extern ViewState view;

// Every position counts as never drawn, so the next update draws them all.
void ForgetDrawnCodes();

void ResetViewState();

}  // namespace cave
