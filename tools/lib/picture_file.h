// The full-screen picture file: a 50-byte header whose byte 34 is the frame count, each
// 320 x 200 frame as run-length codes followed by one spare byte, and the 8-bit palette in the
// last 768 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/palette.h"

namespace tools {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;
constexpr int PicturePixels = PictureWidth * PictureHeight;
constexpr int PictureDataStart = 50;

using PictureFrame = std::vector<uint8_t>;  // 64,000 indices, row by row

// Run-length codes for one frame: a byte of 192 or more repeats the next byte (byte - 192)
// times; a smaller byte is one pixel.
std::string EncodeRuns(const PictureFrame& frame);

std::string EncodePictureFile(const std::vector<PictureFrame>& frames, const Palette& palette);
bool DecodePictureFile(const std::string& path, const std::string& bytes,
                       std::vector<PictureFrame>& frames, Palette& palette, std::string& error);

// Indexed 8-bit PNG files of any size; the palette goes in as 6-bit levels widened to 8 bits.
bool WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& pixels, const Palette& palette,
                     std::string& error);
// Reads an indexed PNG (bit depths 1 to 8); its own palette is returned in 6-bit levels.
bool ReadIndexedPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels,
                    Palette& palette, std::string& error);

}  // namespace tools
