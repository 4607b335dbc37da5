/*
 * Tests the bitmap font: glyph lookup by character, loading a font file into the glyph table and
 * store, and drawing text, outlines, scaled glyphs and filled blocks onto the back page. FontFile
 * builds the file the loader reads: a 27-byte filler header, then for each glyph a width byte, a
 * height byte and its pixels column by column. The fixture loads TestFace before every test, and
 * the tests clear the page to colour 9 and read results back as character grids or a count of
 * changed bytes. In glyph pixels, Ink marks pixels drawn in the ink colour and Paper those drawn
 * in the paper colour.
 */
#include "text/font.h"

#include <algorithm>

#include "screen/screen_fixture.h"
#include "temp_dir.h"

namespace {

using namespace text;

constexpr char Ink = 1;
constexpr char Paper = '\xFF';

// One glyph record: its size and its pixels column by column.
struct TestGlyph {
    int w;
    int h;
    std::string pixels;
};

std::string FontFile(const std::vector<TestGlyph>& glyphs) {
    std::string bytes(27, 'f');
    for (const TestGlyph& g : glyphs) {
        bytes += static_cast<char>(g.w);
        bytes += static_cast<char>(g.h);
        bytes += g.pixels;
    }
    return bytes;
}

// The 56 glyphs of the test face; those not named here are 0 x 0.
std::vector<TestGlyph> TestFace() {
    // Glyph numbers start at 1, so glyph n sits at index n - 1; glyph 27 is the digit 0 and glyph
    // 56 is character 156, as GlyphIndex maps them.
    std::vector<TestGlyph> glyphs(56, TestGlyph{0, 0, ""});
    glyphs[1 - 1] = {2, 3, {Ink, Ink, Ink, Ink, Paper, Ink}};                  // A
    glyphs[2 - 1] = {1, 1, {Ink}};                                             // B
    // C and D alternate ink and paper, C starting with ink and D with paper, so scaled drawing
    // shows where each column's block lands.
    glyphs[3 - 1] = {8, 1, {Ink, Paper, Ink, Paper, Ink, Paper, Ink, Paper}};  // C
    glyphs[4 - 1] = {8, 1, {Paper, Ink, Paper, Ink, Paper, Ink, Paper, Ink}};  // D
    glyphs[5 - 1] = {2, 2, {Ink, Paper, Paper, Ink}};                          // E
    glyphs[27 - 1] = {3, 1, {Ink, Ink, Ink}};                                  // 0
    glyphs[56 - 1] = {1, 2, {Paper, Ink}};                                     // pound sign
    return glyphs;
}

class FontTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        dir_.Enter();
        // Every test starts with TestFace loaded; a test that needs another file calls Load again.
        Load(FontFile(TestFace()));
    }

    void Load(const std::string& bytes) {
        dir_.Write("rombix3.FNT", bytes);
        LoadFont("rombix3.FNT");
    }

    // The page from (x, y), w x h: '.' for the background 9, '#' for ink 15, '0' for colour 0,
    // 'p' for paper 4.
    static std::vector<std::string> Piece(int x, int y, int w, int h) {
        return Grid(Back(), x, y, w, h, {{9, '.'}, {15, '#'}, {0, '0'}, {4, 'p'}});
    }

    // Colour 9 differs from every colour the tests draw, so any written byte counts as changed.
    static void Clear() { std::fill(Back(), Back() + screen::PageBytes, 9); }

    static int Changed() {
        return static_cast<int>(
            std::count_if(Back(), Back() + screen::PageBytes, [](uint8_t v) { return v != 9; }));
    }

    TempDir dir_;
};

using FontDeathTest = FontTest;

