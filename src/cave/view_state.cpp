#include "cave/view_state.h"

namespace cave {

namespace {

void Forget(ViewState& state) {
    for (auto& row : state.DrawnCodes) {
        for (int16_t& code : row) {
            code = -1;
        }
    }
}

ViewState CleanView() {
    ViewState state;
    Forget(state);
    return state;
}

}  // namespace

ViewState view = CleanView();

void ForgetDrawnCodes() { Forget(view); }

void ResetViewState() { view = CleanView(); }

}  // namespace cave
