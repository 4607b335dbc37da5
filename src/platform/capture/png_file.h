// 8-bit indexed PNG files: the display's shots, and the pictures the data tools write.
#pragma once

#include <cstdint>
#include <string>

namespace platform::capture {

enum class PngResult { Written, CannotCreate, CannotWrite };

// The shape of a pixel, written as the file's pHYs chunk so that image viewers show the picture
// as the screen did: the display's pixels are 1.2 times as tall as wide (a 4:3 picture of 320 x
// 200), unless the window was asked for square ones.
enum class PixelShape { Unstated, Square, FourToThree };

// Pixels row by row; the palette as 256 red, green, blue triples of 6-bit VGA levels, each
// widened to 8 bits as (v << 2) | (v >> 4).
PngResult WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                          const uint8_t* levels, PixelShape shape = PixelShape::Unstated);

}  // namespace platform::capture
