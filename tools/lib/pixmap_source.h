// Frames of pixels as a text source (the sprite file and the font file share one form) and as
// the binary file: a 27-byte header, then per frame a width byte, a height byte and the pixels
// column by column.
//
// Source form:
//   header TEXT        optional; the header's text (at most 27 characters, padded with zeros)
//   header-hex HEX     optional; the same as 54 hexadecimal digits, for headers that are not text
//   colour C N         the pixel character C stands for palette index N (255: transparent/paper)
//   frame N LABEL      frame N (numbered from 1, in order); its pixel rows follow, one line a
//                      row, up to the next blank line. A frame with no rows is 0 x 0.
// Blank lines and '#' comments are allowed between frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

constexpr int PixmapHeaderSize = 27;

struct PixmapFrame {
    int width = 0;
    int height = 0;
    std::string label;
    std::vector<uint8_t> pixels;  // column by column

    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(x * height + y)]; }
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(x * height + y)]; }
};

struct PixmapSource {
    std::string header = std::string(PixmapHeaderSize, '\0');
    std::vector<std::pair<char, int>> legend;
    std::vector<PixmapFrame> frames;
};

bool ParsePixmapSource(const std::string& path, const std::string& text, PixmapSource& source,
                       std::string& error);
// Writes the source form. Colours missing from the legend get free characters; false when
// there are more colours than characters.
bool FormatPixmapSource(PixmapSource source, std::string& text, std::string& error);

std::string EncodePixmapFile(const PixmapSource& source);
bool DecodePixmapFile(const std::string& path, const std::string& bytes, PixmapSource& source,
                      std::string& error);

}  // namespace tools
