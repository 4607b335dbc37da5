// The player's side of the cave: input turned into moves, the cells the player may enter, the
// boulders it pushes, and what the cell it stands on does to it. The player is not a cell: its
// place is PlayerX and PlayerY, and the cell under it holds CellEmpty.
#pragma once

#include <cstdint>

#include "game/cave_model.h"

namespace cave {

constexpr int16_t MoveUp = 1;
constexpr int16_t MoveDown = 2;
constexpr int16_t MoveLeft = 3;
constexpr int16_t MoveRight = 4;

// Reads one waiting key, or else the joystick if one answered its calibration, and acts on it.
void PollInput();

// One move attempt in a direction 1 to 4.
void MovePlayer(int16_t direction);

bool PlayerCanEnter(game::CellCode code);

// Every move of a cell's content is an exchange of two cells.
inline void SwapCells(game::CellCode& a, game::CellCode& b) {
    game::CellCode held = a;
    a = b;
    b = held;
}

void OpenExits();
void UseKey();

// The effect of the cell at the player's place.
void ApplyPlayerCell();

}  // namespace cave
