/*
 * Converts sprite and font pixel maps between the text source and the binary file, with
 * PixmapSource holding the data in between. ParsePixmapSource walks the lines and hands colour,
 * header and frame lines to a Parser, which records any error through Fail. Pixel rows are looked
 * up in the legend built from the colour lines seen so far, so colour lines must come before the
 * frames that use them. FormatPixmapSource goes the other way and adds characters for indices that
 * have none. EncodePixmapFile and DecodePixmapFile copy the header, then each frame's two size
 * bytes and its column-major pixels.
 */
#include "lib/pixmap_source.h"

#include <cstdio>

#include "lib/tool_io.h"

namespace tools {

namespace {

// Every printable character but the blank, the plainest first.
const std::string FreeSymbols =
    ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@%&*+=-:;~$!?/"
    "|<>^_()[]{},'`\"\\";

// Searches the legend in order; -1 means the character has no colour line.
int IndexOf(const PixmapSource& source, char symbol) {
    for (const auto& [c, index] : source.legend) {
        if (c == symbol) {
            return index;
        }
    }
    return -1;
}

// Returns the first character mapped to the index, so when two characters share an index the
// earlier one is written. 0 means no character has been given.
char SymbolOf(const PixmapSource& source, int index) {
    for (const auto& [c, i] : source.legend) {
        if (i == index) {
            return c;
        }
    }
    return 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Holds references to the caller's path, source and error, so every method writes straight into
// them and Fail can report any line.
struct Parser {
    const std::string& path;
    PixmapSource& source;
    std::string& error;

    bool Fail(int line, const std::string& message) {
        error = LineError(path, line, message);
        return false;
    }

    bool ParseColour(int line, const std::string& text) {
        // The character must sit at offset 7: "colour", exactly one blank, the character, then a
        // blank or the end of the line. It is taken before comments are stripped, so '#' can be a
        // pixel character, as in "colour # 255".
        if (text.size() < 8 || text[6] != ' ' || text[7] == ' ' || text[7] == '\t' ||
            (text.size() > 8 && text[8] != ' ')) {
            return Fail(line, "expected \"colour C N\" with one pixel character C");
        }
        char symbol = text[7];
        // Only the text after the character is comment-stripped, so a '#' used as the character is
        // not mistaken for a comment.
        std::vector<std::string> words = Words(StripComment(text.substr(8)));
        long index = 0;
        if (words.size() != 1 || !ParseNumber(words[0], 0, 255, index)) {
            return Fail(line, "expected a palette index 0 to 255 after the colour character");
        }
        // Each character may be given only once, but two characters may share an index.
        if (IndexOf(source, symbol) >= 0) {
            return Fail(line, "the character '" + std::string(1, symbol) + "' is given twice");
        }
        source.legend.emplace_back(symbol, static_cast<int>(index));
        return true;
    }

    bool ParseHeader(int line, const std::string& key, const std::string& value) {
        if (key == "header") {
            if (value.size() > PixmapHeaderSize) {
                return Fail(line, "the header text is longer than 27 characters");
            }
            // Pads with zero bytes to the full 27, so "ABC" becomes ABC followed by 24 zeros.
            source.header = value + std::string(PixmapHeaderSize - value.size(), '\0');
            return true;
        }
        if (value.size() != 2 * PixmapHeaderSize) {
            return Fail(line, "header-hex needs 54 hexadecimal digits");
        }
        for (int i = 0; i < PixmapHeaderSize; ++i) {
            // Two digits make each byte, high digit first, so "4a" gives 74.
            int high = HexValue(value[2 * i]), low = HexValue(value[2 * i + 1]);
            if (high < 0 || low < 0) {
                return Fail(line, "header-hex needs 54 hexadecimal digits");
            }
            source.header[i] = static_cast<char>(high * 16 + low);
        }
        return true;
    }

    // The rows of a frame start at lines[first]; returns the index after the last row.
    bool ParseRows(const std::vector<std::string>& lines, size_t first, PixmapFrame& frame,
                   size_t& next) {
        size_t end = first;
        // Rows run up to the next empty line. They are not comment-stripped, so '#' and blanks
        // inside a row are pixels, and any comment after a frame must come after an empty line.
        while (end < lines.size() && !lines[end].empty()) {
            ++end;
        }
        frame.height = static_cast<int>(end - first);
        // The first row sets the width that every other row must match.
        frame.width = frame.height == 0 ? 0 : static_cast<int>(lines[first].size());
        if (frame.width > 255 || frame.height > 255) {
            // first is the 0-based index of the first row, which equals the 1-based number of the
            // frame line, so the error names the frame line.
            return Fail(static_cast<int>(first), "a frame is at most 255 x 255 pixels");
        }
        frame.pixels.assign(static_cast<size_t>(frame.width * frame.height), 0);
        for (size_t row = first; row < end; ++row) {
            int line = static_cast<int>(row + 1);
            if (static_cast<int>(lines[row].size()) != frame.width) {
                return Fail(line, "row is " + std::to_string(lines[row].size()) +
                                      " pixels wide; the frame's first row is " +
                                      std::to_string(frame.width));
            }
            for (int x = 0; x < frame.width; ++x) {
                int index = IndexOf(source, lines[row][x]);
                if (index < 0) {
                    return Fail(line, "column " + std::to_string(x + 1) + ": the character '" +
                                          std::string(1, lines[row][x]) + "' has no colour line");
                }
                // Rows are read top to bottom but stored column by column through At.
                frame.At(x, static_cast<int>(row - first)) = static_cast<uint8_t>(index);
            }
        }
        next = end;
        return true;
    }

    bool ParseFrame(const std::vector<std::string>& lines, size_t& i) {
        int line = static_cast<int>(i + 1);
        std::vector<std::string> words = Words(StripComment(lines[i]));
        long number = 0;
        // Frame numbers must run 1, 2, 3 and so on in file order. The number only checks that
        // order and is not stored.
        if (words.size() < 2 || !ParseNumber(words[1], 1, 65535, number)) {
            return Fail(line, "expected \"frame N LABEL\"");
        }
        if (number != static_cast<long>(source.frames.size()) + 1) {
            return Fail(line, "frame " + std::to_string(source.frames.size() + 1) +
                                  " expected here, not " + words[1]);
        }
        PixmapFrame frame;
        // The label is the remaining words joined by single blanks.
        for (size_t w = 2; w < words.size(); ++w) {
            frame.label += (frame.label.empty() ? "" : " ") + words[w];
        }
        // Passes i as next, so i ends on the empty line after the rows, or past the last line, and
        // the caller's loop steps beyond it.
        if (!ParseRows(lines, i + 1, frame, i)) {
            return false;
        }
        source.frames.push_back(std::move(frame));
        return true;
    }
};

// Writes "header TEXT" only when parsing it back gives the same 27 bytes. For that, the text must
// be followed by zero bytes to the end, be printable without '#', and not begin or end with a
// blank, since parsing drops those. Any other header goes out as header-hex, and an all-zero
// header gives no line at all.
std::string HeaderLine(const std::string& header) {
    size_t length = header.find('\0');
    std::string text = header.substr(0, length);
    bool printable = header.find_first_not_of('\0', text.size()) == std::string::npos &&
                     (text.empty() || text.front() != ' ') && (text.empty() || text.back() != ' ');
    for (char c : text) {
        printable = printable && c >= 32 && c < 127 && c != '#';
    }
    if (printable) {
        return text.empty() ? "" : "header " + text + "\n";
    }
    std::string hex;
    for (char c : header) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<uint8_t>(c));
        hex += digits;
    }
    return "header-hex " + hex + "\n";
}

}  // namespace

