// 8-bit indexed PNG files: the display's shots, and the pictures the data tools write.
#pragma once

#include <cstdint>
#include <string>

namespace platform::headless {

enum class PngResult { Written, CannotCreate, CannotWrite };

// Pixels row by row; the palette as 256 red, green, blue triples of 6-bit VGA levels, each
// widened to 8 bits as (v << 2) | (v >> 4).
PngResult WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                          const uint8_t* levels);

}  // namespace platform::headless
