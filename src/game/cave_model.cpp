/*
 * Converts level records between the file's little-endian bytes and LevelRecord, field by field in
 * file order, and offers checks and views on a record.
 */
#include "game/cave_model.h"

#include <algorithm>

namespace game {
namespace {

constexpr size_t CellsOffset = 6;
// Cells start after two words and two bytes; 1,380 cells of two bytes put the password at 2,766,
// and its 13 bytes end the record at 2,779.
constexpr size_t PasswordOffset = CellsOffset + 2 * CaveCellCount;
static_assert(PasswordOffset + sizeof LevelRecord::Password == LevelRecordSize);

uint16_t ReadWord(const uint8_t* bytes) {
    // Low byte first: bytes 34h, 12h read as 1234h.
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void WriteWord(uint16_t value, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

bool IsKnownCellCode(CellCode code) {
    // A code carrying HandledMark, such as 43 for a marked diamond, is not known.
    return code <= CellExit || code == CellOpenExit ||
           (code >= CellWallLeftEnd && code <= CellWallJoined);
}

void DecodeRecord(const uint8_t* bytes, LevelRecord& record) {
    record.BestScore = ReadWord(bytes);
    record.TimeLimit = ReadWord(bytes + 2);
    record.StartX = bytes[4];
    record.StartY = bytes[5];
    for (int i = 0; i < CaveCellCount; ++i) {
        record.Cells[i] = ReadWord(bytes + CellsOffset + 2 * i);
    }
    std::copy_n(bytes + PasswordOffset, sizeof record.Password, record.Password);
}

void EncodeRecord(const LevelRecord& record, uint8_t* bytes) {
    WriteWord(record.BestScore, bytes);
    WriteWord(record.TimeLimit, bytes + 2);
    bytes[4] = record.StartX;
    bytes[5] = record.StartY;
    for (int i = 0; i < CaveCellCount; ++i) {
        WriteWord(record.Cells[i], bytes + CellsOffset + 2 * i);
    }
    std::copy_n(record.Password, sizeof record.Password, bytes + PasswordOffset);
}

std::string_view PasswordText(const LevelRecord& record) {
    // Views the record's own bytes, so it is valid only while the record lives; a length byte of
    // 20 gives 12 characters.
    return {reinterpret_cast<const char*>(record.Password + 1),
            std::min<size_t>(record.Password[0], PasswordLength)};
}

void ResetCaveModel() { CaveModel() = CaveModelState{}; }

}  // namespace game
