/*
 * Tests the page manager over emulated EMS: a BackBuffer in ordinary memory, the display, and a
 * table of layer entries whose four-page windows are mapped one at a time into the EMS frame. With
 * LayerCount n, entries 1 to n are ScenePages and n + 1 to 2n are their Backdrops. The tests check
 * which pages the rectangle and span copies touch, and that writes stop at a page's end. They also
 * count the EMS map calls (function 0x44) each step makes, check which entry is left in the frame,
 * and test the CurtainBlit squeeze.
 */
#include "screen/pages.h"

#include <algorithm>

#include "screen_fixture.h"

namespace {

using namespace screen;
using PagesTest = ScreenTest;

// Brings every layer to one colour: Backdrops filled, ScenePages reset from them.
void ClearLayers(uint8_t colour) {
    // The Backdrops are filled first because the reset copies each Backdrop onto its own
    // ScenePage.
    FillBackdrops(colour);
    ResetSceneRect(0, 0, PageWidth, PageHeight);
}

TEST_F(PagesTest, TheBackBufferStartsClearAndTheLayerTableStepsByFourFromEight) {
    // The fixture's AllocatePages leaves the BackBuffer zeroed and LayerCount at 1.
    EXPECT_TRUE(std::all_of(Back(), Back() + PageBytes, [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(Pages().layerCount, 1);
    // Entry e starts at logical page 4 + 4e (entry 1 at 8, entry 14 at 60), so the four-page
    // windows sit back to back without overlap.
    const uint16_t expected[LayerTableEntries] = {8,  12, 16, 20, 24, 28, 32,
                                                  36, 40, 44, 48, 52, 56, 60};
    for (int e = 1; e <= LayerTableEntries; ++e) {
        EXPECT_EQ(LayerTable(e), expected[e - 1]) << e;
    }
    SetLayerCount(9);  // the table has room for seven layers only
    EXPECT_EQ(Pages().layerCount, MaxLayers);
}

// The callers keep their rectangles inside the page; one that is not stops at the page's end.
TEST_F(PagesTest, ARectangleRunningOffThePageWritesNothingBeyondIt) {
    MapLayer(1);
    // 0xEE marks the frame bytes past the page, so any write beyond PageBytes would show.
    std::fill(ems::Frame(), ems::Frame() + 65536, 0xEE);
    std::fill(Back(), Back() + PageBytes, 1);
    // The rectangle spans x 300 to 349 and y 195 to 204, past both the right and the bottom edge,
    // yet the last page byte is still written.
    CommitRect(300, 195, 50, 10);
    EXPECT_EQ(ems::Frame()[PageBytes - 1], 1);
    EXPECT_TRUE(std::all_of(ems::Frame() + PageBytes, ems::Frame() + 65536,
                            [](uint8_t v) { return v == 0xEE; }));
    // 63990 + 2000 would end at 65990, but the copy stops at the page end and leaves the next
    // frame byte untouched.
    CopySpan(BackBufferPage, MappedLayerPage, 63990, 2000);
    EXPECT_EQ(ems::Frame()[PageBytes], 0xEE);
}

TEST_F(PagesTest, LevelStartLeavesEveryPageOneColourAndScenePageOneMapped) {
    for (int layers : {1, 2, 7}) {
        SetLayerCount(static_cast<uint8_t>(layers));
        std::fill(Back(), Back() + PageBytes, 3);
        const uint32_t before = PageMaps();
        ClearLayers(174);
        // FillBackdrops maps each Backdrop and then ScenePage 1; the reset remaps twice a row.
        EXPECT_EQ(PageMaps() - before,
                  static_cast<uint32_t>(4 * (layers + 1) + 4 * 2 * PageHeight * layers));
        RestoreBackBuffer();
        EXPECT_TRUE(std::all_of(Back(), Back() + PageBytes, [](uint8_t v) { return v == 174; }));
        // Entries 1 to 2 × layers are all the ScenePages and Backdrops in use.
        for (int e = 1; e <= 2 * layers; ++e) {
            EXPECT_TRUE(LayerIs(e, 174)) << layers << " layers, entry " << e;
        }
        EXPECT_EQ(MappedEntry(), 1);
    }
}

TEST_F(PagesTest, FillBackdropsMapsScenePageOneEvenWithoutLayers) {
    SetLayerCount(0);
    const uint32_t before = PageMaps();
    FillBackdrops(5);
    // With no layers only the final mapping of ScenePage 1 is made: one window of four pages.
    EXPECT_EQ(PageMaps() - before, 4u);
    EXPECT_EQ(MappedEntry(), 1);
}

TEST_F(PagesTest, ACommittedRectangleSurvivesRestoresAndADrawingOnlyInTheBackBufferDoesNot) {
    // Two ScenePages (entries 1 and 2) and two Backdrops (entries 3 and 4), all cleared to 0.
    SetLayerCount(2);
    ClearLayers(0);
    RestoreBackBuffer();
    for (int y = 20; y < 23; ++y) {
        std::fill(Back() + PageWidth * y + 10, Back() + PageWidth * y + 15, 7);
    }
    const uint32_t before = PageMaps();
    CommitRect(10, 20, 5, 3);
    EXPECT_EQ(PageMaps() - before, 8u);  // ScenePage 2, then ScenePage 1
    EXPECT_EQ(MappedEntry(), 1);
    // This pixel is drawn only in the BackBuffer, so the next RestoreBackBuffer should overwrite
    // it.
    Back()[PageWidth * 100 + 100] = 9;

    RestoreBackBuffer();
    const std::map<uint8_t, char> legend = {{0, '.'}, {7, '7'}, {9, '9'}};
    const std::vector<std::string> committed = {
        ".......", ".77777.", ".77777.", ".77777.", ".......",
    };
    // The grid from (9, 19) adds a one-pixel border round the 5 × 3 rectangle at (10, 20).
    EXPECT_EQ(Grid(Back(), 9, 19, 7, 5, legend), committed);
    EXPECT_EQ(Back()[PageWidth * 100 + 100], 0);
    // CommitRect wrote the rectangle into both ScenePages; column 15 lies just outside it.
    for (int entry : {1, 2}) {
        EXPECT_EQ(LayerByte(entry, PageWidth * 20 + 10), 7) << entry;
        EXPECT_EQ(LayerByte(entry, PageWidth * 22 + 14), 7) << entry;
        EXPECT_EQ(LayerByte(entry, PageWidth * 22 + 15), 0) << entry;
    }
    // The Backdrops stay clear, so a later ResetSceneRect over this area would bring back colour
    // 0.
    EXPECT_TRUE(LayerIs(3, 0));
    EXPECT_TRUE(LayerIs(4, 0));

    std::fill(Back() + PageWidth * 20, Back() + PageWidth * 23, 9);
    // Only the rectangle is copied back, so the 9s beside it in the same rows remain.
    RestoreRect(10, 20, 5, 3);
    const std::vector<std::string> restored = {
        ".......", "9777779", "9777779", "9777779", ".......",
    };
    EXPECT_EQ(Grid(Back(), 9, 19, 7, 5, legend), restored);
}

TEST_F(PagesTest, RestoreRectCopiesExactlyItsRowsFromTheMappedLayer) {
    // 251 does not divide 320, so each byte's value differs from the bytes beside it and from
    // those above and below it.
    for (int32_t i = 0; i < PageBytes; ++i) {
        ems::Frame()[i] = static_cast<uint8_t>(i % 251);
    }
    std::fill(Back(), Back() + PageBytes, 255);
    const uint32_t before = PageMaps();
    // RestoreRect reads the frame as it stands and maps nothing; it covers x 15 to 304 and y 167
    // to 176.
    RestoreRect(15, 167, 290, 10);
    EXPECT_EQ(PageMaps(), before);
    int wrong = 0;
    for (int32_t i = 0; i < PageBytes; ++i) {
        const int x = i % PageWidth;
        const int y = i / PageWidth;
        const bool inside = x >= 15 && x < 305 && y >= 167 && y < 177;
        wrong += Back()[i] != (inside ? i % 251 : 255);
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PagesTest, RectanglesWithoutRowsOrWithoutLayersChangeNothing) {
    struct Case {
        uint8_t layers;
        int16_t h;
    };
    // The cases are a zero height, a negative height, and a full-page rectangle with no layers.
    const Case cases[] = {{1, 0}, {2, -3}, {0, 10}};
    for (const Case& c : cases) {
        // One layer is set up first so ScenePage 1 holds 4 before the layer count under test takes
        // effect.
        SetLayerCount(1);
        ClearLayers(4);
        std::fill(Back(), Back() + PageBytes, 6);
        SetLayerCount(c.layers);
        const uint32_t before = PageMaps();
        ResetSceneRect(0, 0, PageWidth, c.h);
        CommitRect(0, 0, PageWidth, c.h);
        RestoreRect(0, 0, PageWidth, c.h);
        EXPECT_EQ(PageMaps(), before) << int{c.layers} << " " << c.h;
        EXPECT_TRUE(LayerIs(1, 4));
        EXPECT_EQ(Back()[0], c.layers == 0 ? 4 : 6);  // RestoreRect needs no layer count
    }
}

TEST_F(PagesTest, ResetSceneRectCopiesEachBackdropToItsOwnScenePage) {
    SetLayerCount(2);
    ClearLayers(0);
    MapLayer(3);  // Backdrop 1
    std::fill(ems::Frame(), ems::Frame() + PageBytes, 31);
    MapLayer(4);  // Backdrop 2
    std::fill(ems::Frame(), ems::Frame() + PageBytes, 32);
    // Rows 185 to 197 are reset, while rows 184 and 198 keep the 0 from ClearLayers.
    ResetSceneRect(0, 185, PageWidth, 13);
    EXPECT_EQ(MappedEntry(), 1);
    for (int entry : {1, 2}) {
        const uint8_t colour = static_cast<uint8_t>(30 + entry);
        EXPECT_EQ(LayerByte(entry, PageWidth * 184 + 319), 0) << entry;
        EXPECT_EQ(LayerByte(entry, PageWidth * 185), colour) << entry;
        EXPECT_EQ(LayerByte(entry, PageWidth * 197 + 319), colour) << entry;
        EXPECT_EQ(LayerByte(entry, PageWidth * 198), 0) << entry;
    }
}

TEST_F(PagesTest, CopySpanMovesTheBytesBetweenTheChosenPages) {
    struct Case {
        uint8_t from;
        uint8_t to;
        uint16_t offset;
        uint16_t count;
        int displayWrites;
    };
    // 7680 is 24 × 320 and 51520 is 161 rows; 59200 is row 185 and 4160 is 13 rows. A copy to the
    // display counts as one write even with a count of 0.
    const Case cases[] = {
        {BackBufferPage, DisplayPage, 7680, 51520, 1},      // rows 24-184 to the display
        {MappedLayerPage, BackBufferPage, 59200, 4160, 0},  // rows 185-197 of ScenePage 1
        {BackBufferPage, DisplayPage, 0, 8000, 1},          // rows 0-24
        {BackBufferPage, DisplayPage, 100, 0, 1},           // nothing
        {DisplayPage, MappedLayerPage, 63990, 10, 0},       // up to the last byte
    };
    for (const Case& c : cases) {
        uint8_t* from = PageAt(c.from);
        uint8_t* to = PageAt(c.to);
        std::fill(from, from + PageBytes, 1);
        std::fill(to, to + PageBytes, 2);
        DisplayWrites() = 0;
        CopySpan(c.from, c.to, c.offset, c.count);
        int wrong = 0;
        for (int32_t i = 0; i < PageBytes; ++i) {
            // The sum is computed in int, so 63990 + 10 gives 64000 without wrapping the uint16_t
            // fields.
            const bool inside = i >= c.offset && i < c.offset + c.count;
            wrong += to[i] != (inside ? 1 : 2);
        }
        EXPECT_EQ(wrong, 0) << c.offset << "+" << c.count;
        EXPECT_EQ(DisplayWrites(), c.displayWrites) << c.offset << "+" << c.count;
    }
}

TEST_F(PagesTest, WholePageCopiesAndPutPixel) {
    for (int32_t i = 0; i < PageBytes; ++i) {
        Display()[i] = static_cast<uint8_t>(i % 13);
    }
    // GrabDisplay copies the display into the BackBuffer. PutPixel indexes y × 320 + x, so (319,
    // 199) is byte 63999 and (0, 1) is byte 320.
    GrabDisplay();
    EXPECT_TRUE(std::equal(Back(), Back() + PageBytes, Display()));
    PutPixel(319, 199, 77);
    PutPixel(0, 1, 78);
    EXPECT_EQ(Back()[63999], 77);
    EXPECT_EQ(Back()[320], 78);
    DisplayWrites() = 0;
    // PresentBackBuffer sends the whole BackBuffer to the display in one write.
    PresentBackBuffer();
    EXPECT_EQ(DisplayWrites(), 1);
    EXPECT_EQ(Display()[63999], 77);
    EXPECT_EQ(Display()[320], 78);
}

// Each BackBuffer row r is filled with r + 1, so a display row tells which source row it shows.
class CurtainTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (int y = 0; y < PageHeight; ++y) {
            std::fill(Back() + PageWidth * y, Back() + PageWidth * (y + 1),
                      static_cast<uint8_t>(y + 1));
        }
        // 0x77 marks display bytes the blit leaves untouched, apart from both cleared rows and
        // source rows.
        std::fill(Display(), Display() + PageBytes, 0x77);
    }

    // The source row a display row shows (its value - 1), or -1 for a row of colour 0; -2 for a
    // row that is not one colour.
    static int ShownRow(int y) {
        const uint8_t* row = Display() + PageWidth * y;
        // The lambda compares against row[0], so a row the blit changed only in part gives -2.
        if (!std::all_of(row, row + PageWidth, [row](uint8_t v) { return v == row[0]; })) {
            return -2;
        }
        return row[0] - 1;
    }

    static void Curtain(int16_t c) {
        // The band of c rows starts at 100 - c / 2, so it is centred on row 100 and shows all 200
        // source rows squeezed into it; c = 100 puts the band at rows 50 to 149.
        CurtainBlit(0, 0, 200, 0, static_cast<int16_t>(100 - c / 2), PageWidth, c);
    }
};

TEST_F(CurtainTest, TheBandShowsTheLastSourceRowOfEachDisplayRowAndBlackAround) {
    struct Case {
        int16_t c;
        std::map<int, int> shown;  // display row -> source row; every other row is colour 0
    };
    // In whole each row shows itself; in half, display row 50 + j shows source row 2j + 1, the
    // later of its two rows.
    std::map<int, int> whole;
    std::map<int, int> half;
    for (int y = 0; y < 200; ++y) {
        whole[y] = y;
    }
    for (int j = 0; j < 100; ++j) {
        half[50 + j] = 2 * j + 1;
    }
    // The expected rows fit display row j of the band showing source row ceil((j + 1) × 200 / c) −
    // 1. For c = 3 that gives rows 66, 133 and 199, shown at display rows 99 to 101.
    const Case cases[] = {
        {200, whole},
        {100, half},
        {0, {}},
        {1, {{100, 199}}},
        {3, {{99, 66}, {100, 133}, {101, 199}}},
    };
    for (const Case& c : cases) {
        std::fill(Display(), Display() + PageBytes, 0x77);
        DisplayWrites() = 0;
        Curtain(c.c);
        // Each blit reaches the display in one write, including the one with c = 0.
        EXPECT_EQ(DisplayWrites(), 1);
        for (int y = 0; y < PageHeight; ++y) {
            auto found = c.shown.find(y);
            EXPECT_EQ(ShownRow(y), found == c.shown.end() ? -1 : found->second)
                << "c " << c.c << " row " << y;
        }
    }
}

TEST_F(CurtainTest, ClosingEndsBlackAndOpeningEndsOnTheNewScreen) {
    // c runs 200, 190, down to 0, which makes 21 blits; the last has no band and leaves the
    // display black.
    for (int16_t c = 200; c >= 0; c = static_cast<int16_t>(c - 10)) {
        Curtain(c);
    }
    EXPECT_EQ(DisplayWrites(), 21);
    EXPECT_TRUE(std::all_of(Display(), Display() + PageBytes, [](uint8_t v) { return v == 0; }));
    // While c is below 200, the band covers at most rows 5 to 195 (for c = 191), so the top and
    // bottom rows stay black.
    for (int16_t c = 1; c <= 191; c = static_cast<int16_t>(c + 10)) {
        Curtain(c);
        EXPECT_EQ(ShownRow(0), -1) << c;
        EXPECT_EQ(ShownRow(199), -1) << c;
    }
    // PresentBackBuffer then puts the full new screen in place.
    PresentBackBuffer();
    EXPECT_TRUE(std::equal(Back(), Back() + PageBytes, Display()));
}

TEST_F(CurtainTest, APartOfARowGoesToItsColumnsAndTheRestOfTheBandRowStays) {
    for (int32_t i = 0; i < PageBytes; ++i) {
        Back()[i] = static_cast<uint8_t>(i % PageWidth);  // the column number
    }
    // Source columns 2 to 5 of rows 1 and 2 go to columns 5 to 8 of display rows 3 and 4. Rows
    // outside the band are cleared, while band columns outside the piece keep 0x77.
    CurtainBlit(2, 1, 2, 5, 3, 4, 2);
    const std::map<uint8_t, char> legend = {{0, '.'}, {0x77, 'o'}, {2, '2'},
                                            {3, '3'}, {4, '4'},    {5, '5'}};
    const std::vector<std::string> expected = {
        "............",  // rows 0-2 cleared
        "............", "............",
        "ooooo2345ooo",  // source rows 1 and 2, columns 2-5, at column 5
        "ooooo2345ooo",
        "............",  // from row 5 on cleared
    };
    EXPECT_EQ(Grid(Display(), 0, 0, 12, 6, legend), expected);
    // Everything from row 5 to the page end is cleared, not just the part the grid shows.
    EXPECT_TRUE(std::all_of(Display() + PageWidth * 5, Display() + PageBytes,
                            [](uint8_t v) { return v == 0; }));
}

}  // namespace