TEST(GlyphIndex, EveryCharacterHasItsFixedGlyphOrNone) {
    struct Case {
        uint8_t character;
        int glyph;
    };
    // Letters of either case map to 1 to 26, digits to 27 to 36, the listed punctuation to 37 to
    // 55 and character 156 to 56; space, underscore and the rest have no glyph.
    const Case cases[] = {
        {'A', 1},  {'Z', 26},  {'a', 1},  {'z', 26},  {'0', 27}, {'9', 36}, {'.', 37},
        {',', 38}, {'?', 39},  {'!', 40}, {'*', 41},  {'-', 42}, {'+', 43}, {'=', 44},
        {'/', 45}, {'(', 46},  {')', 47}, {'%', 48},  {'@', 49}, {';', 50}, {'>', 51},
        {'<', 52}, {'\\', 53}, {':', 54}, {'\'', 55}, {156, 56}, {' ', -1}, {'_', -1},
        {'"', -1}, {'[', -1},  {'`', -1}, {'{', -1},  {0, -1},   {255, -1}, {155, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GlyphIndex(c.character), c.glyph) << int{c.character};
    }
}

TEST_F(FontTest, GlyphSizesComeFromTheFileAndMissingOnesAreZero) {
    EXPECT_EQ(GlyphWidth('A'), 2);
    EXPECT_EQ(GlyphHeight('a'), 3);
    EXPECT_EQ(GlyphWidth('0'), 3);
    EXPECT_EQ(GlyphHeight(156), 2);
    EXPECT_EQ(GlyphWidth('F'), 0);
    EXPECT_EQ(GlyphWidth(' '), 0);
    EXPECT_EQ(GlyphHeight('_'), 0);
    // Entry 57 lies past the 56 glyphs loaded and stays zero.
    EXPECT_EQ(Font().glyphTable[57].width, 0);
    EXPECT_EQ(Font().textOutlineColour, -1);

    // A bare header, a header cut to 5 bytes and an empty file all load without an error and with
    // no glyphs, so text draws nothing.
    for (const std::string& bytes : {std::string(27, 'f'), std::string(5, 'f'), std::string()}) {
        ResetFont();
        InitFont();
        Load(bytes);
        EXPECT_EQ(GlyphWidth('A'), 0) << bytes.size();
        EXPECT_EQ(GlyphHeight('A'), 0) << bytes.size();
        Clear();
        DrawText(10, 10, 4, 15, "AB0");
        EXPECT_EQ(Changed(), 0);
    }
}

TEST_F(FontTest, TheTablesHoldExactlyTheirLimits) {
    std::vector<TestGlyph> glyphs(MaxGlyphs, TestGlyph{0, 0, ""});
    // 62,500 plus 1,500 pixel bytes fill the 64,000-byte store exactly, and glyph 64 takes the
    // last table slot.
    glyphs[0] = {250, 250, std::string(62500, Ink)};
    glyphs[63] = {150, 10, std::string(1500, Ink)};
    Load(FontFile(glyphs));
    EXPECT_EQ(Font().glyphTable[64].width, 150);
    EXPECT_EQ(Font().glyphStore[63999], Ink);
}

TEST_F(FontDeathTest, AFileThatCannotBeReadWhollyEndsTheProgram) {
    struct Case {
        std::string bytes;  // empty: no file at all
        int code;
        std::string output;
    };
    std::vector<TestGlyph> tooMany(MaxGlyphs + 1, TestGlyph{0, 0, ""});
    const std::string terminated = "\n\nProgram terminated\n$";
    // No file exits with 5. A width byte without its height, or a 2 x 2 glyph with one of its four
    // pixel bytes, gives error 100. 65 glyphs, or 64,150 pixel bytes, exit with 5.
    const Case cases[] = {
        {"", 5, "^FONT ERROR: Unable to access Font File rombix3.FNT" + terminated},
        {FontFile({{1, 1, {Ink}}}) + "\x02", 100, "^Runtime error 100: Disk read error\n$"},
        {FontFile({{1, 1, {Ink}}}) + "\x02\x02\x01", 100, "^Runtime error 100: Disk read error\n$"},
        {FontFile(tooMany), 5,
         "^FONT ERROR: Font File rombix3.FNT holds more than 64 glyphs" + terminated},
        {FontFile({{250, 250, std::string(62500, Ink)}, {150, 11, std::string(1650, Ink)}}), 5,
         "^FONT ERROR: Font File rombix3.FNT holds more than 64000 pixel bytes" + terminated},
    };
    for (const Case& c : cases) {
        // Removing the file first makes the empty case a missing file and not an empty one.
        std::remove("rombix3.FNT");
        if (!c.bytes.empty()) {
            dir_.Write("rombix3.FNT", c.bytes);
        }
        EXPECT_EXIT(
            {
                dup2(2, 1);
                LoadFont("rombix3.FNT");
            },
            ::testing::ExitedWithCode(c.code), c.output);
    }
}

