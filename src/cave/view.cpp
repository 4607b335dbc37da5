/*
 * Draws the window around the player by comparing the code found now at each position with
 * View().DrawnCodes and drawing a tile only where they differ. window.CurrentCodes gathers the
 * codes found during one update and is copied into DrawnCodes at its end. The centre draws the
 * pose instead and is where ApplyPlayerCell runs, once per update.
 */
#include "cave/view.h"

#include "cave/player.h"
#include "cave/view_state.h"
#include "ems/ems.h"
#include "game/cave_model.h"
#include "game/play_variables.h"
#include "screen/pages.h"
#include "screen/sprites.h"

namespace cave {
namespace {

using game::Play;

ViewWindowState window;

// Column offset dx from -6 to 6 gives pixel x 10 to 286, 23 apart; TileY maps dy -3 to 24, which
// is ViewTop, and dy 3 to 162.
int16_t TileX(int dx) { return static_cast<int16_t>((dx + 6) * TileSize + ViewLeft); }
int16_t TileY(int dy) { return static_cast<int16_t>((dy + 4) * TileSize + 1); }

void FillTile(uint8_t* page, int16_t x, int16_t y) {
    for (int row = 0; row < TileSize; ++row) {
        uint8_t* line = page + screen::PageWidth * (y + row) + x;
        for (int column = 0; column < TileSize; ++column) {
            line[column] = OutsideColour;
        }
    }
}

// Plain background where the window looks past the cave's edge, into the BackBuffer and every
// ScenePage as a tile would go; ScenePage 1 is left mapped.
void DrawOutside(int16_t x, int16_t y) {
    FillTile(screen::Pages().backBuffer, x, y);
    for (int k = screen::Pages().layerCount; k >= 1; --k) {
        screen::MapLayer(k);
        FillTile(ems::Frame(), x, y);
    }
}

void DrawPosition(int dx, int dy) {
    const int x = Play().PlayerX + dx;
    const int y = Play().PlayerY + dy;
    // The offsets shift to 0-based indices: dy -3 to 3 gives rows 0 to 6, dx -6 to 6 gives columns
    // 0 to 12.
    int16_t& current = window.CurrentCodes[dy + 3][dx + 6];
    const int16_t drawn = View().DrawnCodes[dy + 3][dx + 6];
    if (!game::InCave(x, y)) {
        current = OutsideCode;
        if (drawn != OutsideCode) {
            DrawOutside(TileX(dx), TileY(dy));
        }
        return;
    }
    current = static_cast<int16_t>(game::Cell(x, y));
    if (current != drawn) {
        // Sprite numbers are the cell code plus one.
        screen::StampSprite(TileX(dx), TileY(dy), static_cast<uint16_t>(current + 1));
    }
}

// The centre shows the player, never the cell it stands on.
void DrawCentre() {
    if (Play().PlayerPose != View().DrawnPose) {
        screen::StampSprite(TileX(0), TileY(0), static_cast<uint16_t>(Play().PlayerPose + 1));
        View().DrawnPose = Play().PlayerPose;
    }
    // This runs halfway through the scan, so if it changes cells elsewhere, positions already
    // drawn above and left of the centre keep the old code until the next update.
    ApplyPlayerCell();
}

}  // namespace

void UpdateView() {
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            if (dx == 0 && dy == 0) {
                DrawCentre();
            } else {
                DrawPosition(dx, dy);
            }
        }
    }
    for (int row = 0; row < ViewRows; ++row) {
        for (int column = 0; column < ViewColumns; ++column) {
            View().DrawnCodes[row][column] = window.CurrentCodes[row][column];
        }
    }
}

const ViewWindowState& ViewWindow() { return window; }

void ResetViewWindow() { window = ViewWindowState{}; }

}  // namespace cave
