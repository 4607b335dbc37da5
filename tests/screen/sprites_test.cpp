/*
 * Checks the sprite loader and drawer against files built in memory. Each test writes a frame file
 * into a scratch directory, loads it and draws onto the back page, then compares page bytes or
 * frame table entries. SpriteFile lays out the format the loader reads: a filler header, then for
 * each frame one width byte, one height byte and width times height pixel bytes. Load always gives
 * sprites 1 to 40 a one-frame animation on the frame of the same number, so drawing sprite n shows
 * frame n; any other sprite numbers are set up by the test itself.
 */
#include "screen/sprites.h"

#include <algorithm>

#include "screen/frame_file.h"
#include "screen_fixture.h"
#include "temp_dir.h"

namespace {

using namespace screen;

// One frame of a sprite file: its size and its pixels column by column.
struct TestFrame {
    int w;
    int h;
    std::string pixels;
};

// Every one of the w * h pixels gets the same colour, so each drawn pixel of the frame shows that
// value; a w or h of 0 gives a frame with no pixel bytes.
TestFrame Solid(int w, int h, uint8_t colour) {
    return TestFrame{w, h, std::string(static_cast<size_t>(w * h), static_cast<char>(colour))};
}

std::string SpriteFile(const std::vector<TestFrame>& frames) {
    std::string bytes(FrameFileHeaderBytes, 'h');
    for (const TestFrame& f : frames) {
        // Width and height take one byte each, so frames up to 255 x 255 can be written.
        bytes += static_cast<char>(f.w);
        bytes += static_cast<char>(f.h);
        bytes += f.pixels;
    }
    return bytes;
}

class SpritesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Entering the scratch directory lets the tests load the file by the bare name that the
        // error messages print.
        dir_.Enter();
    }

    // Writes the file, loads it and sets up sprites 1 to 40 as the game does.
    uint16_t Load(const std::string& bytes) {
        dir_.Write("rombix3.spr", bytes);
        const uint16_t count = LoadSprites("rombix3.spr");
        for (uint16_t v = 1; v <= 40; ++v) {
            // Frame v with first and last both v and delay 1 keeps sprite v on one frame however
            // often it is drawn.
            SetSpriteAnimation(v, v, v, 1);
        }
        return count;
    }

    // The colour a 1 x 1 sprite leaves at (0, 0) when drawn there.
    static int Shown(uint16_t n) {
        // Clearing the pixel first makes a sprite that draws nothing read back as 0; each call
        // also counts as a draw, so it moves the sprite's animation on.
        Back()[0] = 0;
        DrawSprite(0, 0, n);
        return Back()[0];
    }

    TempDir dir_;
};

using SpritesDeathTest = SpritesTest;

TEST_F(SpritesTest, TheFramesAreReadToTheEndOfTheFile) {
    struct Case {
        std::string bytes;
        uint16_t count;
        std::vector<FrameSize> sizes;
    };
    // A header alone and a file of 10 filler bytes both give no frames, frames of zero width or
    // height still count and keep their sizes, and 255 x 250 is the largest frame written.
    const Case cases[] = {
        {SpriteFile({}), 0, {}},
        {std::string(10, 'h'), 0, {}},
        {SpriteFile({Solid(2, 3, 1), Solid(0, 5, 2), Solid(4, 0, 3), Solid(1, 1, 4)}),
         4,
         {{2, 3}, {0, 5}, {4, 0}, {1, 1}}},
        {SpriteFile({Solid(255, 250, 1)}), 1, {{255, 250}}},
    };
    for (const Case& c : cases) {
        // Resetting before each case empties the tables, so the zero entry after the last frame
        // must come from this load and not from an earlier case.
        ResetSprites();
        InitSprites();
        EXPECT_EQ(Load(c.bytes), c.count);
        for (size_t f = 0; f < c.sizes.size(); ++f) {
            // Frame f of the case, counted from 0, is table entry f + 1.
            EXPECT_EQ(Sprites().frameTable[f + 1].width, c.sizes[f].width) << f;
            EXPECT_EQ(Sprites().frameTable[f + 1].height, c.sizes[f].height) << f;
        }
        EXPECT_EQ(Sprites().frameTable[c.count + 1].width, 0);
    }
}

TEST_F(SpritesTest, TheTablesHoldExactlyTheirLimits) {
    // All MaxFrames frames are empty except the last, a 1 x 1 frame in colour 42, so the load must
    // reach the final table slot; Load returns 512 for it.
    std::vector<TestFrame> frames(MaxFrames, Solid(0, 0, 0));
    frames[511] = Solid(1, 1, 42);
    EXPECT_EQ(Load(SpriteFile(frames)), 512);
    // Sprite 100 lies outside the 1 to 40 that Load sets up, so it is pointed at frame 512 here.
    SetSpriteAnimation(100, 512, 512, 1);
    DrawSprite(7, 7, 100);
    EXPECT_EQ(Back()[PageWidth * 7 + 7], 42);

    // 62,500 + 1,500 pixel bytes fill the store to its last byte.
    EXPECT_EQ(Load(SpriteFile({Solid(250, 250, 1), Solid(150, 10, 2)})), 2);
    // Frame 2 is stored after frame 1's 62,500 bytes; its last column is x = 149 and its last row
    // y = 9, so this pixel comes from store byte 63,999.
    DrawSprite(0, 0, 2);
    EXPECT_EQ(Back()[PageWidth * 9 + 149], 2);
}