TEST_F(FontTest, CentredTextXCountsASpaceAsWideAsA) {
    struct Case {
        std::string text;
        int16_t x;
    };
    // The results fit 160 minus half the summed width, rounded down. Characters with no glyph add
    // nothing and a space adds the width of A, 2. In the last case 12 x 8 + 2 + 3 = 101, giving
    // 160 - 50 = 110.
    const Case cases[] = {
        {"", 160},
        {"B", 160},
        {"AB", 159},
        {" ", 159},
        {"A A", 157},
        {"A_\"B", 159},
        {"CCCCCCCCCCCCA0", 110},  // 101 pixels
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentredTextX(c.text), c.x) << c.text;
    }
}

TEST_F(FontTest, TextIsDrawnGlyphAfterGlyphFromOnePixelRightAndBelow) {
    struct Case {
        std::string text;
        int16_t paper;
        uint8_t ink;
        std::vector<std::string> expected;
    };
    // Text drawn at (0, 0) starts at (1, 1) and each glyph follows the last with no gap. Paper 255
    // or -1 leaves paper pixels alone and ink 255 draws no ink. Characters with no glyph take no
    // room, a space does, and '.' has a 0 x 0 glyph.
    const Case cases[] = {
        {"AB", 255, 15, {"......", ".###..", ".#....", ".##...", "......"}},
        {"ab", -1, 15, {"......", ".###..", ".#....", ".##...", "......"}},
        {"A_B", 255, 15, {"......", ".###..", ".#....", ".##...", "......"}},
        {"A B", 255, 15, {"......", ".##..#", ".#....", ".##...", "......"}},
        {"AB", 4, 15, {"......", ".###..", ".#p...", ".##...", "......"}},
        {"AB", 4, 255, {"......", "......", "..p...", "......", "......"}},
        {"\x9c.", 4, 15, {"......", ".p....", ".#....", "......", "......"}},
        {"", 4, 15, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        Clear();
        DrawText(0, 0, c.paper, c.ink, c.text);
        EXPECT_EQ(Piece(0, 0, 6, 5), c.expected) << c.text << " " << c.paper << " " << int{c.ink};
    }
}

TEST_F(FontTest, AnOutlineSurroundsEachGlyphAndIsDrawnAfterTheGlyphBefore) {
    Font().textOutlineColour = 0;
    Clear();
    DrawText(1, 1, 255, 15, "B");
    // The outline takes the four side neighbours of the ink pixel but not the corners, so 5 bytes
    // change.
    EXPECT_EQ(Piece(1, 1, 3, 3), (std::vector<std::string>{".0.", "0#0", ".0."}));
    EXPECT_EQ(Changed(), 5);

    // The second outline's left stroke falls on the first glyph's ink.
    Clear();
    DrawText(0, 0, 255, 15, "BB");
    // The first B sits at (1, 1) and the second at (2, 1); the second B's outline turns (1, 1)
    // back to 0.
    EXPECT_EQ(Piece(0, 0, 5, 4), (std::vector<std::string>{".00..", "00#0.", ".00..", "....."}));

    Font().textOutlineColour = -1;
    Clear();
    DrawText(1, 1, 255, 15, "B");
    EXPECT_EQ(Changed(), 1);
}

TEST_F(FontTest, TextBeyondThePageEdgeIsCutThere) {
    struct Case {
        int16_t x;
        int16_t y;
        std::vector<int> drawn;  // the page offsets that get ink
    };
    // The 3 x 1 glyph is cut at each edge and never wraps onto the next row. At y = 199 it falls
    // on row 200, and far-off coordinates draw nothing.
    const Case cases[] = {
        {317, 0, {320 + 318, 320 + 319}},
        {-3, 5, {320 * 6}},
        {10, 198, {320 * 199 + 11, 320 * 199 + 12, 320 * 199 + 13}},
        {10, 199, {}},
        {-32000, -32000, {}},
        {32000, 100, {}},
    };
    for (const Case& c : cases) {
        Clear();
        DrawText(c.x, c.y, 255, 15, "0");
        int wrong = 0;
        for (int32_t i = 0; i < screen::PageBytes; ++i) {
            const bool ink = std::find(c.drawn.begin(), c.drawn.end(), i) != c.drawn.end();
            wrong += Back()[i] != (ink ? 15 : 9);
        }
        EXPECT_EQ(wrong, 0) << c.x << "," << c.y;
    }
}

TEST_F(FontTest, LargeGlyphsFillABlockPerInkPixelOneLargerThanTheScale) {
    struct Case {
        uint8_t character;
        int16_t w;
        int16_t h;
        std::vector<std::string> expected;  // the page from (2, 1), 26 x 5
    };
    const std::string empty(26, '.');
    // The scale is the size over the glyph size, rounded down, and each ink pixel fills a block
    // one larger than that. For C, 24 / 8 = 3 across and 1 / 1 = 1 down, so 4 x 2 blocks start at
    // x offsets 0, 6, 12 and 18. For E, 5 / 2 = 2 gives 3 x 3 blocks at (0, 0) and (2, 2), which
    // overlap on row 2. For e, 1 / 2 = 0 gives single pixels.
    const Case cases[] = {
        {'C',
         24,
         1,
         {"####..####..####..####....", "####..####..####..####....", empty, empty, empty}},
        {'D',
         24,
         1,
         {"...####..####..####..####.", "...####..####..####..####.", empty, empty, empty}},
        {'E',
         5,
         5,
         {"###.......................", "###.......................", "#####.....................",
          "..###.....................", "..###....................."}},
        {'e', 1, 1, {"#.........................", empty, empty, empty, empty}},
        {'F', 10, 10, {empty, empty, empty, empty, empty}},  // 0 x 0
        {' ', 10, 10, {empty, empty, empty, empty, empty}},
    };
    for (const Case& c : cases) {
        Clear();
        DrawLargeGlyph(2, 1, c.w, c.h, 15, c.character);
        EXPECT_EQ(Piece(2, 1, 26, 5), c.expected) << c.character;
        // Unlike text, the large glyph starts at the given point itself, and the page origin stays
        // clear.
        EXPECT_EQ(Back()[0], 9);
    }
    Clear();
    // With colour 255 the glyph draws nothing at all.
    DrawLargeGlyph(2, 1, 24, 1, 255, 'C');
    EXPECT_EQ(Changed(), 0);
}

TEST_F(FontTest, AHugeLargeGlyphCoversThePageAndNoMore) {
    Clear();
    // A 1 x 1 glyph at scale 32,767 gives a block of 32,768 each way, which is clipped to the 320
    // x 200 page.
    DrawLargeGlyph(0, 0, 32767, 32767, 15, 'B');
    EXPECT_TRUE(std::all_of(Back(), Back() + screen::PageBytes, [](uint8_t v) { return v == 15; }));
}

TEST_F(FontTest, FillBlockIsClippedAndColour255DrawsNothing) {
    Clear();
    // Only 2 x 2 of this block is on the page, and only (0, 0) of the next; colour 255 and width 0
    // add nothing, so 5 bytes change.
    FillBlock(318, 198, 5, 5, 7);
    FillBlock(-2, -2, 3, 3, 7);
    FillBlock(100, 100, 10, 10, 255);
    FillBlock(50, 50, 0, 5, 7);
    EXPECT_EQ(Changed(), 5);
    EXPECT_EQ(Back()[320 * 198 + 318], 7);
    EXPECT_EQ(Back()[63999], 7);
    EXPECT_EQ(Back()[0], 7);
}

}  // namespace
