// The cave: 60 columns by 23 rows of cell codes, held column by column in the cells of the level
// record in memory, and the level record as the level file stores it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

constexpr int CaveColumns = 60;
constexpr int CaveRows = 23;
constexpr int CaveCellCount = CaveColumns * CaveRows;

using CellCode = uint16_t;

constexpr CellCode CellEmpty = 0;
constexpr CellCode CellEarth = 1;
constexpr CellCode CellWall = 2;
constexpr CellCode CellDiamond = 3;
constexpr CellCode CellBoulder = 4;
constexpr CellCode CellToxicWall = 5;
constexpr CellCode CellKey = 6;
constexpr CellCode CellSafe = 7;
constexpr CellCode CellToxicGrowth = 8;
constexpr CellCode CellDroneUp = 9;
constexpr CellCode CellDroneRight = 10;
constexpr CellCode CellDroneDown = 11;
constexpr CellCode CellDroneLeft = 12;
constexpr CellCode CellNasty = 13;
constexpr CellCode CellHive = 14;
constexpr CellCode CellExit = 15;
constexpr CellCode CellOpenExit = 26;
constexpr CellCode CellWallLeftEnd = 33;
constexpr CellCode CellWallRightEnd = 34;
constexpr CellCode CellWallJoined = 35;

// Added to a cell's code while its object has already acted in the current tick.
constexpr CellCode HandledMark = 40;

// True for the codes a cave may hold outside a tick.
bool IsKnownCellCode(CellCode code);

constexpr size_t LevelRecordSize = 2779;
constexpr size_t PasswordLength = 12;
// Where the record keeps its best score (the one field the game writes back): its first word.
constexpr size_t BestScoreOffset = 0;
constexpr size_t BestScoreSize = 2;

struct LevelRecord {
    uint16_t BestScore = 0;
    uint16_t TimeLimit = 0;
    uint8_t StartX = 0;
    uint8_t StartY = 0;
    CellCode Cells[CaveCellCount] = {};  // column by column: cell (x, y) at 23 (x - 1) + y - 1
    uint8_t Password[1 + PasswordLength] = {};  // a length byte, then the characters
};

// The record as the file stores it, little-endian; every byte is kept both ways.
void DecodeRecord(const uint8_t* bytes, LevelRecord& record);
void EncodeRecord(const LevelRecord& record, uint8_t* bytes);

// The level's password; a length byte above 12 is read as 12.
std::string_view PasswordText(const LevelRecord& record);

constexpr int CellIndex(int x, int y) { return CaveRows * (x - 1) + (y - 1); }

constexpr bool InCave(int x, int y) {
    return static_cast<unsigned>(x - 1) < static_cast<unsigned>(CaveColumns) &&
           static_cast<unsigned>(y - 1) < static_cast<unsigned>(CaveRows);
}

struct CaveModelState {
    LevelRecord record;
    CellCode outside = CellWall;  // what a look beyond the grid finds; writes there are lost
};

// The cave model. Inline, constant-initialised inside, so the cave rules' many cell reads are as
// direct as a global's.
inline CaveModelState& CaveModel() {
    static constinit CaveModelState caveModel;
    return caveModel;
}

// The record held in memory; its cells are the Cave.
inline LevelRecord& HeldRecord() { return CaveModel().record; }

// Cell (x, y) of the Cave. Beyond the grid's edges every rule finds a wall, and whatever is
// written there is lost, so nothing can leave the cave.
inline CellCode& Cell(int x, int y) {
    CaveModelState& model = CaveModel();
    if (InCave(x, y)) {
        return model.record.Cells[CellIndex(x, y)];
    }
    model.outside = CellWall;
    return model.outside;
}

void ResetCaveModel();

}  // namespace game
