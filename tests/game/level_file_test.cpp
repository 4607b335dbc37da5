/*
 * Checks the level file: opening it in the current folder under any letter case, counting whole
 * records, reading one into the held cave, and storing a best score by writing a new copy of the
 * file in place of the old. Tests also cover a process killed mid-write, several games writing at
 * once, copies left behind by ended writes, and a file removed or replaced after opening, where
 * the program ends with a runtime error. RecordBytes and LevelsBytes build records whose fields
 * and cells show their index; LevelFileTest enters a fresh temporary folder before each test and
 * resets the level-file state after it.
 */
#include "game/level_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "cave_fixture.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Record i of a test file: every field and cell tells which record it is.
std::string RecordBytes(int i, uint16_t bestScore = 500) {
    // TimeLimit 100 + i, StartX i + 1 and cells (c + i) % 16 let a test tell which record was
    // read; cell 0 of record 2 is code 2, a wall.
    game::LevelRecord record;
    record.BestScore = bestScore;
    record.TimeLimit = static_cast<uint16_t>(100 + i);
    record.StartX = static_cast<uint8_t>(i + 1);
    record.StartY = 7;
    for (int c = 0; c < game::CaveCellCount; ++c) {
        record.Cells[c] = static_cast<game::CellCode>((c + i) % 16);
    }
    record.Cells[5] = 0xBEEF;  // unknown to the game, kept in the file all the same
    // Length 3 with only the first character set, so the other two come back as zero bytes.
    record.Password[0] = 3;
    record.Password[1] = static_cast<uint8_t>('A' + i);
    std::string bytes(game::LevelRecordSize, '\0');
    game::EncodeRecord(record, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

std::string LevelsBytes(int count, const std::string& tail = "") {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += RecordBytes(i);
    }
    return bytes + tail;
}

uint16_t StoredBestScore(const std::string& file, int n) {
    std::string bytes = ReadWholeFile(file);
    // The best score is the first two bytes of record n, low byte first.
    size_t at = static_cast<size_t>(n) * game::LevelRecordSize;
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The folder's entries, sorted.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class LevelFileTest : public CaveTest {
protected:
    void SetUp() override {
        CaveTest::SetUp();
        dir_.Enter();
    }
    // Drops any open file and held state so the next test opens afresh.
    void TearDown() override { game::ResetLevelFile(); }

    std::string WriteLevels(int count, const std::string& name = "rombix3.DAT") {
        return dir_.Write(name, LevelsBytes(count));
    }

    TempDir dir_;
};

TEST_F(LevelFileTest, WholeRecordsAreCountedAndATailIsIgnored) {
    struct CountCase {
        size_t bytes;
        int levels;
    };
    // 2778 is one byte short of a record and counts as none; 2779 * 3 + 2778 counts three, the
    // partial tail ignored.
    const CountCase cases[] = {{0, 0}, {2778, 0}, {2779, 1}, {2779 * 3, 3}, {2779 * 3 + 2778, 3}};
    for (const CountCase& c : cases) {
        std::string bytes = LevelsBytes(4).substr(0, c.bytes);
        dir_.Write("rombix3.DAT", bytes);
        ASSERT_TRUE(game::OpenLevelFile()) << c.bytes;
        EXPECT_EQ(game::LevelCount(), c.levels) << c.bytes;
        if (c.levels > 0) {
            game::ReadLevel(c.levels - 1);
            // The last counted record is read, and its TimeLimit of 100 + index shows which one.
            EXPECT_EQ(game::HeldRecord().TimeLimit, 100 + c.levels - 1) << c.bytes;
        }
        game::CloseLevelFile();
    }
}

TEST_F(LevelFileTest, ARecordReadReplacesTheCave) {
    WriteLevels(3);
    ASSERT_TRUE(game::OpenLevelFile());
    game::ReadLevel(2);
    game::CloseLevelFile();
    const game::LevelRecord& record = game::HeldRecord();
    EXPECT_EQ(record.TimeLimit, 102);
    EXPECT_EQ(record.StartX, 3);
    // Password length 3 with one letter gives "C" followed by two zero bytes.
    EXPECT_EQ(game::PasswordText(record), std::string("C") + '\0' + '\0');
    EXPECT_EQ(game::Cell(1, 1), game::CellWall);  // (0 + 2) % 16
    EXPECT_EQ(record.Cells[5], 0xBEEF);
}

TEST_F(LevelFileTest, TheNameIsMatchedWithoutRegardToLetterCase) {
    for (const char* name : {"rombix3.DAT", "ROMBIX3.DAT", "Rombix3.dat"}) {
        std::string path = WriteLevels(1, name);
        EXPECT_TRUE(game::OpenLevelFile()) << name;
        game::CloseLevelFile();
        fs::remove(path);
    }
}

TEST_F(LevelFileTest, AFileThatCannotBeWrittenFailsLikeAMissingOne) {
    EXPECT_FALSE(game::OpenLevelFile());  // missing
    std::string path = WriteLevels(2);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(game::OpenLevelFile());  // read-only
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(game::OpenLevelFile());
    game::CloseLevelFile();
    // A folder that takes no new file: the level file could not be replaced there.
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(game::OpenLevelFile());
    fs::permissions(dir_.path(), fs::perms::owner_all);
    fs::remove(path);  // vanished since it was last seen
    EXPECT_FALSE(game::OpenLevelFile());
    // A folder with the level file's name is refused too.
    fs::create_directory(dir_ / "rombix3.DAT");
    EXPECT_FALSE(game::OpenLevelFile());
}

TEST_F(LevelFileTest, TheBestScoreIsStoredWhenItIsBeatenAndBelowTenThousand) {
    struct ScoreCase {
        uint16_t stored;
        uint16_t score;
        uint16_t after;
    };
    // A score is stored only when above the stored one and below 10000: 10000 and 65535 are
    // refused, an equal or lower score leaves 500, and a stored 12000 stays against 9000.
    const ScoreCase cases[] = {
        {500, 9999, 9999}, {500, 501, 501}, {500, 10000, 500},
        {500, 65535, 500}, {500, 500, 500}, {500, 499, 500},
        {0, 1, 1},         {0, 0, 0},       {12000, 9000, 12000},
    };
    for (const ScoreCase& c : cases) {
        std::string path =
            dir_.Write("rombix3.DAT", RecordBytes(0) + RecordBytes(1, c.stored) + RecordBytes(2));
        std::string before = ReadWholeFile(path);
        ASSERT_TRUE(game::OpenLevelFile());
        // After the write the held cave is read back from the file, so this change is undone; cell
        // 0 of record 1 is (0 + 1) % 16 = 1.
        game::HeldRecord().Cells[0] = game::CellNasty;  // the cave as played
        game::RecordBestScore(1, c.score);
        EXPECT_EQ(game::HeldRecord().BestScore, c.after);
        EXPECT_EQ(game::HeldRecord().Cells[0], 1);  // read again from the file
        game::ReadLevel(1);                         // through the file as it is now
        EXPECT_EQ(game::HeldRecord().BestScore, c.after);
        game::CloseLevelFile();

        std::string after = ReadWholeFile(path);
        std::string expected = before;
        // Only the two score bytes of record 1 may differ from the file as it was.
        expected[game::LevelRecordSize] = static_cast<char>(c.after & 0xFF);
        expected[game::LevelRecordSize + 1] = static_cast<char>(c.after >> 8);
        EXPECT_TRUE(after == expected) << c.stored << " " << c.score;
    }
}

TEST_F(LevelFileTest, TheRewriteKeepsPermissionsAndLinksAndLeavesNoTemporaryFile) {
    fs::create_directory(dir_ / "store");
    std::string target = dir_.Write("store/levels.bin", LevelsBytes(2, "tail"));
    // Unusual permissions (others may write, not read), so a copy made with default ones would
    // differ.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_write);
    // The write must follow the link to its target and leave the link itself in place.
    fs::create_symlink("store/levels.bin", dir_ / "ROMBIX3.dat");
    ASSERT_TRUE(game::OpenLevelFile());
    game::RecordBestScore(0, 777);
    game::CloseLevelFile();
    EXPECT_TRUE(fs::is_symlink(dir_ / "ROMBIX3.dat"));
    EXPECT_EQ(StoredBestScore(target, 0), 777);
    // Bytes past the last whole record survive the rewrite.
    EXPECT_EQ(ReadWholeFile(target).substr(2 * game::LevelRecordSize), "tail");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read |
                                                    fs::perms::others_write);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ / "store")) {
        ++entries;
    }
    // One entry: no copy from the write is left in the target's folder.
    EXPECT_EQ(entries, 1);
}

