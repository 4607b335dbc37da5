/*
 * Holds the adapter's state in one object: the mode, the display memory and the palette, starting
 * at mode 3 with memory and palette all zero. Entering mode 13h and loading palette entries change
 * the picture, so both are passed on through DisplayWritten to the current backend.
 */
#include "platform/vga.h"

#include <cstring>

#include "platform/devices.h"
#include "platform/machine.h"

namespace platform::vga {
namespace {

struct VgaState {
    uint8_t mode = 3;
    uint8_t memory[DisplayBytes]{};
    uint8_t dac[768]{};
};

VgaState vga;

}  // namespace

uint8_t DisplayCombination() { return MachineFaults().noVga ? 0x00 : SupportedAnswer; }

void SetMode(uint8_t mode) {
    vga.mode = mode;
    if (mode == 0x13) {
        std::memset(vga.memory, 0, sizeof vga.memory);
        DisplayWritten();
    }
}

uint8_t CurrentMode() { return vga.mode; }

// Entries past 255 are dropped and each component is kept to its low 6 bits; for example, first
// 250 with count 10 writes only entries 250 to 255.
void SetDacBlock(uint16_t first, uint16_t count, const uint8_t* triples) {
    for (uint32_t i = 0; i < count && first + i < 256; ++i) {
        for (int c = 0; c < 3; ++c) {
            vga.dac[(first + i) * 3 + c] = static_cast<uint8_t>(triples[i * 3 + c] & 63);
        }
    }
    DisplayWritten();
}

uint8_t* DisplayMemory() { return vga.memory; }

const uint8_t* Dac() { return vga.dac; }

void DisplayWritten() { CurrentBackend().DisplayWritten(); }

}  // namespace platform::vga

namespace platform::detail {
void ResetVga() { vga::vga = vga::VgaState{}; }
}  // namespace platform::detail
