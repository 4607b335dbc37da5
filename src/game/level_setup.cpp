#include "game/level_setup.h"

#include "cave/view_state.h"
#include "game/play_variables.h"
#include "support/number_text.h"
#include "support/status.h"

namespace game {
namespace {

// A level file is data from outside: a start beyond the cave would put the player where no
// rule can reach it, so the level is refused.
void CheckStart(const LevelRecord& record) {
    if (!InCave(record.StartX, record.StartY)) {
        support::FatalError("LEVEL",
                            support::Concat({"Level ", support::IntToText(Play().LevelIndex + 1),
                                             " starts outside the cave, at column ",
                                             support::IntToText(record.StartX), " row ",
                                             support::IntToText(record.StartY)}));
    }
}

// Codes the game does not know are played as walls, shaped like the stored ones.
void MakeUnknownCodesWalls(LevelRecord& record) {
    for (CellCode& code : record.Cells) {
        if (!IsKnownCellCode(code)) {
            code = CellWall;
        }
    }
}

bool CountsAsDiamond(CellCode code) {
    return code == CellDiamond || code == CellSafe || code == CellHive;
}

}  // namespace

CellCode ShapeWalls(int x, int y) {
    bool left = Cell(x - 1, y) == CellWall;
    bool right = Cell(x + 1, y) == CellWall;
    bool above = Cell(x, y - 1) == CellWall;
    if ((left && right) || above) {
        return CellWallJoined;
    }
    if (left) {
        return CellWallRightEnd;
    }
    if (right) {
        return CellWallLeftEnd;
    }
    return CellWall;
}

void SetUpLevel() {
    LevelRecord& record = HeldRecord();
    CheckStart(record);
    MakeUnknownCodesWalls(record);
    Play().DiamondsNeeded = 0;
    Play().DiamondsTaken = 0;
    // The shapes go into a copy, so that every test sees the walls as stored.
    LevelRecord shaped = record;
    for (int y = 1; y <= CaveRows; ++y) {
        for (int x = 1; x <= CaveColumns; ++x) {
            if (Cell(x, y) == CellWall) {
                shaped.Cells[CellIndex(x, y)] = ShapeWalls(x, y);
            }
            if (CountsAsDiamond(Cell(x, y))) {
                ++Play().DiamondsNeeded;
            }
        }
    }
    record = shaped;
    Play().PlayerX = record.StartX;
    Play().PlayerY = record.StartY;
    Play().TimeLeft = record.TimeLimit;
    Play().TickCount = 0;
    Play().PlayState = StatePlaying;
    Play().PlayerPose = PoseAtStart;
    cave::ForgetDrawnCodes();
}

}  // namespace game
