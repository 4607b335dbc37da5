/*
 * Checks the level text parser and its binary record. A level's text is parsed, encoded into a
 * record, decoded and formatted back, and each parse error must name the file and the line it
 * comes from. The helpers build a cave of 23 rows of 60 cells, so the number of header lines fixes
 * the line number each expected error names. Further tests cover the start line, cell codes with
 * no character, the finishable check and solution expansion.
 */
#include "lib/level_source.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A small cave: walls round the edge, the start, two diamonds, a safe and the exit.
std::string Cave(const std::string& secondRow = "#P*:S*E") {
    // Builds one wall row, then the given second row padded with '.' to 59 characters and closed
    // with '#', then twenty earth rows and a closing wall row. The second row must be at most 59
    // characters long.
    std::string text = "cave\n" + std::string(60, '#') + "\n";
    text += secondRow + std::string(59 - secondRow.size(), '.') + "#\n";
    for (int y = 3; y <= 22; ++y) {
        text += "#" + std::string(58, ':') + "#\n";
    }
    return text + std::string(60, '#') + "\n";
}

std::string Source(const std::string& headers, const std::string& cave = Cave()) {
    return headers + cave;
}

TEST(LevelSource, RoundTripsThroughTheRecord) {
    std::string text = Source("password ABC12\ntime 90\nbest 40\nsolution 3R W\n");
    tools::LevelSource level;
    std::string error;
    ASSERT_TRUE(tools::ParseLevelSource("a.txt", text, level, error)) << error;
    std::string record = tools::EncodeLevelRecord(level);
    ASSERT_EQ(record.size(), 2779u);
    EXPECT_EQ(static_cast<uint8_t>(record[2]), 90);
    EXPECT_EQ(record[4], 2);
    EXPECT_EQ(record[5], 2);
    // cell (3, 2), the first diamond, at offset 6 + 46 * 2 + 2
    EXPECT_EQ(record[6 + 46 * 2 + 2], 3);
    // The byte before the password holds its length, 5 for "ABC12", and the characters themselves
    // follow it.
    EXPECT_EQ(record[2766], 5);
    EXPECT_EQ(record.substr(2767, 5), "ABC12");

    tools::LevelSource back = tools::DecodeLevelRecord(record);
    std::string again;
    ASSERT_TRUE(tools::FormatLevelSource(back, again, error)) << error;
    // The solution line does not survive the record, so the text formatted from the decoded level
    // has only the password, time and best lines.
    EXPECT_EQ(again, Source("password ABC12\ntime 90\nbest 40\n"));
    // Three collectables: the two diamonds and the safe of the default second row.
    EXPECT_EQ(tools::CountCollectables(back), 3);
}

TEST(LevelSource, AStartOnAFilledCellIsWrittenAsAStartLine) {
    tools::LevelSource level;
    std::string error, text;
    ASSERT_TRUE(tools::ParseLevelSource("a.txt", Source("password A\ntime 5\n"), level, error));
    // With the start cell filled there is no P to write, so the formatter has to emit a separate
    // start line, and parsing that text gives back the same cells.
    tools::CellAt(level, 2, 2) = 1;  // earth under the start
    ASSERT_TRUE(tools::FormatLevelSource(level, text, error));
    EXPECT_NE(text.find("start 2 2\n"), std::string::npos);
    tools::LevelSource back;
    ASSERT_TRUE(tools::ParseLevelSource("b.txt", text, back, error)) << error;
    EXPECT_EQ(back.cells, level.cells);
}

TEST(LevelSource, ACodeWithoutACharacterCannotBeWritten) {
    tools::LevelSource level;
    std::string error, text;
    ASSERT_TRUE(tools::ParseLevelSource("a.txt", Source("password A\ntime 5\n"), level, error));
    // Code 99 has no cave character, so formatting fails and names the cell by its column and row.
    tools::CellAt(level, 7, 9) = 99;
    EXPECT_FALSE(tools::FormatLevelSource(level, text, error));
    EXPECT_EQ(error, "cell (7, 9) holds code 99, which has no cave character");
}

struct BadSource {
    const char* name;
    std::string text;
    std::string error;
};

class LevelSourceErrors : public testing::TestWithParam<BadSource> {};

