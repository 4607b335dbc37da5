/*
 * Keeps the font's glyph sizes and one store of glyph pixels. InitFont allocates the store, and
 * LoadFont then fills it and the sizes through the shared frame-file reader. GlyphIndex maps
 * characters to glyph numbers, and a glyph's pixels are found by summing the sizes of the glyphs
 * before it. All drawing goes through screen::PutPixel, clipped to ClipRect and the page.
 */
#include "text/font.h"

#include <algorithm>
#include <cmath>

#include "screen/frame_file.h"
#include "screen/pages.h"
#include "support/runtime.h"

namespace text {
namespace {

// Glyph 37 is '.', so '/' at position 8 of Marks is glyph 45, and the last mark, '\'' at 18, is
// glyph 55, just below the pound sign's 56.
constexpr int FirstMarkGlyph = 37;
// The punctuation marks in glyph order from glyph 37.
constexpr std::string_view Marks = ".,?!*-+=/()%@;><\\:'";
constexpr uint8_t PoundSign = 156;
constexpr int PoundGlyph = 56;

FontState font;

constexpr screen::FrameFileKind FontFile{"FONT", "Font File", "glyphs", MaxGlyphs, GlyphStoreBytes};

// The glyphs lie back to back: glyph g begins after the pixels of glyphs 1 to g - 1.
int32_t GlyphOffset(int glyph) {
    // Example: with glyph 1 of 8×10 and glyph 2 of 6×10, glyph 3 begins at byte 80 + 60 = 140.
    int32_t offset = 0;
    for (int g = 1; g < glyph; ++g) {
        offset += font.glyphTable[g].width * font.glyphTable[g].height;
    }
    return offset;
}

// ClipRect, and never beyond the page.
struct Bounds {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

Bounds ClipBounds() {
    const screen::ClipRectangle& clip = screen::Pages().clipRect;
    // Right and bottom are one past the last pixel, since Inside tests them with <.
    return Bounds{std::max<int32_t>(clip.left, 0), std::max<int32_t>(clip.top, 0),
                  std::min<int32_t>(clip.right, screen::PageWidth),
                  std::min<int32_t>(clip.bottom, screen::PageHeight)};
}

bool Inside(const Bounds& b, int32_t x, int32_t y) {
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

// Every pixel of the rectangle inside ClipRect, row by row; only those are visited, so a huge
// block costs no more than the page.
void FillClipped(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t colour) {
    if (colour == KeepColour) {
        return;
    }
    const Bounds b = ClipBounds();
    // The rectangle is intersected with the bounds. A zero or negative width or height leaves left
    // >= right or top >= bottom, so nothing is drawn.
    const int32_t top = std::max(y, b.top);
    const int32_t bottom = std::min(y + height, b.bottom);
    const int32_t left = std::max(x, b.left);
    const int32_t right = std::min(x + width, b.right);
    for (int32_t row = top; row < bottom; ++row) {
        for (int32_t col = left; col < right; ++col) {
            screen::PutPixel(static_cast<int16_t>(col), static_cast<int16_t>(row), colour);
        }
    }
}

}  // namespace

FontState& Font() { return font; }

void ResetFont() {
    support::FreeBlock(font.glyphStore);
    font = FontState{};
}

void InitFont() {
    font.glyphStore = support::AllocateBlock(GlyphStoreBytes);
    font.glyphTable.fill(GlyphSize{});
    font.textOutlineColour = NoColour;
}

void LoadFont(std::string_view name) {
    screen::ReadFrameFile(name, FontFile, font.glyphStore,
                          [](int g, uint8_t width, uint8_t height) {
                              font.glyphTable[g] = GlyphSize{width, height};
                          });
}

void FreeFont() { support::FreeBlock(font.glyphStore); }

// Letters of either case share glyphs 1 to 26 ('A' is 65 - 64, 'a' is 97 - 96). Digits take 27 to
// 36 ('0' is 48 - 21), the marks take 37 to 55 and the pound sign takes 56. No character maps
// above 56.
int GlyphIndex(uint8_t character) {
    if (character >= 'A' && character <= 'Z') {
        return character - 64;
    }
    if (character >= 'a' && character <= 'z') {
        return character - 96;
    }
    if (character >= '0' && character <= '9') {
        return character - 21;
    }
    if (character == PoundSign) {
        return PoundGlyph;
    }
    const size_t mark = Marks.find(static_cast<char>(character));
    return mark == std::string_view::npos ? -1 : FirstMarkGlyph + static_cast<int>(mark);
}

int16_t GlyphWidth(uint8_t character) {
    const int glyph = GlyphIndex(character);
    return glyph < 0 ? 0 : font.glyphTable[glyph].width;
}

int16_t GlyphHeight(uint8_t character) {
    const int glyph = GlyphIndex(character);
    return glyph < 0 ? 0 : font.glyphTable[glyph].height;
}

int16_t LineHeight() { return GlyphHeight('A'); }

// A space counts as wide as 'A', so that the measure agrees with DrawText.
int16_t CentredTextX(std::string_view text) {
    int32_t total = 0;
    for (char c : text) {
        total += c == ' ' ? GlyphWidth('A') : GlyphWidth(static_cast<uint8_t>(c));
    }
    // Centred about column 160: a text 100 pixels wide starts at 160 - 50 = 110. Characters
    // without a glyph add nothing.
    return static_cast<int16_t>(160 - total / 2);
}

// The glyph's top-left pixel goes to (x + 1, y + 1). Clipped pixels still take their byte.
void DrawGlyph(int16_t x, int16_t y, int16_t paper, uint8_t ink, uint8_t character) {
    const int glyph = GlyphIndex(character);
    if (glyph < 0) {
        return;
    }
    const GlyphSize size = font.glyphTable[glyph];
    // p walks the pixels column by column, so it advances for clipped pixels too; the clip test
    // therefore comes after the read.
    const uint8_t* p = font.glyphStore + GlyphOffset(glyph);
    const bool drawPaper = paper != KeepColour && paper != NoColour;
    const Bounds b = ClipBounds();
    for (int32_t i = 1; i <= size.width; ++i) {
        for (int32_t j = 1; j <= size.height; ++j) {
            const uint8_t pixel = *p++;
            const int32_t px = x + i;
            const int32_t py = y + j;
            if (!Inside(b, px, py)) {
                continue;
            }
            const auto column = static_cast<int16_t>(px);
            const auto row = static_cast<int16_t>(py);
            // Byte 255 is paper. Every other byte is ink and is drawn in the single ink colour,
            // whatever its value.
            if (pixel != PaperByte) {
                if (ink != KeepColour) {
                    screen::PutPixel(column, row, ink);
                }
            } else if (drawPaper) {
                screen::PutPixel(column, row, static_cast<uint8_t>(paper));
            }
        }
    }
}

// With the outline on, each character's outline is drawn just before its glyph, so it may cover
// the last column of the glyph before.
void DrawText(int16_t x, int16_t y, int16_t paper, uint8_t ink, std::string_view text) {
    int16_t pen = x;
    for (char c : text) {
        const auto character = static_cast<uint8_t>(c);
        if (character == ' ') {
            pen = static_cast<int16_t>(pen + GlyphWidth('A'));
            continue;
        }
        const int16_t outline = font.textOutlineColour;
        // A negative colour turns the outline off. Otherwise the glyph is drawn in that colour one
        // pixel left, up, right and down, and the glyph itself goes on top.
        if (outline >= 0) {
            const auto colour = static_cast<uint8_t>(outline);
            DrawGlyph(static_cast<int16_t>(pen - 1), y, NoColour, colour, character);
            DrawGlyph(pen, static_cast<int16_t>(y - 1), NoColour, colour, character);
            DrawGlyph(static_cast<int16_t>(pen + 1), y, NoColour, colour, character);
            DrawGlyph(pen, static_cast<int16_t>(y + 1), NoColour, colour, character);
        }
        DrawGlyph(pen, y, paper, ink, character);
        // A character without a glyph advances the pen by 0 and draws nothing.
        pen = static_cast<int16_t>(pen + GlyphWidth(character));
    }
}

// Each ink pixel becomes a block one pixel larger than the truncated scale, so neighbouring
// blocks overlap and leave no gaps.
void DrawLargeGlyph(int16_t x, int16_t y, int16_t boxWidth, int16_t boxHeight, uint8_t ink,
                    uint8_t character) {
    const int glyph = GlyphIndex(character);
    if (glyph < 0) {
        return;
    }
    const GlyphSize size = font.glyphTable[glyph];
    if (size.width == 0 || size.height == 0) {
        return;
    }
    // Example: a 5×7 glyph in a 40×56 box gives scales of 8 and 8, so each ink pixel becomes a 9×9
    // block, placed 8 pixels apart.
    const double sx = static_cast<double>(boxWidth) / size.width;
    const double sy = static_cast<double>(boxHeight) / size.height;
    const auto blockWidth = static_cast<int32_t>(std::trunc(sx)) + 1;
    const auto blockHeight = static_cast<int32_t>(std::trunc(sy)) + 1;
    const uint8_t* p = font.glyphStore + GlyphOffset(glyph);
    for (int32_t i = 0; i < size.width; ++i) {
        // Column starts are truncated: with a scale of 2.5 they fall at 0, 2, 5 and 7.
        const int32_t px = x + static_cast<int32_t>(std::trunc(i * sx));
        for (int32_t j = 0; j < size.height; ++j) {
            // Paper pixels are skipped, so the box keeps its background there.
            if (*p++ != PaperByte) {
                FillClipped(px, y + static_cast<int32_t>(std::trunc(j * sy)), blockWidth,
                            blockHeight, ink);
            }
        }
    }
}

// Clipped like the large glyphs' blocks; colour 255 draws nothing.
void FillBlock(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t colour) {
    FillClipped(x, y, width, height, colour);
}

}  // namespace text
