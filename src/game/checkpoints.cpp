/*
 * Gathers the play variables, a hash of the cave cells and the random generator's state into
 * labelled values, and hands them to the platform checkpoint under the caller's label. When
 * checkpoints are not wanted, nothing is computed.
 */
#include "game/checkpoints.h"

#include <iterator>

#include "game/cave_model.h"
#include "game/play_variables.h"
#include "platform/checkpoint.h"
#include "support/random.h"

namespace game {
namespace {

// FNV-1a 64 of the cells, each as two bytes, low byte first.
uint64_t CaveHash() {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (CellCode cell : HeldRecord().Cells) {
        // Both bytes of each cell go in, low byte first, so a code above 255 changes the hash as
        // well.
        for (int shift : {0, 8}) {
            hash ^= static_cast<uint8_t>(cell >> shift);
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

// Goes through uint16_t first, so a negative value such as -1 reports as 65535 rather than as a
// full 64-bit pattern.
uint64_t Signed(int16_t value) { return static_cast<uint64_t>(static_cast<uint16_t>(value)); }

}  // namespace

void ReportCheckpoint(std::string_view label) {
    // Returning here skips the whole-cave hash, so an unwatched game pays nothing for the
    // checkpoint.
    if (!platform::checkpoint::Wanted()) {
        return;
    }
    const platform::checkpoint::Value values[] = {
        {"level", Signed(Play().LevelIndex) + 1},
        {"state", Play().PlayState},
        {"score", Play().Score},
        {"time left", Play().TimeLeft},
        {"diamonds needed", Signed(Play().DiamondsNeeded)},
        {"diamonds taken", Signed(Play().DiamondsTaken)},
        {"player x", Signed(Play().PlayerX)},
        {"player y", Signed(Play().PlayerY)},
        {"pose", Signed(Play().PlayerPose)},
        {"tick count", Signed(Play().TickCount)},
        {"idle ticks", Signed(Play().IdleTicks)},
        {"cave", CaveHash()},
        {"random", support::GeneratorState()},
    };
    platform::checkpoint::Report(label, values, std::size(values));
}

}  // namespace game
