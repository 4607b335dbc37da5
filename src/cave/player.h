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

// Joystick direction bits.
constexpr uint16_t JoystickUp = 1;
constexpr uint16_t JoystickDown = 2;
constexpr uint16_t JoystickLeft = 4;
constexpr uint16_t JoystickRight = 8;

// Reads one waiting key, or else the joystick, and acts on it.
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

// Where play reads the joystick: whether one answered its last calibration, and its direction
// bits now. The joystick module installs its readings here; until then there is no joystick.
struct JoystickSource {
    bool (*present)();
    uint16_t (*directions)();
};
void SetJoystickSource(JoystickSource source);

void ResetPlayer();

}  // namespace cave
