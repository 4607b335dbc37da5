// The game's one proportional bitmap font: up to 64 glyphs of column-major pixels (255 paper,
// anything else ink), read from the font file, and the drawing of texts, outlined texts and
// large scaled letters into the BackBuffer.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace text {

constexpr int MaxGlyphs = 64;
constexpr int32_t GlyphStoreBytes = 64000;
constexpr uint8_t PaperByte = 255;
constexpr int16_t NoColour = -1;  // paper -1 (or 255): paper pixels are left as they are
constexpr uint8_t KeepColour = 255;

struct GlyphSize {
    int16_t width = 0;
    int16_t height = 0;
};

struct FontState {
    std::array<GlyphSize, MaxGlyphs + 1> glyphTable{};  // entries 1 to 64
    uint8_t* glyphStore = nullptr;
    int16_t textOutlineColour = NoColour;
};

FontState& Font();
// Frees the store and starts from a clean state.
void ResetFont();

void InitFont();
// Ends the program when the file cannot be opened or does not fit the tables, and through the
// run-time's read error when it ends inside a glyph.
void LoadFont(std::string_view name);
void FreeFont();

// The glyph number of a code page 437 character, -1 for none.
int GlyphIndex(uint8_t character);
int16_t GlyphWidth(uint8_t character);
int16_t GlyphHeight(uint8_t character);
// The height of a line of text: that of the letter A.
int16_t LineHeight();
int16_t CentredTextX(std::string_view text);

void DrawGlyph(int16_t x, int16_t y, int16_t paper, uint8_t ink, uint8_t character);
void DrawText(int16_t x, int16_t y, int16_t paper, uint8_t ink, std::string_view text);
void DrawLargeGlyph(int16_t x, int16_t y, int16_t boxWidth, int16_t boxHeight, uint8_t ink,
                    uint8_t character);
void FillBlock(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t colour);

}  // namespace text
