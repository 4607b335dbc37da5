// The order in which the falling and creature passes visit the cave: row by row from row 23 up
// to row 1, and within a row from column 60 down to column 1.
#pragma once

#include <bit>
#include <cstdint>

#include "game/cave_model.h"

namespace cave {

// Cells holding a code from low to high, as one bit a column in each row: bit x - 1 of
// rows[y - 1] for cell (x, y).
struct FoundCells {
    uint64_t rows[game::CaveRows];
};

FoundCells FindCells(game::CellCode low, game::CellCode high);

// Visits the found cells in the passes' order.
template <typename Visit>
void VisitInScanOrder(const FoundCells& found, Visit visit) {
    for (int y = game::CaveRows; y >= 1; --y) {
        for (uint64_t left = found.rows[y - 1]; left != 0;) {
            int x = 64 - std::countl_zero(left);
            left &= ~(uint64_t{1} << (x - 1));
            visit(x, y);
        }
    }
}

}  // namespace cave
