/*
 * Tests the game directory. They cover the per-user path built from a data-home and a home
 * directory, and which directory a run uses and whether it is seeded. They also cover the copying
 * of data files into it, and the program's handling of the directory option, help and version.
 */
#include "app/game_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"
#include "temp_dir.h"

namespace {

using namespace app;

// The data home is used only when absolute; otherwise the path falls under the home's
// .local/share. With neither, there is no directory.
TEST(GameDirectory, ThePlayersOwnFollowsTheDesktopConventions) {
    EXPECT_EQ(UserGameDirectory("/data", "/home/p"), "/data/rombix3");
    EXPECT_EQ(UserGameDirectory("", "/home/p"), "/home/p/.local/share/rombix3");
    EXPECT_EQ(UserGameDirectory("relative/dir", "/home/p"), "/home/p/.local/share/rombix3");
    EXPECT_EQ(UserGameDirectory("", ""), "");
}

TEST(GameDirectory, TheChoiceOfDirectory) {
    TempDir dir;
    dir.Write("here/ROMBIX3.dat", "levels");
    dir.Write("empty/readme", "");
    // Each case gives the requested directory, the current directory and the data home, and
    // expects the chosen directory and whether it is to be seeded.
    struct Case {
        std::string requested;
        std::string current;
        std::string xdg;
        std::string expected;
        bool seed;
    } cases[] = {
        {"", dir / "here", "/x", dir / "here", false},  // the level file, in any letter case
        {"", dir / "empty", "/x", "/x/rombix3", true},
        {dir / "mine", dir / "here", "/x", dir / "mine", true},  // --data-dir wins
        {"", dir / "empty", "", "", false},                      // nowhere to go
    };
    // The home argument is empty throughout, so the data home alone gives the per-user path; with
    // that empty too, no directory is chosen.
    for (const Case& c : cases) {
        GameDirectoryChoice choice = ChooseGameDirectory(c.requested, c.current, c.xdg, "");
        EXPECT_EQ(choice.directory, c.expected) << c.current;
        EXPECT_EQ(choice.seed, c.seed) << c.current;
    }
}

// An existing level file spelt in another case counts as present, so the fresh one is not copied
// beside it and its content stays. The font keeps the source's spelling, a non-data file stays
// behind, and the absent title picture is not made.
TEST(GameDirectory, SeedingCopiesOnlyWhatIsMissingAndNeverOverwrites) {
    TempDir dir;
    dir.Write("share/rombix3.DAT", "fresh levels");
    dir.Write("share/rombix3.spr", "sprites");
    dir.Write("share/ROMBIX3.FNT", "font");
    dir.Write("share/unrelated.txt", "not a data file");
    dir.Write("game/Rombix3.dat", "levels with best scores");
    std::string error;
    ASSERT_TRUE(PrepareGameDirectory(dir / "game", dir / "share", error)) << error;
    EXPECT_EQ(ReadWholeFile(dir / "game/Rombix3.dat"), "levels with best scores");
    EXPECT_FALSE(std::filesystem::exists(dir / "game/rombix3.DAT"));
    EXPECT_EQ(ReadWholeFile(dir / "game/rombix3.spr"), "sprites");
    EXPECT_EQ(ReadWholeFile(dir / "game/ROMBIX3.FNT"), "font");
    EXPECT_FALSE(std::filesystem::exists(dir / "game/unrelated.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "game/rombixop.epf"));  // none to copy
}

// The source is read-only for its owner, yet the copy must come out writable.
TEST(GameDirectory, ASeededLevelFileCanBeWrittenWhateverTheSourcesMode) {
    TempDir dir;
    std::string levels = dir.Write("share/rombix3.DAT", "levels");
    std::filesystem::permissions(levels, std::filesystem::perms::owner_read);
    std::string error;
    // The game directory's parent does not exist yet, so preparation must make the whole path.
    ASSERT_TRUE(PrepareGameDirectory(dir / "deep/game", dir / "share", error)) << error;
    auto perms = std::filesystem::status(dir / "deep/game/rombix3.DAT").permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

// A plain file where the directory should be makes preparation fail, and the error names the path.
TEST(GameDirectory, AFileInTheWayIsAnError) {
    TempDir dir;
    dir.Write("blocked", "a file, not a directory");
    std::string error;
    EXPECT_FALSE(PrepareGameDirectory(dir / "blocked", dir.path(), error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
}

TEST(GameDirectory, TheProgramTakesDataDirAndPlaysThere) {
    TempDir dir;
    dir.Write("s.txt", "wait 10\n");
    // A headless run in a fresh game directory: made, entered, and the run goes on there.
    ProgramResult run =
        RunProgram(dir.path(), "--data-dir play --headless --script s.txt", "PATH=/nonexistent");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "play"));
    // Giving an existing file as the data directory ends with exit code 2 and an error that names
    // the file.
    ProgramResult blocked = RunProgram(dir.path(), "--data-dir s.txt --headless");
    EXPECT_EQ(blocked.exitCode, 2);
    EXPECT_NE(blocked.err.find("s.txt"), std::string::npos) << blocked.err;
}

TEST(GameDirectory, HelpAndVersionTellOfTheGameDirectory) {
    TempDir dir;
    ProgramResult help = RunProgram(dir.path(), "--help");
    EXPECT_EQ(help.exitCode, 0);
    // Help must mention the directory option, the per-user default path, full-screen play and the
    // F12 key.
    for (const char* part : {"--data-dir DIR", "~/.local/share/rombix3", "--fullscreen", "F12"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    ProgramResult version = RunProgram(dir.path(), "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find(InstalledDataDirectory()), std::string::npos) << version.out;
}

}  // namespace
