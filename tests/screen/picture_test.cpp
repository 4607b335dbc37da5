/*
 * Tests picture files. A file holds a header of PictureDataStart bytes with the frame count at
 * byte 34, then run-length coded frames each followed by one skipped byte, then the palette in its
 * last PaletteBytes. DecodePictureFrame decodes one frame from a file position into a chosen page
 * and moves the position on to the next frame. LoadPicture reads the frames into their ScenePages
 * and Backdrops, sets the layer count and can load the palette. It ends the program with a message
 * on a file it cannot use.
 */
#include "screen/picture.h"

#include <algorithm>

#include "screen/display.h"
#include "screen_fixture.h"
#include "temp_dir.h"

namespace {

using namespace screen;

// Run codes for count pixels of one value: runs of 63 and a shorter last one.
std::string Runs(int count, uint8_t value) {
    // A code byte of 0xC0 + n repeats the next byte n times, and capping n at 63 keeps the code
    // within a byte. For example, 64000 pixels take 1015 runs of 63 and one of 55, which is 2032
    // bytes.
    std::string codes;
    while (count > 0) {
        const int n = std::min(count, 63);
        codes += static_cast<char>(0xC0 + n);
        codes += static_cast<char>(value);
        count -= n;
    }
    return codes;
}

// The palette bytes of the test files: byte k is k % 256.
std::string TestPalette() {
    std::string palette;
    for (int k = 0; k < PaletteBytes; ++k) {
        palette += static_cast<char>(k % 256);
    }
    return palette;
}

// A picture file: the header with the frame count, each frame's codes with the skipped byte
// after it, and the palette.
std::string PictureFile(int frameCount, const std::vector<std::string>& frames,
                        const std::string& palette = TestPalette()) {
    // The header bytes are zero apart from the frame count, so the codes start exactly at
    // PictureDataStart.
    std::string bytes(PictureDataStart, '\0');
    bytes[34] = static_cast<char>(frameCount);
    for (const std::string& codes : frames) {
        bytes += codes;
        bytes += '\xAA';
    }
    return bytes + palette;
}

class PictureTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        dir_.Enter();
    }

    // Decodes the frame at the position into the BackBuffer, which is first set to 0xEE.
    uint32_t DecodeAt(const std::string& bytes, uint32_t position) {
        // DecodePictureFrame moves position, which is returned as the start of the next frame. The
        // 0xEE fill shows any pixel the frame leaves unwritten.
        dir_.Write("t.epf", bytes);
        std::fill(Back(), Back() + PageBytes, 0xEE);
        DecodePictureFrame("t.epf", position, BackBufferPage);
        return position;
    }

    static int CountOf(uint8_t value) {
        return static_cast<int>(std::count(Back(), Back() + PageBytes, value));
    }

    TempDir dir_;
};

using PictureDeathTest = PictureTest;

TEST_F(PictureTest, EachCodeGivesItsPixels) {
    struct Case {
        std::string codes;
        std::vector<uint8_t> first;  // the first pixels of the frame
    };
    // Bytes below 0xC0 are single pixels. The pair 0xC1 0xC8 gives one pixel of 200, because a
    // value of 0xC0 or more needs a run code. The pair 0xC0 0x09 is a run of none that still uses
    // up its value byte, and 0xBF is the literal 191.
    const Case cases[] = {
        {"\xC5\x07", {7, 7, 7, 7, 7, 3}},
        {"\x07", {7, 3}},
        {"\xC1\xC8", {200, 3}},
        {std::string("\xC0\x09\x07", 3), {7, 3}},
        {std::string("\xBF\x00\xC3\xFF", 4), {191, 0, 255, 255, 255, 3}},
    };
    for (const Case& c : cases) {
        // given is the number of pixels the codes make; the last entry of first is the first pixel
        // of the filler of 3s.
        const int given = static_cast<int>(c.first.size()) - 1;
        const std::string frame = c.codes + Runs(PageBytes - given, 3);
        // The next frame starts after the codes plus the one skipped byte.
        EXPECT_EQ(DecodeAt(PictureFile(1, {frame}), PictureDataStart),
                  PictureDataStart + frame.size() + 1);
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), Back())) << c.codes;
        EXPECT_EQ(CountOf(3), PageBytes - given) << c.codes;
    }
}