// A program killed at any moment of its writes leaves every other record as it was and the
// written one either old or new.
TEST_F(LevelFileTest, AKillDuringTheWriteNeverDamagesTheFile) {
    std::string path = WriteLevels(4);
    const std::string original = ReadWholeFile(path);
    uint16_t last = 500;
    // Each round a child writes ever higher scores for record 2 from the last stored one until
    // killed, after a sleep that grows by 7.3 ms a round so the kill falls at different points of
    // a write.
    for (int round = 0; round < 6; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!game::OpenLevelFile()) {
                _exit(3);
            }
            for (uint16_t score = static_cast<uint16_t>(last + 1); score < 10000; ++score) {
                game::RecordBestScore(2, score);
            }
            _exit(0);
        }
        usleep(static_cast<useconds_t>(3000 + 7300 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Exit code 3 would mean the child never opened the file.
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3);

        std::string now = ReadWholeFile(path);
        ASSERT_EQ(now.size(), original.size()) << "round " << round;
        uint16_t best = StoredBestScore(path, 2);
        // The stored score never goes back, and no byte but the two of record 2's score changes.
        EXPECT_GE(best, last);
        std::string expected = original;
        expected[2 * game::LevelRecordSize] = static_cast<char>(best & 0xFF);
        expected[2 * game::LevelRecordSize + 1] = static_cast<char>(best >> 8);
        EXPECT_TRUE(now == expected) << "round " << round;
        last = best;
    }
    // Whatever copies the killed writes left, the next write clears them away.
    ASSERT_TRUE(game::OpenLevelFile());
    game::RecordBestScore(2, static_cast<uint16_t>(last + 1));
    game::CloseLevelFile();
    EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"rombix3.DAT"});
}

