/*
 * Tests the naming, listing, pruning and creation of recording files. A name records its local
 * start time to the second, and later recordings of the same second get a numbered suffix. Only
 * exact matches of that pattern count as recordings, and a listing orders them by time, then by
 * suffix. Pruning and creation are checked on real folders under a temporary directory.
 */
#include "app/recordings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"
#include "temp_dir.h"

namespace {

using namespace app;
namespace fs = std::filesystem;

// std::tm counts years from 1900 and months from 0. The other fields stay zero and nothing is
// normalised.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// The first recording of a second has no suffix, and the nth from 2 on gets -n. Date and time
// fields are zero-padded to two digits.
TEST(Recordings, AreNamedForTheLocalTimeTheyBegan) {
    struct Case {
        std::tm time;
        int nth;
        const char* name;
    };
    const Case cases[] = {
        {Time(2026, 12, 17, 17, 20, 0), 1, "rombix3-2026-12-17-172000.rec"},
        {Time(2026, 12, 17, 17, 20, 0), 2, "rombix3-2026-12-17-172000-2.rec"},
        {Time(2027, 1, 2, 3, 4, 5), 12, "rombix3-2027-01-02-030405-12.rec"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordingName(c.time, c.nth), c.name);
        EXPECT_TRUE(IsRecordingName(c.name)) << c.name;
    }
}

// Only names of the pattern are the game's to remove: any other file is the player's.
TEST(Recordings, OnlyNamesOfThePatternAreTheGames) {
    // Rejected here: extra text, a capital letter, five or seven time digits, a wrong separator,
    // an empty suffix, -1 (the first takes none), a leading zero, a non-digit and a six-digit
    // suffix.
    const char* const others[] = {
        "notes.txt",
        "rombix3-mine.rec",
        "rombix3-2026-12-17-172000.rec.bak",
        "Rombix3-2026-12-17-172000.rec",
        "rombix3-2026-12-17-17200.rec",
        "rombix3-2026-12-17-1720000.rec",
        "rombix3-2026x12-17-172000.rec",
        "rombix3-2026-12-17-172000-.rec",
        "rombix3-2026-12-17-172000-1.rec",
        "rombix3-2026-12-17-172000-02.rec",
        "rombix3-2026-12-17-172000-x.rec",
        "rombix3-2026-12-17-172000-123456.rec",
    };
    for (const char* name : others) {
        EXPECT_FALSE(IsRecordingName(name)) << name;
    }
}

TEST(Recordings, TheNewestAreKeptInTheOrderTheyBeganAndNothingElseIsTouched) {
    TempDir dir;
    const std::string folder = dir / "recordings";
    // Written out of order; -10 comes after -9, and a second's first after the one before.
    for (const char* name : {"rombix3-2026-12-17-172000-10.rec", "rombix3-2026-12-17-172000.rec",
                             "rombix3-2026-12-17-171959.rec", "rombix3-2026-12-17-172000-9.rec",
                             "rombix3-2026-12-17-172000-2.rec", "rombix3-2025-12-31-235959.rec",
                             "notes.txt", "rombix3-mine.rec"}) {
        dir.Write(std::string("recordings/") + name, "x");
    }
    // A directory with a matching name must be neither listed nor removed.
    fs::create_directory(folder + "/rombix3-2030-01-01-000000.rec");  // a folder: not one
    // The suffix is compared as a number: the bare name of a second comes before -2, and -9 before
    // -10. A plain text sort would reverse both.
    EXPECT_EQ(
        RecordingsIn(folder),
        (std::vector<std::string>{
            folder + "/rombix3-2025-12-31-235959.rec", folder + "/rombix3-2026-12-17-171959.rec",
            folder + "/rombix3-2026-12-17-172000.rec", folder + "/rombix3-2026-12-17-172000-2.rec",
            folder + "/rombix3-2026-12-17-172000-9.rec",
            folder + "/rombix3-2026-12-17-172000-10.rec"}));
    EXPECT_EQ(NewestRecording(folder), folder + "/rombix3-2026-12-17-172000-10.rec");
    // Keeping three removes the three oldest recordings and leaves the other files and the
    // directory alone.
    KeepNewestRecordings(folder, 3);
    EXPECT_EQ(RecordingsIn(folder),
              (std::vector<std::string>{folder + "/rombix3-2026-12-17-172000-2.rec",
                                        folder + "/rombix3-2026-12-17-172000-9.rec",
                                        folder + "/rombix3-2026-12-17-172000-10.rec"}));
    EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
    EXPECT_TRUE(fs::exists(folder + "/rombix3-mine.rec"));
    EXPECT_TRUE(fs::is_directory(folder + "/rombix3-2030-01-01-000000.rec"));
    // A folder that does not exist has no newest recording, which gives an empty path.
    EXPECT_EQ(NewestRecording(dir / "none"), "");
}

TEST(Recordings, TwoBegunInTheSameSecondTakeTwoNamesInAFolderMadeForThem) {
    TempDir dir;
    const std::tm time = Time(2026, 12, 17, 17, 20, 0);
    std::string first;
    std::string second;
    std::string error;
    // The folder and its missing parent are made on first use. The second call in the same second
    // finds the bare name taken and uses -2.
    ASSERT_TRUE(CreateRecordingFile(dir / "a/recordings", time, first, error)) << error;
    ASSERT_TRUE(CreateRecordingFile(dir / "a/recordings", time, second, error)) << error;
    EXPECT_EQ(first, dir / "a/recordings/rombix3-2026-12-17-172000.rec");
    EXPECT_EQ(second, dir / "a/recordings/rombix3-2026-12-17-172000-2.rec");
    EXPECT_TRUE(fs::is_regular_file(first));
    EXPECT_TRUE(fs::is_regular_file(second));
}

TEST(Recordings, AFolderThatCannotBeMadeIsSaidSo) {
    TempDir dir;
    // A file where the folder should be makes creation fail.
    dir.Write("recordings", "a file in the way");
    std::string path;
    std::string error;
    EXPECT_FALSE(CreateRecordingFile(dir / "recordings", Time(2026, 1, 1, 0, 0, 0), path, error));
    // rfind from position 0 can only match at the start, so this checks that the error begins with
    // the folder's path.
    EXPECT_EQ(error.rfind("cannot make the folder " + dir / "recordings" + ": ", 0), 0u) << error;
}

}  // namespace
