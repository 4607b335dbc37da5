// The VGA adapter as the video BIOS presents it: the display combination test, the mode switch,
// the DAC palette and the 64,000-byte display memory of mode 13h.
#pragma once

#include <cstdint>

namespace platform::vga {

constexpr int Width = 320;
constexpr int Height = 200;
constexpr int DisplayBytes = Width * Height;
constexpr uint8_t SupportedAnswer = 0x1A;

uint8_t DisplayCombination();  // AL after function 1A00h: 1Ah when the BIOS knows it
void SetMode(uint8_t mode);    // 13h clears the display memory
uint8_t CurrentMode();
void SetDacBlock(uint16_t first, uint16_t count, const uint8_t* triples);

uint8_t* DisplayMemory();
const uint8_t* Dac();   // 256 entries of red, green, blue, 6 bits each
void DisplayWritten();  // the program has written the display memory

}  // namespace platform::vga
