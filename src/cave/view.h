// The view window: 13 x 7 cells around the player, the player always in its centre cell. An
// update draws only the positions whose cell code changed since they were last drawn, the
// player when its pose changed, and applies the cell the player stands on.
#pragma once

#include <cstdint>

#include "cave/view_state.h"

namespace cave {

// Pixel place of the window's top left tile, and the distance between tiles.
constexpr int ViewLeft = 10;
constexpr int ViewTop = 24;
constexpr int TileSize = 23;

// The colour of a position outside the cave: the play background.
constexpr uint8_t OutsideColour = 174;
// What a position outside the cave records instead of a cell code. No cell code has it, so a
// position coming back into the cave is always drawn again.
constexpr int16_t OutsideCode = -2;

// The codes found at each position in the last update; the centre is never looked up.
struct ViewWindowState {
    int16_t CurrentCodes[ViewRows][ViewColumns] = {};
};

void UpdateView();

const ViewWindowState& ViewWindow();
void ResetViewWindow();

}  // namespace cave
