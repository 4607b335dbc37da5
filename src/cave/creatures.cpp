#include "cave/creatures.h"

#include "cave/player.h"
#include "cave/scan_order.h"
#include "game/play_variables.h"
#include "support/number_text.h"
#include "support/random.h"

namespace cave {
namespace {

using namespace game;

constexpr uint16_t NastyWobble = 7;
constexpr uint16_t ScoreForNasty = 5;

struct CreaturesState {
    RandomDraw draw = support::Random;
};

CreaturesState creatures;

struct Step {
    int dx;
    int dy;
};

// The step of each heading, CellDroneUp to CellDroneLeft.
constexpr Step HeadingSteps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

Step StepOf(CellCode heading) { return HeadingSteps[heading - CellDroneUp]; }

CellCode LeftOf(CellCode heading) {
    return heading == CellDroneUp ? CellDroneLeft : static_cast<CellCode>(heading - 1);
}

void Mark(int x, int y) { Cell(x, y) = static_cast<CellCode>(Cell(x, y) + HandledMark); }

bool IsDrone(CellCode code) { return code >= CellDroneUp && code <= CellDroneLeft; }

// Diamonds and boulders crush only when unmarked: one that fell in this tick does not yet.
bool CrushesNasty(CellCode code) { return code == CellDiamond || code == CellBoulder; }

// The nasty's moves in the order they are tried: right, down, left, up. Each goes towards the
// player when the player lies beyond a threshold from 3 cells short to 3 cells past the nasty.
struct NastyMove {
    int dx;
    int dy;
    bool playerAfter;  // the player must lie past the threshold, not short of it
};
constexpr NastyMove NastyMoves[4] = {{1, 0, true}, {0, 1, true}, {-1, 0, false}, {0, -1, false}};

bool NastyWants(const NastyMove& move, int x, int y, int r) {
    bool across = move.dx != 0;
    int threshold = (across ? x : y) - 3 + r;
    int player = across ? Play().PlayerX : Play().PlayerY;
    return move.playerAfter ? player > threshold : player < threshold;
}

// The order of a sweep makes no difference; written without branches, it runs many cells at once.
void SweepMarks() {
    CellCode* cells = HeldRecord().Cells;
    for (int i = 0; i < CaveCellCount; ++i) {
        cells[i] = static_cast<CellCode>(cells[i] - (cells[i] >= HandledMark ? HandledMark : 0));
    }
}

}  // namespace

void UpdateCreatures() {
    // Of all the cells visited, only those holding an unmarked creature act, and only those that
    // held one when the pass began can: creatures move only into empty cells and hives and take
    // their mark along, new growth is made marked, and a hive becomes a diamond. So the pass goes
    // straight to those.
    VisitInScanOrder(FindCells(CellToxicGrowth, CellNasty), [](int x, int y) {
        CellCode code = Cell(x, y);
        if (code == CellToxicGrowth) {
            SpreadGrowth(x, y);
        } else if (IsDrone(code)) {
            StepDrone(x, y);
        } else if (code == CellNasty) {
            StepNasty(x, y);
        }
    });
    SweepMarks();
}

void SpreadGrowth(int x, int y) {
    Mark(x, y);
    if (Play().TickCount % 50 != 0) {
        return;
    }
    // Right, left, below, above: the first empty one. New growth waits for the next spread.
    const Step order[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Step& step : order) {
        CellCode& neighbour = Cell(x + step.dx, y + step.dy);
        if (neighbour == CellEmpty) {
            neighbour = CellToxicGrowth + HandledMark;
            return;
        }
    }
}

// Left-hand wall following: turn left and step if the left side is open, else step ahead if that
// is open, else turn right without a step.
void StepDrone(int x, int y) {
    Mark(x, y);
    if (Play().TickCount % 2 != 0) {
        return;
    }
    CellCode heading = static_cast<CellCode>(Cell(x, y) - HandledMark);
    CellCode left = LeftOf(heading);
    if (DroneCanEnter(x, y, left)) {
        TurnDrone(x, y);
        TurnDrone(x, y);
        TurnDrone(x, y);
        MoveDrone(x, y, StepOf(left).dx, StepOf(left).dy);
    } else if (DroneCanEnter(x, y, heading)) {
        MoveDrone(x, y, StepOf(heading).dx, StepOf(heading).dy);
    } else {
        TurnDrone(x, y);
    }
}

void TurnDrone(int x, int y) {
    CellCode& cell = Cell(x, y);
    cell = cell == CellDroneLeft + HandledMark ? CellDroneUp + HandledMark
                                               : static_cast<CellCode>(cell + 1);
}

bool DroneCanEnter(int x, int y, CellCode side) {
    CellCode code = Cell(x + StepOf(side).dx, y + StepOf(side).dy);
    return code == CellEmpty || code == CellHive;
}

void MoveDrone(int x, int y, int dx, int dy) {
    CellCode& target = Cell(x + dx, y + dy);
    if (target == CellHive) {
        Cell(x, y) = CellEmpty;
        target = CellDiamond;
    } else {
        SwapCells(Cell(x, y), target);
    }
}

// A crushed nasty's emptied cell still goes through the moves, so the random numbers are drawn
// as for a live one.
void StepNasty(int x, int y) {
    if (CrushesNasty(Cell(x, y - 1))) {
        support::AddTo(Play().Score, ScoreForNasty);
        Cell(x, y) = CellEmpty;
    }
    Mark(x, y);
    if (Play().TickCount % 3 != 0) {
        return;
    }
    // A new number for every move tried, drawn before its test.
    for (const NastyMove& move : NastyMoves) {
        int r = creatures.draw(NastyWobble);
        CellCode& target = Cell(x + move.dx, y + move.dy);
        if (NastyWants(move, x, y, r) && target == CellEmpty) {
            SwapCells(Cell(x, y), target);
            return;
        }
    }
}

void SetRandomDraw(RandomDraw draw) { creatures.draw = draw ? draw : support::Random; }

void ResetCreatures() { creatures = CreaturesState{}; }

}  // namespace cave
