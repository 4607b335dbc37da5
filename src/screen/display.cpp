/*
 * Sets the one graphics mode after checking the display, and writes palette entries to the VGA
 * DAC. Every palette setter ends in one block write of red, green and blue triples.
 */
#include "screen/display.h"

#include "platform/vga.h"
#include "support/status.h"

namespace screen {
namespace {

// The BIOS mode number for 320 x 200 with 256 colours.
constexpr uint8_t GraphicsMode = 0x13;

}  // namespace

void InitDisplay() {
    // Only the support of the display-combination function is tested, not the adapter it names.
    if (platform::vga::DisplayCombination() != platform::vga::SupportedAnswer) {
        support::FatalError("DISPLAY", "This program requires VGA");
    }
    support::ShowStatus("DISPLAY", "Changing to MCGA display mode");
    platform::vga::SetMode(GraphicsMode);
}

void SetPaletteBlock(const uint8_t* buffer, uint16_t first, uint16_t count) {
    platform::vga::SetDacBlock(first, count, buffer);
}

void SetFullPalette(const uint8_t* buffer) { SetPaletteBlock(buffer, 0, 256); }

// One entry is written as a block of one triple starting at its index.
void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    const uint8_t entry[3] = {red, green, blue};
    SetPaletteBlock(entry, index, 1);
}

}  // namespace screen
