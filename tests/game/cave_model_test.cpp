/*
 * Checks the level record and the held cave: decoding and encoding a record byte for byte, the
 * clamped password length, reads and writes outside the 60 by 23 grid, the character for each cell
 * code in both directions, placing cave lines at a column and row, and the state line with the
 * traced dump of the cave.
 */
#include "game/cave_model.h"

#include <algorithm>

#include "cave_fixture.h"

namespace {

using CaveModelTest = CaveTest;

TEST_F(CaveModelTest, ARecordIsReadAndWrittenLittleEndianColumnByColumn) {
    uint8_t bytes[game::LevelRecordSize];
    for (size_t i = 0; i < sizeof bytes; ++i) {
        // A pattern that varies byte by byte, so the round trip below also checks the password
        // bytes past its length.
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    // Numbers are little-endian: 0x34 then 0x12 reads as 0x1234.
    bytes[0] = 0x34;  // best score 0x1234
    bytes[1] = 0x12;
    bytes[2] = 0xE8;  // time limit 1000
    bytes[3] = 0x03;
    bytes[4] = 60;
    bytes[5] = 23;
    // Cells start at byte 6 and one column of 23 two-byte cells is 46 bytes, so cell (x, y) sits
    // at 6 + 46 * (x - 1) + 2 * (y - 1); for (5, 7) that is 6 + 184 + 12 = 202.
    bytes[6 + 46 * 4 + 2 * 6] = 0x0D;  // cell (5, 7)
    bytes[6 + 46 * 4 + 2 * 6 + 1] = 0x00;
    bytes[6 + 46 * 59 + 2 * 22] = 0xFF;  // cell (60, 23): a code from nowhere
    bytes[6 + 46 * 59 + 2 * 22 + 1] = 0xFF;
    // After the 60 columns, byte 6 + 60 * 46 = 2766 holds the password length and the twelve bytes
    // from 2767 its characters, ending the 2779-byte record.
    bytes[2766] = 4;
    std::copy_n("ABCD", 4, bytes + 2767);

    game::LevelRecord record;
    game::DecodeRecord(bytes, record);
    EXPECT_EQ(record.BestScore, 0x1234);
    EXPECT_EQ(record.TimeLimit, 1000);
    EXPECT_EQ(record.StartX, 60);
    EXPECT_EQ(record.StartY, 23);
    EXPECT_EQ(record.Cells[game::CellIndex(5, 7)], game::CellNasty);
    // An unknown code is kept as read, not replaced.
    EXPECT_EQ(record.Cells[game::CellIndex(60, 23)], 0xFFFF);
    EXPECT_EQ(game::PasswordText(record), "ABCD");

    // Every byte comes back, the unused password bytes and unknown codes included.
    uint8_t again[game::LevelRecordSize];
    game::EncodeRecord(record, again);
    EXPECT_TRUE(std::equal(bytes, bytes + sizeof bytes, again));
}

TEST_F(CaveModelTest, APasswordLengthAboveTwelveReadsAsTwelve) {
    game::LevelRecord record;
    // Password[0] holds the length; 200 is clamped to the twelve character bytes 1 to 12.
    record.Password[0] = 200;
    std::fill(record.Password + 1, record.Password + 13, 'Q');
    EXPECT_EQ(game::PasswordText(record), std::string(12, 'Q'));
}

TEST_F(CaveModelTest, BeyondTheGridEveryLookFindsAWallAndWritesAreLost) {
    Load({"..", ".."}, 1, 1, game::CellEmpty);
    // Columns run 1 to 60 and rows 1 to 23, so 0, 61, 24 and the far values all fall outside.
    const int outside[][2] = {{0, 1}, {61, 1}, {1, 0}, {1, 24}, {0, 0}, {-5, 300}, {32767, 1}};
    for (const auto& place : outside) {
        // The write outside goes nowhere: the read back still finds a wall, and the loop below
        // shows no held cell changed.
        game::Cell(place[0], place[1]) = game::CellEmpty;
        EXPECT_EQ(game::Cell(place[0], place[1]), game::CellWall) << place[0] << "," << place[1];
    }
    for (game::CellCode cell : game::HeldRecord().Cells) {
        EXPECT_EQ(cell, game::CellEmpty);
    }
}

TEST_F(CaveModelTest, CellCharactersBothWays) {
    // Each character here maps to the code at the same index; the unknown codes listed below print
    // as '?', which is not read back as a code.
    const std::string table = ".:#*OXkS%^>v<NHE@[]=";
    const game::CellCode codes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                    10, 11, 12, 13, 14, 15, 26, 33, 34, 35};
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(game::CellChar(codes[i]), table[i]);
        game::CellCode code = 999;
        EXPECT_TRUE(game::CellCodeOfChar(table[i], code));
        EXPECT_EQ(code, codes[i]);
        EXPECT_TRUE(game::IsKnownCellCode(codes[i]));
    }
    for (game::CellCode unknown :
         std::initializer_list<game::CellCode>{16, 25, 27, 32, 36, 40, 43, 75, 65535}) {
        EXPECT_EQ(game::CellChar(unknown), '?') << unknown;
        EXPECT_FALSE(game::IsKnownCellCode(unknown)) << unknown;
    }
    game::CellCode code = 0;
    EXPECT_FALSE(game::CellCodeOfChar('?', code));
    EXPECT_FALSE(game::CellCodeOfChar('P', code));
}

