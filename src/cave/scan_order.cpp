#include "cave/scan_order.h"

#include <cstring>

namespace cave {

using namespace game;

namespace {

constexpr uint64_t Lanes(uint64_t value) { return value * 0x0001000100010001u; }

// Bit 15 of each 16-bit lane of the word: the lane's cell holds a code from low to high. A lane
// is looked at without its top bit; the pass checks every cell it visits, so a code of 32768 or
// more read as a smaller one only costs a visit.
uint64_t LanesInRange(uint64_t word, CellCode low, CellCode high) {
    const uint64_t top = Lanes(0x8000);
    uint64_t values = (word & ~top) | top;
    uint64_t atLeastLow = values - Lanes(low);
    uint64_t aboveHigh = values - Lanes(static_cast<uint64_t>(high) + 1);
    return atLeastLow & ~aboveHigh & top;
}

}  // namespace

static_assert(CaveCellCount % 4 == 0);

// Four cells at a time, in the order memory holds them: most words hold none of the codes.
FoundCells FindCells(CellCode low, CellCode high) {
    FoundCells found{};
    const CellCode* cells = HeldRecord().Cells;
    for (int i = 0; i < CaveCellCount; i += 4) {
        uint64_t word = 0;
        std::memcpy(&word, cells + i, sizeof word);
        for (uint64_t lanes = LanesInRange(word, low, high); lanes != 0; lanes &= lanes - 1) {
            int index = i + std::countr_zero(lanes) / 16;
            found.rows[index % CaveRows] |= uint64_t{1} << (index / CaveRows);
        }
    }
    return found;
}

}  // namespace cave
