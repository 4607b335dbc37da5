/*
 * Checks the pixmap tools, which turn text made of colour lines and numbered frames into a binary
 * file and back. The binary file is a 27-byte header followed by each frame's width, height and
 * pixels. Parsing maps each pixel character to a palette index through its colour line. The binary
 * form has no characters or labels, so formatting a decoded file either reuses a legend or picks
 * characters of its own. Parse errors name the file and line, and cut-off binary files name the
 * frame.
 */
#include "lib/pixmap_source.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Three frames: a 3 by 2 corner, an empty frame with no rows, and a 1 by 2 bar. The colour lines
// give '.', '#' and 'w' the indices 255, 0 and 15.
const std::string TwoFrames =
    "header Test set\n"
    "colour . 255\n"
    "colour # 0\n"
    "colour w 15\n"
    "\n"
    "frame 1 corner\n"
    "#w.\n"
    "w..\n"
    "\n"
    "frame 2 empty\n"
    "\n"
    "frame 3 bar\n"
    "#\n"
    "#\n";

TEST(PixmapSource, RoundTripsThroughTheBinaryForm) {
    tools::PixmapSource source;
    std::string error;
    ASSERT_TRUE(tools::ParsePixmapSource("s.txt", TwoFrames, source, error)) << error;
    std::string bytes = tools::EncodePixmapFile(source);
    // header, then 3 x 2 pixels column by column, a 0 x 0 frame, a 1 x 2 frame
    std::string expected = std::string("Test set") + std::string(19, '\0');
    // The first column's '#' and 'w' give 0 and 15, the second column's 'w' and '.' give 15 and
    // 255, and the third column's two '.' give 255 twice.
    expected += std::string("\x03\x02\x00\x0f\x0f\xff\xff\xff", 8);
    expected += std::string("\x00\x00", 2);
    expected += std::string("\x01\x02\x00\x00", 4);
    EXPECT_EQ(bytes, expected);

    tools::PixmapSource back;
    ASSERT_TRUE(tools::DecodePixmapFile("s.bin", bytes, back, error)) << error;
    // The binary form keeps no legend and no labels, so they are copied back from the source
    // before formatting to get the exact text again.
    back.legend = source.legend;
    back.frames[0].label = "corner";
    back.frames[1].label = "empty";
    back.frames[2].label = "bar";
    std::string text;
    ASSERT_TRUE(tools::FormatPixmapSource(back, text, error));
    EXPECT_EQ(text, TwoFrames);
}

TEST(PixmapSource, ExtractingWithoutALegendPicksCharacters) {
    tools::PixmapSource source;
    std::string error, text;
    ASSERT_TRUE(tools::ParsePixmapSource("s.txt", TwoFrames, source, error));
    tools::PixmapSource back;
    ASSERT_TRUE(tools::DecodePixmapFile("s.bin", tools::EncodePixmapFile(source), back, error));
    ASSERT_TRUE(tools::FormatPixmapSource(back, text, error));
    tools::PixmapSource again;
    // The characters picked can differ from the source's, so only the re-encoded bytes are
    // compared.
    ASSERT_TRUE(tools::ParsePixmapSource("t.txt", text, again, error)) << error;
    EXPECT_EQ(tools::EncodePixmapFile(again), tools::EncodePixmapFile(source));
}

TEST(PixmapSource, ANonTextHeaderSurvivesAsHex) {
    tools::PixmapSource source;
    // A control byte cannot be written as header text, so formatting has to fall back to
    // header-hex, and all 27 bytes (54 hex digits) come back unchanged.
    source.header[0] = '\x1a';
    source.header[26] = 'z';
    std::string text, error;
    ASSERT_TRUE(tools::FormatPixmapSource(source, text, error));
    tools::PixmapSource back;
    ASSERT_TRUE(tools::ParsePixmapSource("h.txt", text, back, error)) << error;
    EXPECT_EQ(back.header, source.header);
}

struct BadPixmap {
    const char* name;
    std::string text;
    std::string error;
};

class PixmapSourceErrors : public testing::TestWithParam<BadPixmap> {};

TEST_P(PixmapSourceErrors, NameTheFileAndLine) {
    tools::PixmapSource source;
    std::string error;
    EXPECT_FALSE(tools::ParsePixmapSource("p.txt", GetParam().text, source, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PixmapSourceErrors,
    testing::Values(BadPixmap{"NoColourLine", "colour . 255\nframe 1\n..\n.x\n",
                              "p.txt:4: column 2: the character 'x' has no colour line"},
                    BadPixmap{"RowTooWide", "colour . 255\nframe 1\n..\n...\n",
                              "p.txt:4: row is 3 pixels wide; the frame's first row is 2"},
                    BadPixmap{"ColourTwice", "colour . 255\ncolour . 3\n",
                              "p.txt:2: the character '.' is given twice"},
                    BadPixmap{
                        "PaletteIndexTooLarge", "colour . 256\n",
                        "p.txt:1: expected a palette index 0 to 255 after the colour character"},
                    BadPixmap{"TwoCharacterColour", "colour ab 1\n",
                              "p.txt:1: expected \"colour C N\" with one pixel character C"},
                    BadPixmap{"FrameOutOfOrder", "colour . 1\nframe 2\n.\n",
                              "p.txt:2: frame 1 expected here, not 2"},
                    BadPixmap{"LongHeader", "header 0123456789012345678901234567\n",
                              "p.txt:1: the header text is longer than 27 characters"},
                    BadPixmap{"ShortHeaderHex", "header-hex 00ff\n",
                              "p.txt:1: header-hex needs 54 hexadecimal digits"},
                    BadPixmap{"UnknownLine", "sprite 1\n", "p.txt:1: unknown line \"sprite\""}),
    [](const testing::TestParamInfo<BadPixmap>& param) { return std::string(param.param.name); });

TEST(PixmapSource, CutOffFilesAreReported) {
    tools::PixmapSource source;
    std::string error;
    EXPECT_FALSE(tools::DecodePixmapFile("f.spr", std::string(10, '\0'), source, error));
    EXPECT_EQ(error, "f.spr: shorter than the 27-byte header");
    // After the header, width 2 and height 2 call for four pixel bytes but only three follow. With
    // only a width byte, the height is missing.
    std::string bytes = std::string(27, '\0') + "\x02\x02\x01\x01\x01";
    EXPECT_FALSE(tools::DecodePixmapFile("f.spr", bytes, source, error));
    EXPECT_EQ(error, "f.spr: frame 1 is cut off inside its pixels");
    EXPECT_FALSE(tools::DecodePixmapFile("f.spr", std::string(27, '\0') + "\x01", source, error));
    EXPECT_EQ(error, "f.spr: frame 1 is cut off after its width");
}

}  // namespace
