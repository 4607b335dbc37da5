// Texts of the game: strings of at most 255 characters in code page 437.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace support {

using Text = std::string;
constexpr size_t MaxTextLength = 255;

// A concatenation cut at 255 characters, as the game's texts are.
Text Concat(std::initializer_list<std::string_view> parts);

// The letters a to z upper-cased; every other character as it is.
constexpr char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The same for a key's character code.
constexpr uint8_t UpperCase(uint8_t c) {
    return static_cast<uint8_t>(UpperCase(static_cast<char>(c)));
}

}  // namespace support
