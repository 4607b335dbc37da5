// The game's palette as a text source: 256 lines "index red green blue", each value a 6-bit
// VGA level (0-63), an optional comment after '#'. The picture file carries it in 8 bits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tools {

struct Palette {
    std::array<uint8_t, 768> levels{};   // 6-bit red, green, blue for entries 0..255
    std::array<std::string, 256> notes;  // the comment of each entry, kept for round trips
};

bool ParsePalette(const std::string& path, const std::string& text, Palette& palette,
                  std::string& error);
std::string FormatPalette(const Palette& palette);

// 8-bit form as stored in the picture file: each level v widened to (v << 2) | (v >> 4).
std::string PaletteBytes(const Palette& palette);
Palette PaletteFromBytes(const std::string& bytes768);

}  // namespace tools
