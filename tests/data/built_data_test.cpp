// Checks on the data files the build makes from data/: what the game needs of them to load and
// to be playable.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/cave_model.h"
#include "lib/level_source.h"
#include "lib/picture_file.h"
#include "lib/pixmap_source.h"
#include "lib/tool_io.h"

namespace {

// Reads a file of the built data folder whole. A failed read is recorded as a test failure, but
// the test still goes on with whatever the string holds, so the caller's own size and decode
// checks fail after it.
std::string Built(const std::string& name) {
    std::string bytes, error;
    EXPECT_TRUE(tools::ReadFile(std::string(ROMBIX3_DATA_DIR) + "/" + name, bytes, error)) << error;
    return bytes;
}

// True unless the code is one of the listed blocking codes. It checks that the player's start cell
// can be stood on.
bool Enterable(uint16_t code) {
    const std::set<uint16_t> blockers = {2, 4, 7, 14, 15, 33, 34, 35};
    return blockers.count(code) == 0;
}

// Counts the cells whose code lies in low..high, both ends included, so Count(level, 15, 15)
// counts one code alone.
int Count(const tools::LevelSource& level, uint16_t low, uint16_t high) {
    int count = 0;
    for (uint16_t code : level.cells) {
        count += code >= low && code <= high ? 1 : 0;
    }
    return count;
}

TEST(BuiltData, EveryLevelCanBeStartedAndFinished) {
    std::string file = Built("rombix3.DAT");
    // The level file must be whole records only; a remainder would be a cut record.
    ASSERT_EQ(file.size() % game::LevelRecordSize, 0u);
    size_t count = file.size() / game::LevelRecordSize;
    EXPECT_GE(count, 20u);
    std::set<std::string> passwords;
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Record i begins at i times the record size, and substr takes exactly one record from
        // there.
        tools::LevelSource level =
            tools::DecodeLevelRecord(file.substr(i * game::LevelRecordSize, game::LevelRecordSize));
        // Cells are numbered from 1, so the start must lie in columns 1..60 and rows 1..23.
        ASSERT_TRUE(level.startX >= 1 && level.startX <= 60 && level.startY >= 1 &&
                    level.startY <= 23);
        EXPECT_TRUE(Enterable(tools::CellAt(level, level.startX, level.startY)));
        EXPECT_GT(level.timeLimit, 0);

        EXPECT_TRUE(level.password.size() >= 1 && level.password.size() <= 12);
        for (char c : level.password) {
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << level.password;
        }
        // insert's second is false when the password is already in the set, so a password repeated
        // on any two levels fails here.
        EXPECT_TRUE(passwords.insert(level.password).second) << level.password;

        // The border: every cell of the first and last row and of the first and last column holds
        // code 2.
        for (int x = 1; x <= 60; ++x) {
            EXPECT_EQ(tools::CellAt(level, x, 1), 2);
            EXPECT_EQ(tools::CellAt(level, x, 23), 2);
        }
        for (int y = 1; y <= 23; ++y) {
            EXPECT_EQ(tools::CellAt(level, 1, y), 2);
            EXPECT_EQ(tools::CellAt(level, 60, y), 2);
        }
        EXPECT_GE(Count(level, 15, 15), 1) << "no exit";
        EXPECT_GE(tools::CountCollectables(level), 1);
        // Safes need a key, and each hive takes one drone to turn it into a diamond.
        if (Count(level, 7, 7) > 0) {
            EXPECT_GE(Count(level, 6, 6), 1) << "safes without a key";
        }
        // Codes 9 through 12 all count as drones against the code-14 hives; a level may have more
        // drones than hives, but not fewer.
        EXPECT_GE(Count(level, 9, 12), Count(level, 14, 14)) << "more hives than drones";
    }
}

TEST(BuiltData, SpritesFillTheirRoles) {
    tools::PixmapSource sprites;
    std::string error;
    ASSERT_TRUE(tools::DecodePixmapFile("rombix3.spr", Built("rombix3.spr"), sprites, error))
        << error;
    ASSERT_GE(sprites.frames.size(), 36u);
    for (size_t n = 1; n <= 36; ++n) {
        SCOPED_TRACE("sprite " + std::to_string(n));
        const tools::PixmapFrame& frame = sprites.frames[n - 1];
        // Sprites 18 to 26, counted from 1, may be any size from 1 to 23 each way. Every other
        // sprite must be a full 23 by 23 cell.
        bool outcome = n >= 18 && n <= 26;
        if (outcome) {
            EXPECT_TRUE(frame.width >= 1 && frame.width <= 23 && frame.height >= 1 &&
                        frame.height <= 23);
            continue;
        }
        EXPECT_EQ(frame.width, 23);
        EXPECT_EQ(frame.height, 23);
        // Cells and poses are drawn over what was there before, so they must cover it.
        for (uint8_t pixel : frame.pixels) {
            // 255 is the pixel value the font checks below take as no ink, so a cell or pose
            // sprite may hold none of it.
            ASSERT_NE(pixel, 255);
        }
    }
    // The empty cell is the play background, so the view blends with the screen around it.
    for (uint8_t pixel : sprites.frames[0].pixels) {
        ASSERT_EQ(pixel, 174);
    }
}

TEST(BuiltData, FontHasEveryGlyphOnOneLineHeight) {
    tools::PixmapSource font;
    std::string error;
    ASSERT_TRUE(tools::DecodePixmapFile("rombix3.FNT", Built("rombix3.FNT"), font, error)) << error;
    ASSERT_GE(font.frames.size(), 56u);
    int lineHeight = font.frames[0].height;  // 'A'
    EXPECT_GE(lineHeight, 8);
    EXPECT_LE(lineHeight, 12);  // the message line copies 13 rows
    for (size_t g = 0; g < 56; ++g) {
        SCOPED_TRACE("glyph " + std::to_string(g + 1));
        const tools::PixmapFrame& glyph = font.frames[g];
        // Every glyph must share the first glyph's height, so one line of text has one height.
        EXPECT_EQ(glyph.height, lineHeight);
        ASSERT_GE(glyph.width, 2);
        bool ink = false;
        for (int y = 0; y < glyph.height; ++y) {
            // The rightmost column must be blank in every row, so glyphs set side by side keep a
            // gap between them.
            EXPECT_EQ(glyph.At(glyph.width - 1, y), 255) << "no gap column";
            for (int x = 0; x < glyph.width; ++x) {
                ink = ink || glyph.At(x, y) != 255;
            }
        }
        // A glyph whose pixels are all 255 would print as nothing.
        EXPECT_TRUE(ink);
    }
}

TEST(BuiltData, TitlePictureDecodesWithThePlayColours) {
    std::vector<tools::PictureFrame> frames;
    tools::Palette palette;
    std::string error;
    ASSERT_TRUE(
        tools::DecodePictureFile("rombixop.epf", Built("rombixop.epf"), frames, palette, error))
        << error;
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), 64000u);
    // The palette holds three levels per colour. Colour i's three levels sit at 3i, 3i+1 and 3i+2,
    // and they are joined with spaces so a mismatch reads plainly; colour 2, for example, is read
    // from levels 6, 7 and 8.
    auto colour = [&palette](int i) {
        return std::to_string(palette.levels[i * 3]) + " " +
               std::to_string(palette.levels[i * 3 + 1]) + " " +
               std::to_string(palette.levels[i * 3 + 2]);
    };
    EXPECT_EQ(colour(0), "0 0 0");
    EXPECT_EQ(colour(1), "0 0 0");
    EXPECT_EQ(colour(2), "12 17 12");
    EXPECT_EQ(colour(15), "63 63 63");
}

}  // namespace
