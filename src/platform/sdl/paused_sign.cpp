/*
 * Lays out the word PAUSED as filled rectangles centred in the view, drawn from a font of 5 by 7
 * cells. Each run of lit cells in a glyph row becomes one rectangle, so a row such as "#####"
 * gives one rectangle, not five.
 */
#include "platform/sdl/paused_sign.h"

#include <algorithm>

namespace platform::sdl {
namespace {

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;
constexpr int Letters = 6;
constexpr int WordCells = Letters * GlyphWidth + Letters - 1;  // a blank cell between letters

// P, A, U, S, E, D: each row a string of five cells, '#' lit.
constexpr const char* Glyphs[Letters][GlyphHeight] = {
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},
};

}  // namespace

std::vector<ViewRect> PausedSign(const ViewRect& view) {
    // The word spans 35 cells (six letters of 5, plus 5 gaps) and takes about half the view's
    // width: w 700 gives cell 10, a word 350 wide and left at x + 175. A view narrower than 70
    // still gets one-pixel cells.
    const int cell = std::max(1, view.w / (2 * WordCells));
    const int left = view.x + (view.w - WordCells * cell) / 2;
    const int top = view.y + (view.h - GlyphHeight * cell) / 2;
    std::vector<ViewRect> rects;
    for (int letter = 0; letter < Letters; ++letter) {
        // Each letter moves six cells to the right: its own five and the blank one after it.
        const int x0 = left + letter * (GlyphWidth + 1) * cell;
        for (int row = 0; row < GlyphHeight; ++row) {
            const char* cells = Glyphs[letter][row];
            for (int i = 0; i < GlyphWidth;) {
                if (cells[i] != '#') {
                    ++i;
                    continue;
                }
                int run = 1;
                while (i + run < GlyphWidth && cells[i + run] == '#') {
                    ++run;
                }
                rects.push_back(ViewRect{x0 + i * cell, top + row * cell, run * cell, cell});
                i += run;
            }
        }
    }
    return rects;
}

}  // namespace platform::sdl