// Games that complete levels at the same moments: each process writes its own level's best
// score over and over, and no score written is lost to another game's write.
TEST_F(LevelFileTest, GamesWritingAtOnceKeepEveryBestScore) {
    // Each of three games stores scores 1001 to 1060 for its own level, opening and closing the
    // file each time; all three must end at 1060, so no write restored an older copy of another
    // game's record.
    constexpr int Games = 3;
    constexpr uint16_t Writes = 60;
    std::string path = WriteLevels(4);
    const std::string original = ReadWholeFile(path);
    pid_t games[Games];
    for (int g = 0; g < Games; ++g) {
        games[g] = fork();
        ASSERT_GE(games[g], 0);
        if (games[g] == 0) {
            for (uint16_t score = 1001; score <= 1000 + Writes; ++score) {
                if (!game::OpenLevelFile()) {
                    _exit(3);
                }
                game::RecordBestScore(g, score);
                game::CloseLevelFile();
            }
            _exit(0);
        }
    }
    for (pid_t child : games) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::string expected = original;
    for (int g = 0; g < Games; ++g) {
        EXPECT_EQ(StoredBestScore(path, g), 1000 + Writes) << "level " << g + 1;
        expected[g * game::LevelRecordSize] = static_cast<char>((1000 + Writes) & 0xFF);
        expected[g * game::LevelRecordSize + 1] = static_cast<char>((1000 + Writes) >> 8);
    }
    EXPECT_TRUE(ReadWholeFile(path) == expected);
    // The folder ends with the level file alone.
    EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"rombix3.DAT"});
}

