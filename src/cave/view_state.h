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

// The state at start-up: nothing drawn.
constexpr ViewState CleanView() {
    ViewState state{};
    for (auto& row : state.DrawnCodes) {
        for (int16_t& code : row) {
            code = -1;
        }
    }
    return state;
}

// What the view window last drew. Inline, constant-initialised inside, so the view's update reads
// it as directly as a global.
inline ViewState& View() {
    static constinit ViewState view = CleanView();
    return view;
}

// Every position counts as never drawn, so the next update draws them all.
void ForgetDrawnCodes();

void ResetViewState();

}  // namespace cave
