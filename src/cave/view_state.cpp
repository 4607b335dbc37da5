/*
 * ForgetDrawnCodes sets every drawn code to -1 but keeps DrawnPose; ResetViewState resets both.
 */
#include "cave/view_state.h"

namespace cave {

void ForgetDrawnCodes() {
    for (int row = 0; row < ViewRows; ++row) {
        for (int column = 0; column < ViewColumns; ++column) {
            View().DrawnCodes[row][column] = -1;
        }
    }
}

void ResetViewState() { View() = CleanView(); }

}  // namespace cave
