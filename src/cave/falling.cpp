#include "cave/falling.h"

#include "cave/player.h"
#include "cave/scan_order.h"
#include "game/cave_model.h"
#include "game/play_variables.h"

namespace cave {
namespace {

using namespace game;

struct FallingState {
    bool headCovered = false;  // the cell above the player was taken when the pass began
    bool crushedFromAbove = false;
    void (*viewUpdate)() = nullptr;
};

FallingState falling;

bool IsPlayerAt(int x, int y) { return Play().PlayerX == x && Play().PlayerY == y; }

// An object resting on earth, a safe or a hive is not examined at all.
bool IsNoRollBase(CellCode code) {
    return code == CellEarth || code == CellSafe || code == CellHive;
}

bool CanRollTo(int x, int y) {
    return Cell(x, y) == CellEmpty && !IsPlayerAt(x, y) && IsFreeForFall(x, y + 1);
}

// The first move that applies: fall, roll left, roll right. The player holds up what rests on it.
void TryToMove(int x, int y) {
    if (IsNoRollBase(Cell(x, y + 1)) || IsPlayerAt(x, y + 1)) {
        return;
    }
    if (IsFreeForFall(x, y + 1)) {
        SwapCells(Cell(x, y), Cell(x, y + 1));
    } else if (CanRollTo(x - 1, y)) {
        SwapCells(Cell(x, y), Cell(x - 1, y));
    } else if (CanRollTo(x + 1, y)) {
        SwapCells(Cell(x, y), Cell(x + 1, y));
    }
}

// A moved object keeps its mark for the rest of the tick: it went into a row already visited, or
// to the right into a cell already visited, or to the left into the cell visited next, where a
// second mark would come and go at once. So nothing moves twice in one pass.
void VisitForFalling(int x, int y) {
    CellCode& cell = Cell(x, y);
    // Any other cell, marked or not, would lose at once the mark it gets here.
    if (cell != CellDiamond && cell != CellBoulder) {
        return;
    }
    cell = static_cast<CellCode>(cell + HandledMark);
    if (cell == CellDiamond + HandledMark || cell == CellBoulder + HandledMark) {
        TryToMove(x, y);
    }
    if (cell >= HandledMark) {
        cell = static_cast<CellCode>(cell - HandledMark);
    }
}

}  // namespace

void UpdateFalling() {
    falling.headCovered = Cell(Play().PlayerX, Play().PlayerY - 1) != CellEmpty;
    // Of all the cells visited, only those holding an unmarked diamond or boulder act, and only
    // those that held one when the pass began can: objects move only into empty cells and keep
    // their mark there. So the pass goes straight to those.
    VisitInScanOrder(FindCells(CellDiamond, CellBoulder), VisitForFalling);
}

bool IsFreeForFall(int x, int y) { return !IsPlayerAt(x, y) && Cell(x, y) == CellEmpty; }

void CheckHeadLanding() {
    falling.crushedFromAbove = false;
    CellCode above = Cell(Play().PlayerX, Play().PlayerY - 1);
    if ((above == CellDiamond || above == CellBoulder) && !falling.headCovered) {
        Play().PlayState = StateDead;
        falling.crushedFromAbove = true;
        if (falling.viewUpdate != nullptr) {
            falling.viewUpdate();
        }
    }
}

bool CrushedFromAbove() { return falling.crushedFromAbove; }

void SetLandingViewUpdate(void (*update)()) { falling.viewUpdate = update; }

void ResetFalling() { falling = FallingState{}; }

}  // namespace cave