TEST_P(LevelSourceErrors, NameTheFileAndLine) {
    tools::LevelSource level;
    std::string error;
    EXPECT_FALSE(tools::ParseLevelSource("x.txt", GetParam().text, level, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelSourceErrors,
    testing::Values(
        BadSource{"NoPassword", Source("time 5\n"), "x.txt:25: no password line"},
        BadSource{"NoTime", Source("password A\n"), "x.txt:25: no time line"},
        BadSource{"NoCave", "password A\ntime 5\n", "x.txt:2: no cave"},
        BadSource{"LowerCasePassword", Source("password abc\ntime 5\n"),
                  "x.txt:1: the password character 'a' cannot be typed at the title screen"},
        BadSource{"LongPassword", Source("password ABCDEFGHIJKLM\ntime 5\n"),
                  "x.txt:1: the password has more than 12 characters"},
        BadSource{"TimeTooLarge", Source("password A\ntime 70000\n"),
                  "x.txt:2: time needs one number from 0 to 65535"},
        BadSource{"BadSolutionStep", Source("password A\ntime 5\nsolution 3X\n"),
                  "x.txt:3: a solution step is a count and one of U D L R W"},
        BadSource{"UnknownLine", Source("password A\ntime 5\ncolour x\n"),
                  "x.txt:3: unknown line \"colour\""},
        BadSource{"UnknownCell", Source("password A\ntime 5\n", Cave("#P*:S*E?")),
                  "x.txt:5: column 8: unknown cell '?'"},
        BadSource{"NoStart", Source("password A\ntime 5\n", Cave("#..*E")),
                  "x.txt:26: the start must be given once: one P in the cave or a start line"},
        BadSource{"TwoStarts", Source("password A\ntime 5\n", Cave("#PP*E")),
                  "x.txt:26: the start must be given once: one P in the cave or a start line"},
        BadSource{"StartInAWall", Source("password A\ntime 5\nstart 1 1\n", Cave("#.*E")),
                  "x.txt:27: the start cell cannot be entered"},
        BadSource{"ShortRow", Source("password A\ntime 5\n", Cave("#P*E").substr(0, 200)),
                  "x.txt:7: cave row 4 has 12 cells; 60 are needed"},
        BadSource{"TooFewRows",
                  Source("password A\ntime 5\n", "cave\n" + std::string(60, '#') + "\n"),
                  "x.txt:4: the cave has 1 rows; 23 are needed"}),
    [](const testing::TestParamInfo<BadSource>& param) { return std::string(param.param.name); });

TEST(LevelSource, FinishableNeedsAnExitAndSomethingToCollect) {
    tools::LevelSource level;
    std::string error, problem;
    ASSERT_TRUE(tools::ParseLevelSource("a.txt", Source("password A\ntime 5\n"), level, error));
    EXPECT_TRUE(tools::CheckLevelFinishable(level, problem));
    // The default cave has its exit at (7, 2), so clearing it fails the first check. Putting code
    // 15 back there and clearing (3, 2), (5, 2) and (6, 2) leaves an exit with nothing to collect.
    tools::CellAt(level, 7, 2) = 0;
    EXPECT_FALSE(tools::CheckLevelFinishable(level, problem));
    EXPECT_EQ(problem, "the cave has no exit (E)");
    tools::CellAt(level, 7, 2) = 15;
    tools::CellAt(level, 3, 2) = tools::CellAt(level, 5, 2) = tools::CellAt(level, 6, 2) = 0;
    EXPECT_FALSE(tools::CheckLevelFinishable(level, problem));
    EXPECT_EQ(problem, "the cave has nothing to collect, so its exit never opens");
}

TEST(LevelSource, SolutionsExpandToOneStepATick) {
    std::string ticks;
    // Each step is an optional count followed by one letter, and extra spaces are skipped. A zero
    // count is refused, and so is a count written after its letter.
    EXPECT_TRUE(tools::ExpandSolution(" 3R D 2W  U", ticks));
    EXPECT_EQ(ticks, "RRRDWWU");
    EXPECT_FALSE(tools::ExpandSolution("R 0L", ticks));
    EXPECT_FALSE(tools::ExpandSolution("R2", ticks));
}

}  // namespace
