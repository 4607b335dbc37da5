/*
 * Checks the picture file tools: run coding of pixel frames, a whole file of one to seven frames
 * followed by a 768-byte palette, indexed PNG reading and writing, and the palette text format.
 * Each format is round-tripped, and damaged or malformed input must give a message that names the
 * file.
 */
#include "lib/picture_file.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"

namespace {

std::string Codes(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes) {
        text += static_cast<char>(b);
    }
    return text;
}

TEST(PictureFile, RunsAreCodedAsTheReaderExpects) {
    struct Case {
        tools::PictureFrame pixels;
        std::string codes;
    };
    // A run code is 0xC0 plus the count, followed by the pixel, and a run holds at most 63 pixels.
    // A lone pixel below 0xC0 is written as itself, but 200 and 192 need a one-pixel run code so
    // they are not read as counts. So 64 threes become a full run of 63 and a lone 3, and 126
    // zeros become two full runs.
    const Case cases[] = {
        {{7}, Codes({7})},
        {{7, 7, 7, 7, 7}, Codes({0xC5, 7})},
        {{200}, Codes({0xC1, 200})},
        {{192, 191}, Codes({0xC1, 192, 191})},
        {tools::PictureFrame(64, 3), Codes({0xFF, 3, 3})},
        {tools::PictureFrame(126, 0), Codes({0xFF, 0, 0xFF, 0})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tools::EncodeRuns(c.pixels), c.codes);
    }
}

tools::Palette TestPalette() {
    tools::Palette palette;
    // The 768 levels are 256 entries of three each, and i % 64 keeps every level within 0 to 63.
    for (int i = 0; i < 768; ++i) {
        palette.levels[i] = static_cast<uint8_t>(i % 64);
    }
    return palette;
}

TEST(PictureFile, RoundTripsFramesAndPalette) {
    tools::PictureFrame first(tools::PicturePixels), second(tools::PicturePixels, 9);
    for (int i = 0; i < tools::PicturePixels; ++i) {
        first[i] = static_cast<uint8_t>((i / 7) % 256);
    }
    std::string bytes = tools::EncodePictureFile({first, second}, TestPalette());
    // Byte 34 holds the frame count, 2 here.
    EXPECT_EQ(bytes[34], 2);
    EXPECT_EQ(static_cast<uint8_t>(bytes[bytes.size() - 768 + 63]), 255);  // 63 widened
    std::vector<tools::PictureFrame> frames;
    tools::Palette palette;
    std::string error;
    ASSERT_TRUE(tools::DecodePictureFile("p.epf", bytes, frames, palette, error)) << error;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], first);
    EXPECT_EQ(frames[1], second);
    EXPECT_EQ(palette.levels, TestPalette().levels);
}

TEST(PictureFile, DamagedFilesAreReported) {
    std::vector<tools::PictureFrame> frames;
    tools::Palette palette;
    std::string error;
    EXPECT_FALSE(tools::DecodePictureFile("p.epf", std::string(100, '\0'), frames, palette, error));
    EXPECT_EQ(error, "p.epf: too short for a header and a palette");
    // Byte 34 is rewritten in place. A count of 0 fails the range check, and a count of 2 makes
    // the reader look for a second frame where the palette begins.
    std::string bytes = tools::EncodePictureFile({tools::PictureFrame(64000, 1)}, TestPalette());
    bytes[34] = 0;
    EXPECT_FALSE(tools::DecodePictureFile("p.epf", bytes, frames, palette, error));
    EXPECT_EQ(error, "p.epf: the frame count 0 is not 1 to 7");
    bytes[34] = 2;
    EXPECT_FALSE(tools::DecodePictureFile("p.epf", bytes, frames, palette, error));
    EXPECT_EQ(error, "p.epf: frame 2 runs into the palette");
}

TEST(PictureFile, IndexedPngsRoundTrip) {
    TempDir dir;
    // The values include 254 and 255, so the top of the index range has to survive the file.
    std::vector<uint8_t> pixels = {0, 1, 2, 255, 254, 3};
    std::string error;
    ASSERT_TRUE(tools::WriteIndexedPng(dir / "a.png", 3, 2, pixels, TestPalette(), error));
    int width = 0, height = 0;
    std::vector<uint8_t> back;
    tools::Palette palette;
    ASSERT_TRUE(tools::ReadIndexedPng(dir / "a.png", width, height, back, palette, error));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(back, pixels);
    EXPECT_EQ(palette.levels, TestPalette().levels);
    // A missing file and a file that is not a PNG give different messages.
    EXPECT_FALSE(tools::ReadIndexedPng(dir / "missing.png", width, height, back, palette, error));
    EXPECT_EQ(error, dir / "missing.png" + ": cannot open for reading");
    dir.Write("b.png", "not a picture");
    EXPECT_FALSE(tools::ReadIndexedPng(dir / "b.png", width, height, back, palette, error));
    EXPECT_EQ(error, dir / "b.png" + ": not a PNG file");
}

TEST(Palette, ParsesAndReportsBadLines) {
    std::string text;
    // Each line is an index, three levels and an optional comment after '#', and the comment's
    // text is kept as that entry's note. levels[767] is the last level of entry 255.
    for (int i = 0; i < 256; ++i) {
        text += std::to_string(i) + " 1 2 63  # entry\n";
    }
    tools::Palette palette;
    std::string error;
    ASSERT_TRUE(tools::ParsePalette("pal.txt", text, palette, error)) << error;
    EXPECT_EQ(palette.levels[767], 63);
    EXPECT_EQ(palette.notes[5], "entry");
    tools::Palette again;
    ASSERT_TRUE(tools::ParsePalette("pal.txt", tools::FormatPalette(palette), again, error));
    EXPECT_EQ(again.levels, palette.levels);

    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"0 1 2\n", "pal.txt:1: expected \"index red green blue\""},
        {"1 1 2 3\n", "pal.txt:1: entry 0 expected here"},
        {"0 1 2 64\n", "pal.txt:1: colour level must be 0 to 63: 64"},
        {"# only a comment\n0 0 0 0\n", "pal.txt:2: the palette has 1 entries; 256 are needed"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(tools::ParsePalette("pal.txt", c.text, palette, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
