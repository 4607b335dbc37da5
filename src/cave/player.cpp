#include "cave/player.h"

#include <string>

#include "game/play_variables.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "platform/trace.h"
#include "support/number_text.h"

namespace cave {
namespace {

using namespace game;

// The key value: the character, or for an extended key the code that follows its 0. Not
// input::ReadKeyCode: the caller has already asked whether a key waits, and asking again here
// would be one more keyboard call a tick, which the virtual clock counts and every recording
// holds.
uint8_t ReadKeyValue() {
    uint8_t key = input::ReadKey();
    return key == 0 ? input::ReadKey() : key;
}

void ActOnKey(uint8_t key) {
    switch (key) {
        case input::KeyUp:
            MovePlayer(MoveUp);
            break;
        case input::KeyDown:
            MovePlayer(MoveDown);
            break;
        case input::KeyLeft:
            MovePlayer(MoveLeft);
            break;
        case input::KeyRight:
            MovePlayer(MoveRight);
            break;
        case input::KeyEsc:
            Play().PlayState = StateQuit;
            break;
        default:
            break;
    }
}

// A fresh reading for every test, so a stick held diagonally makes two moves.
void ActOnJoystick() {
    if ((input::ReadJoystickDirections() & input::JoyUp) != 0) {
        MovePlayer(MoveUp);
    }
    if ((input::ReadJoystickDirections() & input::JoyLeft) != 0) {
        MovePlayer(MoveLeft);
    }
    if ((input::ReadJoystickDirections() & input::JoyDown) != 0) {
        MovePlayer(MoveDown);
    }
    if ((input::ReadJoystickDirections() & input::JoyRight) != 0) {
        MovePlayer(MoveRight);
    }
}

void MoveUpOrDown(int dy) {
    if (PlayerCanEnter(Cell(Play().PlayerX, Play().PlayerY + dy))) {
        Play().PlayerY = static_cast<int16_t>(Play().PlayerY + dy);
    }
}

// A blocked sideways move pushes: the direction becomes a pushing one, and a boulder with an
// empty cell beyond it moves one cell, the player after it.
void MoveSideways(int16_t& direction, int dx) {
    int x = Play().PlayerX;
    int y = Play().PlayerY;
    if (PlayerCanEnter(Cell(x + dx, y))) {
        Play().PlayerX = static_cast<int16_t>(x + dx);
        return;
    }
    support::AddTo(direction, 2);
    if (Cell(x + dx, y) == CellBoulder && Cell(x + 2 * dx, y) == CellEmpty) {
        SwapCells(Cell(x + dx, y), Cell(x + 2 * dx, y));
        Play().PlayerX = static_cast<int16_t>(x + dx);
    }
}

bool IsDeadly(CellCode code) {
    return code == CellToxicWall || code == CellToxicGrowth ||
           (code >= CellDroneUp && code <= CellDroneLeft) || code == CellNasty;
}

void TakeDiamond(CellCode& cell) {
    support::AddTo(Play().DiamondsTaken, 1);
    support::AddTo(Play().Score, 2);
    if (Play().DiamondsTaken == Play().DiamondsNeeded) {
        OpenExits();
    }
    cell = CellEmpty;
}

// Every cell of the cave holding one code gets another.
void ReplaceEverywhere(CellCode from, CellCode to) {
    for (int y = 1; y <= CaveRows; ++y) {
        for (int x = 1; x <= CaveColumns; ++x) {
            if (Cell(x, y) == from) {
                Cell(x, y) = to;
            }
        }
    }
}

}  // namespace

void PollInput() {
    if (input::KeyWaiting()) {
        uint8_t key = ReadKeyValue();
        // Keys held down never queue up moves.
        input::FlushKeys();
        ActOnKey(key);
    } else if (input::JoystickPresent()) {
        ActOnJoystick();
    }
}

void MovePlayer(int16_t direction) {
    if (platform::trace::Enabled()) {
        platform::trace::Line("move " + std::to_string(direction));
    }
    Play().IdleTicks = 0;
    switch (direction) {
        case MoveUp:
            MoveUpOrDown(-1);
            break;
        case MoveDown:
            MoveUpOrDown(1);
            break;
        case MoveLeft:
            MoveSideways(direction, -1);
            break;
        case MoveRight:
            MoveSideways(direction, 1);
            break;
        default:
            break;
    }
    Play().PlayerPose = static_cast<int16_t>(direction + 26);
}

bool PlayerCanEnter(CellCode code) {
    switch (code) {
        case CellWall:
        case CellBoulder:
        case CellSafe:
        case CellHive:
        case CellExit:
        case CellWallLeftEnd:
        case CellWallRightEnd:
        case CellWallJoined:
            return false;
        default:
            return true;
    }
}

void OpenExits() { ReplaceEverywhere(CellExit, CellOpenExit); }

void UseKey() {
    Cell(Play().PlayerX, Play().PlayerY) = CellEmpty;
    ReplaceEverywhere(CellSafe, CellDiamond);
}

void ApplyPlayerCell() {
    CellCode& cell = Cell(Play().PlayerX, Play().PlayerY);
    if (cell == CellDiamond) {
        TakeDiamond(cell);
    } else if (IsDeadly(cell)) {
        Play().PlayState = StateDead;
    } else if (cell == CellKey) {
        UseKey();
    } else if (cell == CellOpenExit) {
        Play().PlayState = StateCompleted;
    } else if (Play().PlayState == StatePlaying) {
        cell = CellEmpty;
    }
}

}  // namespace cave
