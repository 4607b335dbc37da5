/*
 * Converts the game palette between its text source, where each of 256 lines gives an entry's
 * index and three 6-bit levels with an optional '#' note, and the 768-byte 8-bit form stored in
 * the picture file. ParsePalette and FormatPalette are inverses for the text and carry each
 * entry's note both ways. PaletteBytes widens each level to 8 bits and PaletteFromBytes narrows it
 * back.
 */
#include "lib/palette.h"

#include <cstdio>

#include "lib/tool_io.h"

namespace tools {

namespace {

// Returns the text after the first '#' with its leading blanks dropped, so FormatPalette can write
// it back as "  # note". Returns "" when the line has no note.
std::string CommentOf(const std::string& line) {
    size_t hash = line.find('#');
    if (hash == std::string::npos) {
        return "";
    }
    size_t start = line.find_first_not_of(" \t", hash + 1);
    return start == std::string::npos ? "" : line.substr(start);
}

}  // namespace

bool ParsePalette(const std::string& path, const std::string& text, Palette& palette,
                  std::string& error) {
    int next = 0;
    int number = 0;
    for (const std::string& line : SplitLines(text)) {
        ++number;
        std::vector<std::string> words = Words(StripComment(line));
        if (words.empty()) {
            continue;
        }
        long index = 0;
        if (words.size() != 4 || !ParseNumber(words[0], 0, 255, index)) {
            error = LineError(path, number, "expected \"index red green blue\"");
            return false;
        }
        // Entries must come in the order 0, 1, 2 and so on, so a missing or repeated index is
        // reported at the line where it happens.
        if (index != next) {
            error = LineError(path, number, "entry " + std::to_string(next) + " expected here");
            return false;
        }
        for (int c = 0; c < 3; ++c) {
            long level = 0;
            if (!ParseNumber(words[c + 1], 0, 63, level)) {
                error = LineError(path, number, "colour level must be 0 to 63: " + words[c + 1]);
                return false;
            }
            palette.levels[index * 3 + c] = static_cast<uint8_t>(level);
        }
        palette.notes[index] = CommentOf(line);
        ++next;
    }
    // Fewer than 256 entries is caught here, after the last line. More cannot get through, because
    // the index is limited to 255 and must equal next.
    if (next != 256) {
        error = LineError(path, number,
                          "the palette has " + std::to_string(next) + " entries; 256 are needed");
        return false;
    }
    return true;
}

std::string FormatPalette(const Palette& palette) {
    std::string text = "# index red green blue (VGA levels 0-63)\n";
    for (int i = 0; i < 256; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%3d %2d %2d %2d", i, palette.levels[i * 3],
                      palette.levels[i * 3 + 1], palette.levels[i * 3 + 2]);
        text += line;
        if (!palette.notes[i].empty()) {
            text += "  # " + palette.notes[i];
        }
        text += "\n";
    }
    return text;
}

std::string PaletteBytes(const Palette& palette) {
    std::string bytes(768, '\0');
    for (int i = 0; i < 768; ++i) {
        uint8_t v = palette.levels[i];
        // Copies the top two bits into the low two, so 63 becomes 255 and 0 stays 0. For example,
        // 32 becomes 130, and PaletteFromBytes shifts that back to 32.
        bytes[i] = static_cast<char>((v << 2) | (v >> 4));
    }
    return bytes;
}

Palette PaletteFromBytes(const std::string& bytes768) {
    Palette palette;
    // A shorter input leaves the remaining levels at zero.
    for (int i = 0; i < 768 && i < static_cast<int>(bytes768.size()); ++i) {
        palette.levels[i] = static_cast<uint8_t>(static_cast<uint8_t>(bytes768[i]) >> 2);
    }
    return palette;
}

}  // namespace tools
