// The one graphics mode of the game, 320 x 200 with 256 colours, and its palette of 6-bit red,
// green and blue triples.
#pragma once

#include <cstdint>

namespace screen {

constexpr int PaletteBytes = 768;

// Ends the program when the display is older than VGA.
void InitDisplay();
void SetPaletteBlock(const uint8_t* buffer, uint16_t first, uint16_t count);
void SetFullPalette(const uint8_t* buffer);
void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace screen