// A write's copy of the new file, named after the file, is left behind by a game ended during
// the write. The next write removes those that no running game holds, and nothing else.
TEST_F(LevelFileTest, CopiesLeftByEndedWritesAreRemovedAtTheNextWrite) {
    WriteLevels(2);
    dir_.Write("elsewhere/kept", "a file a link points to");
    struct Leftover {
        const char* name;
        bool removed;
    };
    // Removed are regular files named "." plus the file name plus a six-character letter-or-digit
    // suffix that no process has locked; kept are a locked copy, suffixes of three or seven
    // characters or with other characters, other names, a link and a folder.
    const Leftover leftovers[] = {
        {".rombix3.DAT.a1B2c3", true},  {".rombix3.DAT.ZZZZZZ", true},
        {".rombix3.DAT.held00", false},  // a running game's copy in the making
        {".rombix3.DAT.abc", false},    {".rombix3.DAT.abcdefg", false},
        {"rombix3.DAT.a1b2c3", false},  {".other.DAT.a1b2c3", false},
        {".rombix3.DAT.a-b_c3", false}, {".rombix3.DAT.link00", false},
        {".rombix3.DAT.fold00", false},
    };
    for (const Leftover& leftover : leftovers) {
        dir_.Write(leftover.name, std::string(3000, 'x'));
    }
    fs::remove(dir_ / ".rombix3.DAT.link00");
    fs::create_symlink("elsewhere/kept", dir_ / ".rombix3.DAT.link00");
    fs::remove(dir_ / ".rombix3.DAT.fold00");
    fs::create_directory(dir_ / ".rombix3.DAT.fold00");
    // An exclusive flock on the copy marks it as held by a running game.
    int held = open((dir_ / ".rombix3.DAT.held00").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_TRUE(game::OpenLevelFile());
    game::RecordBestScore(1, 900);
    game::CloseLevelFile();
    close(held);
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(fs::exists(fs::symlink_status(dir_ / leftover.name)), !leftover.removed)
            << leftover.name;
    }
    // The link's target is left as it was.
    EXPECT_EQ(ReadWholeFile(dir_ / "elsewhere/kept"), "a file a link points to");
    EXPECT_EQ(StoredBestScore(dir_ / "rombix3.DAT", 1), 900);
}

using LevelFileDeathTest = LevelFileTest;

TEST_F(LevelFileDeathTest, AFileRemovedOrReplacedAfterOpeningIsNotWritten) {
    std::string path = WriteLevels(2);
    // After the file is removed, storing a score ends the program with runtime error 101 and does
    // not create the file again.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            game::OpenLevelFile();
            fs::remove(path);
            game::RecordBestScore(1, 900);
        },
        ::testing::ExitedWithCode(101), "Runtime error 101: Disk write error");
    EXPECT_FALSE(fs::exists(path));

    WriteLevels(2);
    std::string other = dir_.Write("other.dat", "someone else's file");
    // A different file renamed onto the name after opening also ends with error 101, and that file
    // keeps its contents.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            game::OpenLevelFile();
            fs::rename(other, path);
            game::RecordBestScore(1, 900);
        },
        ::testing::ExitedWithCode(101), "Runtime error 101");
    EXPECT_EQ(ReadWholeFile(path), "someone else's file");
}

TEST_F(LevelFileDeathTest, ReadingPastTheEndOrWithoutTheFileStops) {
    WriteLevels(2);
    // With two records, record index 2 is past the end: runtime error 100.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            game::OpenLevelFile();
            game::ReadLevel(2);
        },
        ::testing::ExitedWithCode(100), "Runtime error 100: Disk read error");
    // Reading with no file opened ends with runtime error 103.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            game::ReadLevel(0);
        },
        ::testing::ExitedWithCode(103), "Runtime error 103");
}

}  // namespace