TEST_F(SpritesDeathTest, AFileThatCannotBeReadWhollyEndsTheProgram) {
    struct Case {
        std::string bytes;  // empty: no file at all
        int code;
        std::string output;
    };
    std::vector<TestFrame> tooMany(MaxFrames + 1, Solid(0, 0, 0));
    // No file exits with 5. A width byte without its height, or a 3 x 3 frame with 8 of its 9
    // pixel bytes, gives runtime error 100. 513 frames or 64,001 pixel bytes exit with 5, and a
    // single 255 x 255 frame of 65,025 bytes is over the store on its own.
    const Case cases[] = {
        {"", 5, "^GFX ERROR: Unable to access Sprite File rombix3.spr\n\nProgram terminated\n$"},
        {SpriteFile({Solid(2, 2, 1)}) + "\x03", 100, "^Runtime error 100: Disk read error\n$"},
        {SpriteFile({Solid(2, 2, 1)}) + "\x03\x03" + std::string(8, 'p'), 100,
         "^Runtime error 100: Disk read error\n$"},
        {SpriteFile(tooMany), 5,
         "^GFX ERROR: Sprite File rombix3.spr holds more than 512 frames\n\nProgram "
         "terminated\n$"},
        {SpriteFile({Solid(250, 250, 1), Solid(150, 10, 2), Solid(1, 1, 3)}), 5,
         "^GFX ERROR: Sprite File rombix3.spr holds more than 64000 pixel bytes\n\nProgram "
         "terminated\n$"},
        {SpriteFile({Solid(255, 255, 1)}), 5, "holds more than 64000 pixel bytes"},
    };
    for (const Case& c : cases) {
        // Removing the file first makes the empty case mean no file at all, whatever an earlier
        // case wrote.
        std::remove("rombix3.spr");
        if (!c.bytes.empty()) {
            dir_.Write("rombix3.spr", c.bytes);
        }
        EXPECT_EXIT(
            {
                dup2(2, 1);
                LoadSprites("rombix3.spr");
            },
            ::testing::ExitedWithCode(c.code), c.output);
    }
}

TEST_F(SpritesTest, PixelsGoColumnByColumnAndTheTransparentOnesLeaveThePage) {
    // The columns are (1, 2), (3, 255) and (5, 6), so drawn at (1, 1) the 255 falls on (2, 2).
    Load(SpriteFile({TestFrame{3, 2, "\x01\x02\x03\xff\x05\x06"}}));
    std::fill(Back(), Back() + PageBytes, 9);
    DrawSprite(1, 1, 1);
    // 255 has its own letter so that a transparent pixel written to the page would show as T and
    // not as the background dot.
    const std::map<uint8_t, char> legend = {{9, '.'}, {1, '1'}, {2, '2'},  {3, '3'},
                                            {5, '5'}, {6, '6'}, {255, 'T'}};
    const std::vector<std::string> expected = {
        ".....",
        ".135.",
        ".2.6.",
        ".....",
    };
    EXPECT_EQ(Grid(Back(), 0, 0, 5, 4, legend), expected);
}

// A 23 x 23 frame whose pixel (i, j) has a value of its own.
uint8_t Marked(int i, int j) { return static_cast<uint8_t>(1 + (i * 23 + j) % 200); }

TEST_F(SpritesTest, ClippedPixelsAreSkippedInTheDataSoTheVisiblePartIsNotShifted) {
    TestFrame frame{23, 23, ""};
    // The outer index i is the column, matching the file's column-by-column order, so Marked(i, j)
    // is the pixel at x offset i and y offset j.
    for (int i = 0; i < 23; ++i) {
        for (int j = 0; j < 23; ++j) {
            frame.pixels += static_cast<char>(Marked(i, j));
        }
    }
    Load(SpriteFile({frame}));
    struct Case {
        int16_t x;
        int16_t y;
    };
    // The cases clip the right and bottom edges (20 of 23 columns and rows left), the top-left
    // corner, a sprite wholly off the left, and one with only its top row and 10 columns on the
    // page.
    for (const Case& c : {Case{300, 180}, Case{-5, -3}, Case{-30, 0}, Case{310, 199}}) {
        std::fill(Back(), Back() + PageBytes, 0);
        DrawSprite(c.x, c.y, 1);
        int wrong = 0;
        for (int y = 0; y < PageHeight; ++y) {
            for (int x = 0; x < PageWidth; ++x) {
                const int i = x - c.x;
                const int j = y - c.y;
                const bool covered = i >= 0 && i < 23 && j >= 0 && j < 23;
                // Every page byte is checked: covered bytes must hold the frame's own value, which
                // Marked keeps between 1 and 200 so never 0, and all others must still be 0.
                wrong += Back()[PageWidth * y + x] != (covered ? Marked(i, j) : 0);
            }
        }
        EXPECT_EQ(wrong, 0) << c.x << "," << c.y;
    }
}