TEST_F(PictureTest, AFrameEndsAtTheCodeThatReachesTheLastPixelAndWritesNoFurther) {
    std::string frame;
    // 1016 runs of 63 zeros would make 64008 pixels. The last run is cut at the page end, and
    // decoding stops after its 2032 bytes, before frame 2's 9s.
    for (int k = 0; k < 1016; ++k) {
        frame += "\xFF";
        frame += '\0';
    }
    dir_.Write("t.epf", PictureFile(1, {frame, Runs(PageBytes, 9)}));
    // The frame is decoded into ScenePage 2 through the EMS frame, and the 0xEE bytes past
    // PageBytes must survive.
    MapLayer(2);
    std::fill(ems::Frame(), ems::Frame() + 65536, 0xEE);
    uint32_t position = PictureDataStart;
    DecodePictureFrame("t.epf", position, MappedLayerPage);
    EXPECT_EQ(position, PictureDataStart + 2032 + 1);
    EXPECT_TRUE(
        std::all_of(ems::Frame(), ems::Frame() + PageBytes, [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(ems::Frame() + PageBytes, ems::Frame() + 65536,
                            [](uint8_t v) { return v == 0xEE; }));
}

// Frame 1 in three lengths: within the first block, ending on the last byte of the first block,
// and crossing twelve blocks. Frame 2 begins with one pixel of 5.
TEST_F(PictureTest, TheNextFrameBeginsOneByteAfterTheLastCodeByte) {
    // 965 runs of 63 and one of 17 take 1932 bytes and make 60812 pixels. The 3188 literal bytes
    // fill the rest, giving 5120 bytes and 64000 pixels.
    std::string atBlockEnd = Runs(965 * 63, 1) + Runs(17, 1) + std::string(3188, '\x01');
    ASSERT_EQ(atBlockEnd.size(), PictureBlockBytes);
    const std::string cases[] = {
        Runs(PageBytes, 1),
        atBlockEnd,
        std::string(PageBytes, '\x01'),
    };
    const std::string second = "\x05" + Runs(PageBytes - 1, 9);
    for (const std::string& first : cases) {
        const uint32_t next = DecodeAt(PictureFile(2, {first, second}), PictureDataStart);
        // next points one byte past the first frame's codes, whichever block boundary they end on.
        EXPECT_EQ(next, PictureDataStart + first.size() + 1);
        EXPECT_EQ(CountOf(1), PageBytes);
        EXPECT_EQ(DecodeAt(PictureFile(2, {first, second}), next), next + second.size() + 1);
        EXPECT_EQ(Back()[0], 5);
        EXPECT_EQ(CountOf(9), PageBytes - 1) << first.size();
    }
}

// Codes that run out at the end of the file stop there; the rest of the page is colour 0.
TEST_F(PictureTest, AFrameCutShortByTheEndOfTheFileEndsThere) {
    struct Case {
        std::string tail;  // the file from offset 50 on
        uint32_t start;
        uint32_t next;
        int sevens;
    };
    // Each file here is PictureDataStart + 2 bytes or shorter. A cut-off run still moves the
    // position to start + 3, and a start past the end reads nothing and keeps its position. In the
    // last case, 63930 pixels take 1014 runs of 63 and one of 48, which is 2030 bytes.
    const Case cases[] = {
        {"\xC5\x07", PictureDataStart, PictureDataStart + 3, 5},
        {"\x07\xC5", PictureDataStart, PictureDataStart + 3, 1},  // a run without its value
        {"\x07", PictureDataStart + 5, PictureDataStart + 5, 0},  // nothing at the position
        // 1,015 runs of two bytes
        {Runs(PageBytes - 70, 7), PictureDataStart, PictureDataStart + 2030 + 1, PageBytes - 70},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeAt(std::string(PictureDataStart, '\0') + c.tail, c.start), c.next);
        EXPECT_EQ(CountOf(7), c.sevens);
        EXPECT_EQ(CountOf(0), PageBytes - c.sevens);
    }
}

TEST_F(PictureTest, LoadPictureFillsEachLayerPairAndLeavesScenePageOneMapped) {
    for (int frames : {1, 2, 7}) {
        // With seven layers and 0xEE in all 14 entries, any entry past 2 × frames shows whether it
        // was left alone.
        SetLayerCount(7);
        FillBackdrops(0xEE);
        ResetSceneRect(0, 0, PageWidth, PageHeight);
        std::vector<std::string> codes;
        for (int k = 1; k <= frames; ++k) {
            codes.push_back(Runs(PageBytes, static_cast<uint8_t>(10 * k)));
        }
        dir_.Write("t.epf", PictureFile(frames, codes));
        // Each frame k goes to both ScenePage k and Backdrop k, and the layer count becomes the
        // frame count.
        LoadPicture("t.epf", true);
        EXPECT_EQ(Pages().layerCount, frames);
        EXPECT_EQ(MappedEntry(), 1);
        for (int k = 1; k <= frames; ++k) {
            EXPECT_TRUE(LayerIs(k, static_cast<uint8_t>(10 * k))) << frames << " ScenePage " << k;
            EXPECT_TRUE(LayerIs(frames + k, static_cast<uint8_t>(10 * k)))
                << frames << " Backdrop " << k;
        }
        for (int e = 2 * frames + 1; e <= LayerTableEntries; ++e) {
            EXPECT_TRUE(LayerIs(e, 0xEE)) << frames << " entry " << e;
        }
    }
}

TEST_F(PictureTest, ThePaletteComesFromTheLastBytesShiftedToSixBits) {
    std::string palette = TestPalette();
    palette[0] = '\xFF';
    // Each palette byte is shifted right by 2. So 0xFF gives 63, byte 4 gives 1, byte 255 gives
    // 63, byte 256 (which is 0) gives 0, and the 3 put last gives 0.
    palette[767] = '\x03';
    dir_.Write("t.epf", PictureFile(1, {Runs(PageBytes, 1)}, palette));
    LoadPicture("t.epf", false);
    EXPECT_EQ(platform::vga::Dac()[0], 0);  // not read without the palette
    LoadPicture("t.epf", true);
    const uint8_t* dac = platform::vga::Dac();
    EXPECT_EQ(dac[0], 63);
    EXPECT_EQ(dac[4], 1);
    EXPECT_EQ(dac[255], 63);
    EXPECT_EQ(dac[256], 0);
    EXPECT_EQ(dac[767], 0);
    // Entries 1 and 2 are overwritten, while entry 3 keeps the loaded 9 >> 2 = 2 at byte 9.
    SetPaletteEntry(1, 0, 0, 0);
    SetPaletteEntry(2, 12, 17, 12);
    EXPECT_EQ(dac[5], 0);
    EXPECT_EQ(dac[6], 12);
    EXPECT_EQ(dac[9], 9 >> 2);
}

TEST_F(PictureDeathTest, AFileThatCannotBeUsedEndsTheProgram) {
    struct Case {
        std::string bytes;  // empty: no file at all
        bool withPalette;
        int code;
        std::string output;
    };
    const std::string frame = Runs(PageBytes, 1);
    const std::string terminated = "\n\nProgram terminated\n$";
    // A missing file gives exit code 5 when the palette is wanted, but runtime error 2 otherwise.
    // 700 bytes with the palette, or 34 bytes that lack byte 34, give runtime error 100. A frame
    // count of 0, 8 or 255 gives exit code 5.
    const Case cases[] = {
        {"", true, 5, "^DISPLAY ERROR: Unable to access Picture File t.epf" + terminated},
        {"", false, 2, "^Runtime error 2: File not found\n$"},
        {std::string(700, '\0'), true, 100, "^Runtime error 100: Disk read error\n$"},
        {std::string(34, '\1'), false, 100, "^Runtime error 100: Disk read error\n$"},
        {PictureFile(0, {}), true, 5,
         "^GFX ERROR: Picture File t.epf must hold 1 to 7 frames" + terminated},
        {PictureFile(8, {frame}), true, 5, "must hold 1 to 7 frames"},
        {PictureFile(255, {frame}), false, 5, "must hold 1 to 7 frames"},
    };
    for (const Case& c : cases) {
        // The file is removed first so the empty cases run with no file at all.
        std::remove("t.epf");
        if (!c.bytes.empty()) {
            dir_.Write("t.epf", c.bytes);
        }
        EXPECT_EXIT(
            {
                dup2(2, 1);
                LoadPicture("t.epf", c.withPalette);
            },
            ::testing::ExitedWithCode(c.code), c.output);
    }
    // On a missing file, DecodePictureFrame reports a GFX ERROR rather than the DISPLAY ERROR that
    // LoadPicture gives.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            uint32_t position = PictureDataStart;
            DecodePictureFrame("gone.epf", position, BackBufferPage);
        },
        ::testing::ExitedWithCode(5),
        "^GFX ERROR: Unable to access Picture File gone.epf" + terminated);
}

}  // namespace