TEST_F(CaveModelTest, CaveLinesAreReadWithTheirPlaceChecked) {
    struct LinesCase {
        Picture lines;
        int x;
        int y;
        const char* error;  // empty when the lines are read
    };
    // The first line's first character lands at (x, y) and later lines go down one row each;
    // errors count lines and columns from 1 within the lines, so at x = 58 the fourth column is
    // cave column 61.
    const LinesCase cases[] = {
        {{"#.*", "O:N"}, 58, 22, ""},
        {{"#.*", "OP:"}, 1, 1, "line 2, column 2: 'P' is no cell"},
        {{"#.*."}, 58, 1, "line 1, column 4: outside the cave"},
        {{".", "."}, 1, 23, "line 2, column 1: outside the cave"},
        {{"."}, 0, 1, "line 1, column 1: outside the cave"},
    };
    for (const LinesCase& c : cases) {
        game::CellCode cells[game::CaveCellCount] = {};
        std::string error;
        EXPECT_EQ(game::ReadCaveLines(c.lines, c.x, c.y, cells, error), *c.error == '\0');
        EXPECT_EQ(error, c.error);
    }
    game::CellCode cells[game::CaveCellCount] = {};
    std::string error;
    ASSERT_TRUE(game::ReadCaveLines({"#.*", "O:N"}, 58, 22, cells, error));
    // With the lines at (58, 22), the third column of each line is column 60, so '*' and 'N' land
    // in the last column of rows 22 and 23.
    EXPECT_EQ(cells[game::CellIndex(60, 22)], game::CellDiamond);
    EXPECT_EQ(cells[game::CellIndex(60, 23)], game::CellNasty);
}

TEST_F(CaveModelTest, TheStateBlockIsALineOfNumbersAndTheWholeCave) {
    Load({"*.", "kP"}, 1, 1, game::CellEarth);
    game::Play().TickCount = 42;
    game::Play().TimeLeft = 65535;
    game::Play().PlayState = game::StateOutOfTime;
    game::Play().PlayerPose = 16;
    game::Play().DiamondsTaken = 1;
    game::Play().DiamondsNeeded = 9;
    game::Play().Score = 60000;
    game::Play().IdleTicks = -3;
    // The unknown code 77 in the bottom-right cell appears as the '?' closing the dump's last row.
    game::Cell(60, 23) = 77;
    // The numbers run: tick count, time left, play state (StateOutOfTime as 4), then 2 2, then
    // pose, diamonds taken and needed, score and idle ticks; the picture's 'P' sits at column 2,
    // row 2 and shows as '.' in the dump.
    EXPECT_EQ(game::StateLine(), "state 42 65535 4 2 2 16 1 9 60000 -3");

    std::string trace;
    platform::trace::CaptureToString(&trace);
    game::TraceStateBlock();
    platform::trace::CaptureToString(nullptr);
    std::string expected =
        game::StateLine() + "\n*." + std::string(58, ':') + "\nk." + std::string(58, ':') + "\n";
    for (int row = 3; row <= 22; ++row) {
        expected += std::string(60, ':') + "\n";
    }
    expected += std::string(59, ':') + "?\n";
    EXPECT_EQ(trace, expected);
}

}  // namespace