bool ParsePixmapSource(const std::string& path, const std::string& text, PixmapSource& source,
                       std::string& error) {
    // Resets the output, so a failed or repeated parse keeps no frames or colours from earlier
    // input.
    source = PixmapSource{};
    Parser parser{path, source, error};
    std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        int line = static_cast<int>(i + 1);
        // Colour lines are matched on their raw text, because stripping comments first would cut
        // off a '#' character.
        if (lines[i].rfind("colour", 0) == 0) {
            if (!parser.ParseColour(line, lines[i])) {
                return false;
            }
            continue;
        }
        std::string content = StripComment(lines[i]);
        std::vector<std::string> words = Words(content);
        if (words.empty()) {
            continue;
        }
        if (words[0] == "frame") {
            if (!parser.ParseFrame(lines, i)) {
                return false;
            }
        } else if (words[0] == "header" || words[0] == "header-hex") {
            // The value keeps its inner spacing and takes everything after the key and the blanks
            // that follow it.
            size_t start = content.find_first_not_of(" \t", words[0].size());
            std::string value = start == std::string::npos ? "" : content.substr(start);
            if (!parser.ParseHeader(line, words[0], value)) {
                return false;
            }
        } else {
            return parser.Fail(line, "unknown line \"" + words[0] + "\"");
        }
    }
    return true;
}