TEST_F(SpritesTest, SpritesOutsideTheTableOrWithoutAFrameDrawNothing) {
    Load(SpriteFile({Solid(2, 2, 1), Solid(2, 2, 2), Solid(2, 2, 3)}));
    SetSpriteAnimation(50, 100, 100, 1);  // a frame the file does not have
    SetSpriteAnimation(51, 600, 600, 1);  // a frame beyond the table
    SetSpriteAnimation(512, 1, 1, 1);     // set up, but not drawable
    // 0 and numbers from 512 up draw nothing even when set up, 41 was never set up, and 50 and 51
    // name frames that were not loaded.
    for (uint16_t n : std::vector<uint16_t>{0, 512, 41, 50, 51, 513, 65535}) {
        DrawSprite(10, 10, n);
        StampSprite(10, 10, n);
        EXPECT_TRUE(std::all_of(Back(), Back() + PageBytes, [](uint8_t v) { return v == 0; })) << n;
        EXPECT_TRUE(LayerIs(1, 0)) << n;
    }
}

TEST_F(SpritesTest, AnimationShowsTheFirstFrameDelayPlusOneDrawsAndTheOthersDelayDraws) {
    std::vector<TestFrame> frames;
    for (int f = 1; f <= 7; ++f) {
        frames.push_back(Solid(1, 1, static_cast<uint8_t>(f)));
    }
    Load(SpriteFile(frames));
    struct Case {
        uint16_t first;
        uint16_t last;
        uint16_t delay;
        std::vector<int> shown;
    };
    // Frames are 1 x 1 in colour f, so the colour Shown reads is the frame number. With delay 2
    // the first frame lasts three draws at the start but two after the wrap, and with delay 0 each
    // frame lasts one draw.
    const Case cases[] = {
        {5, 5, 1, {5, 5, 5, 5}},
        {5, 7, 2, {5, 5, 5, 6, 6, 7, 7, 5, 5, 6}},
        {1, 2, 0, {1, 2, 1, 2}},
        {6, 5, 0, {6, 6, 6}},  // last before first: a span of 0 stays on the first frame
    };
    for (const Case& c : cases) {
        SetSpriteAnimation(60, c.first, c.last, c.delay);
        std::vector<int> shown;
        for (size_t k = 0; k < c.shown.size(); ++k) {
            shown.push_back(Shown(60));
        }
        EXPECT_EQ(shown, c.shown) << c.first << "-" << c.last << "/" << c.delay;
    }
}

TEST_F(SpritesTest, StampSpriteDrawsIntoEveryScenePageAndCountsOneDraw) {
    // Frame 1 is 2 x 2 with its only transparent pixel at column 0, row 1, which lands on (10, 11)
    // when drawn at (10, 10).
    Load(SpriteFile({TestFrame{2, 2, "\x07\xff\x07\x07"}, Solid(1, 1, 8)}));
    SetLayerCount(3);
    FillBackdrops(0);
    ResetSceneRect(0, 0, PageWidth, PageHeight);
    for (int e = 1; e <= 3; ++e) {
        MapLayer(e);
        // A 5 under that pixel in each layer shows that the stamp leaves it untouched.
        ems::Frame()[PageWidth * 11 + 10] = 5;  // under the transparent pixel
    }
    MapLayer(1);
    Back()[PageWidth * 11 + 10] = 5;
    SetSpriteAnimation(70, 1, 2, 0);
    const uint32_t before = PageMaps();
    StampSprite(10, 10, 70);
    EXPECT_EQ(PageMaps() - before, 12u);  // ScenePages 3, 2, 1
    // The stamp must leave layer 1 mapped, as it was before the call.
    EXPECT_EQ(MappedEntry(), 1);
    const std::map<uint8_t, char> legend = {{0, '.'}, {7, '7'}, {5, '5'}};
    const std::vector<std::string> expected = {"....", ".77.", ".57.", "...."};
    EXPECT_EQ(Grid(Back(), 9, 9, 4, 4, legend), expected);
    for (int e = 1; e <= 3; ++e) {
        MapLayer(e);
        EXPECT_EQ(Grid(ems::Frame(), 9, 9, 4, 4, legend), expected) << e;
    }
    for (int e = 4; e <= 6; ++e) {
        EXPECT_TRUE(LayerIs(e, 0)) << e;  // the Backdrops stay clean
    }
    // Delay 0 gives frame 1 a single draw, so one stamp moves the sprite on to frame 2.
    EXPECT_EQ(Sprites().spriteTable[70].currentFrame, 2);

    // With no layers the stamp draws nothing, not even on the back page, yet it still advances the
    // animation from frame 2 back to 1.
    SetLayerCount(0);
    std::fill(Back(), Back() + PageBytes, 0);
    StampSprite(10, 10, 70);
    EXPECT_TRUE(std::all_of(Back(), Back() + PageBytes, [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(Sprites().spriteTable[70].currentFrame, 1);  // the draw was counted
}

}  // namespace