// source is a copy, so characters added to its legend never reach the caller.
bool FormatPixmapSource(PixmapSource source, std::string& text, std::string& error) {
    for (const PixmapFrame& frame : source.frames) {
        // Pixels are scanned frame by frame, column by column. Each index without a character gets
        // the first FreeSymbols character not yet in the legend, so with an empty legend the
        // indices get '.', '#', 'a' and so on in order of first appearance.
        for (uint8_t index : frame.pixels) {
            if (SymbolOf(source, index) != 0) {
                continue;
            }
            size_t free = FreeSymbols.find_first_not_of([&source] {
                std::string used;
                for (const auto& entry : source.legend) {
                    used += entry.first;
                }
                return used;
            }());
            if (free == std::string::npos) {
                error = "too many colours for the source form (at most " +
                        std::to_string(FreeSymbols.size()) + ")";
                return false;
            }
            source.legend.emplace_back(FreeSymbols[free], index);
        }
    }
    // Every legend entry is written, even if no frame uses it.
    text = HeaderLine(source.header);
    for (const auto& [symbol, index] : source.legend) {
        text += "colour " + std::string(1, symbol) + " " + std::to_string(index) + "\n";
    }
    for (size_t f = 0; f < source.frames.size(); ++f) {
        const PixmapFrame& frame = source.frames[f];
        // Each frame starts after an empty line, which is what ends the previous frame's rows when
        // the text is parsed.
        text += "\nframe " + std::to_string(f + 1) + (frame.label.empty() ? "" : " ") +
                frame.label + "\n";
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                text += SymbolOf(source, frame.At(x, y));
            }
            text += "\n";
        }
    }
    return true;
}

std::string EncodePixmapFile(const PixmapSource& source) {
    std::string bytes = source.header;
    // Pads or cuts the header to exactly 27 bytes.
    bytes.resize(PixmapHeaderSize, '\0');
    for (const PixmapFrame& frame : source.frames) {
        // Width and height are single bytes, and ParseRows keeps both at 255 or less.
        bytes += static_cast<char>(frame.width);
        bytes += static_cast<char>(frame.height);
        bytes.append(frame.pixels.begin(), frame.pixels.end());
    }
    return bytes;
}

bool DecodePixmapFile(const std::string& path, const std::string& bytes, PixmapSource& source,
                      std::string& error) {
    source = PixmapSource{};
    if (bytes.size() < PixmapHeaderSize) {
        error = path + ": shorter than the 27-byte header";
        return false;
    }
    source.header = bytes.substr(0, PixmapHeaderSize);
    size_t at = PixmapHeaderSize;
    // Frames are read until the bytes run out; there is no frame count, so a file that ends right
    // after the header holds no frame.
    while (at < bytes.size()) {
        PixmapFrame frame;
        if (at + 2 > bytes.size()) {
            error = path + ": frame " + std::to_string(source.frames.size() + 1) +
                    " is cut off after its width";
            return false;
        }
        frame.width = static_cast<uint8_t>(bytes[at]);
        frame.height = static_cast<uint8_t>(bytes[at + 1]);
        // At most 255 x 255, so one frame's pixels take at most 65,025 bytes.
        size_t size = static_cast<size_t>(frame.width * frame.height);
        at += 2;
        if (at + size > bytes.size()) {
            error = path + ": frame " + std::to_string(source.frames.size() + 1) +
                    " is cut off inside its pixels";
            return false;
        }
        frame.pixels.assign(bytes.begin() + static_cast<long>(at),
                            bytes.begin() + static_cast<long>(at + size));
        at += size;
        source.frames.push_back(std::move(frame));
    }
    return true;
}

}  // namespace tools
