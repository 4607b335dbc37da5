/*
 * Tests settings_file against real files in a temporary folder. Load parses the file, reports
 * problems as path:line messages and, when asked to write, creates a missing file from the
 * defaults or appends settings missing from an existing one. A file that cannot be read or is not
 * text is never rewritten. RememberWindowSize changes only the window line and creates no file.
 * StandardPath comes from XDG_CONFIG_HOME, else HOME.
 */
#include "platform/settings_file.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"
#include "temp_dir.h"

namespace {

using namespace platform;

class SettingsFileTest : public ::testing::Test {
protected:
    // The file sits two folders below the temporary directory, so writing it first requires
    // creating config/rombix3.
    std::string Path() const { return dir_ / "config/rombix3/rombix3.conf"; }
    TempDir dir_;
};

TEST_F(SettingsFileTest, AMissingFileIsWrittenWithEveryDefault) {
    settings_file::Loaded loaded = settings_file::Load(Path(), true);
    EXPECT_TRUE(loaded.messages.empty());
    // A freshly written file is byte for byte the default text.
    EXPECT_EQ(ReadWholeFile(Path()), settings::DefaultText());
    EXPECT_EQ(loaded.settings.scaling, settings::Scaling::Sharp);
    // Not asked to write, nothing is written.
    std::filesystem::remove(Path());
    // With the second argument false, Load only reads, even when the file is missing.
    settings_file::Load(Path(), false);
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(SettingsFileTest, BadLinesAreReportedByFileAndLineAndKeptInTheFile) {
    const std::string mine = "# mine\nscaling = nearest\nvsync = sometimes\nwobble = 3\n";
    dir_.Write("config/rombix3/rombix3.conf", mine);
    settings_file::Loaded loaded = settings_file::Load(Path(), true);
    ASSERT_EQ(loaded.messages.size(), 2u);
    // Messages are the path, the line number and the problem. The bad vsync value leaves its
    // default in place, so vsync stays true below.
    EXPECT_EQ(loaded.messages[0], Path() + ":3: vsync: 'sometimes' is neither yes nor no");
    EXPECT_EQ(loaded.messages[1], Path() + ":4: unknown setting 'wobble'");
    EXPECT_EQ(loaded.settings.scaling, settings::Scaling::Nearest);
    EXPECT_TRUE(loaded.settings.vsync);
    std::string after = ReadWholeFile(Path());
    // The player's text survives unchanged as a prefix, and missing settings are appended after
    // it.
    EXPECT_EQ(after.substr(0, mine.size()), mine);  // the player's lines, then the missing ones
    EXPECT_NE(after.find("\nrenderer = auto\n"), std::string::npos);
    // The vsync line exists, even with a bad value, so it counts as present and no default copy is
    // appended.
    EXPECT_EQ(after.find("\nvsync = yes\n"), std::string::npos);  // it was there, if bad
    // Read again: the same two reports, and the file as it was.
    EXPECT_EQ(settings_file::Load(Path(), true).messages, loaded.messages);
    EXPECT_EQ(ReadWholeFile(Path()), after);
}

// A file that cannot be read, or is not text, is never written; the game goes on with the
// defaults (or what could be read).
TEST_F(SettingsFileTest, AFileThatCannotBeReadOrIsNotTextIsLeftAsItIs) {
    // A directory at the file's path makes reading fail. The message only has to start with the
    // path and reason, hence the find at position 0.
    std::filesystem::create_directories(Path());  // a folder where the file should be
    settings_file::Loaded loaded = settings_file::Load(Path(), true);
    ASSERT_EQ(loaded.messages.size(), 1u);
    EXPECT_EQ(loaded.messages[0].find(Path() + ": cannot read it"), 0u) << loaded.messages[0];
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    std::filesystem::remove(Path());

    // The length is given explicitly because the bytes contain NULs that would cut a C string
    // short.
    std::string binary(
        "scaling = smooth\n\x7f"
        "ELF\x02\x01\x01\0\0\0",
        27);
    dir_.Write("config/rombix3/rombix3.conf", binary);
    loaded = settings_file::Load(Path(), true);
    ASSERT_EQ(loaded.messages.size(), 1u);
    // The first line still sets scaling; the second is reported and the file is left exactly as it
    // was.
    EXPECT_EQ(loaded.messages[0], Path() + ":2: not a line of text");
    EXPECT_EQ(loaded.settings.scaling, settings::Scaling::Smooth);
    EXPECT_EQ(ReadWholeFile(Path()), binary);
    std::string why;
    // RememberWindowSize reports success yet leaves a non-text file untouched.
    EXPECT_TRUE(settings_file::RememberWindowSize(Path(), 800, 600, why));
    EXPECT_EQ(ReadWholeFile(Path()), binary);
}

TEST_F(SettingsFileTest, AFolderThatCannotBeMadeIsReportedOnce) {
    // A plain file named config blocks creating the folder, so the write fails with one message
    // and the defaults are used.
    dir_.Write("config", "a file where the folder should be");
    settings_file::Loaded loaded = settings_file::Load(Path(), true);
    ASSERT_EQ(loaded.messages.size(), 1u);
    EXPECT_EQ(loaded.messages[0].find(Path() + ": cannot write it"), 0u) << loaded.messages[0];
    EXPECT_EQ(loaded.settings.scaling, settings::Scaling::Sharp);
}

TEST_F(SettingsFileTest, TheWindowSizeIsRememberedOnItsLineOnly) {
    const std::string mine = "# mine\nwindow = auto\n# the end\n";
    dir_.Write("config/rombix3/rombix3.conf", mine);
    std::string why;
    ASSERT_TRUE(settings_file::RememberWindowSize(Path(), 1000, 700, why)) << why;
    // Only the value on the window line changes; the comments around it are kept.
    EXPECT_EQ(ReadWholeFile(Path()), "# mine\nwindow = 1000x700\n# the end\n");
    settings_file::Loaded loaded = settings_file::Load(Path(), false);
    EXPECT_EQ(loaded.settings.windowWidth, 1000);
    EXPECT_EQ(loaded.settings.windowHeight, 700);
    // No file, no file made.
    std::filesystem::remove(Path());
    // Without a file, success is reported and no file is created.
    EXPECT_TRUE(settings_file::RememberWindowSize(Path(), 1000, 700, why));
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST(SettingsFilePath, FromXdgConfigHomeElseHome) {
    struct Case {
        const char* config;  // null: not set
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/c", "/h", "/c/rombix3/rombix3.conf"},
        {nullptr, "/h", "/h/.config/rombix3/rombix3.conf"},
        {"", "/h", "/h/.config/rombix3/rombix3.conf"},
        {"relative", "/h", "/h/.config/rombix3/rombix3.conf"},
        {nullptr, nullptr, ""},
    };
    // The real environment is saved so it can be put back after the cases.
    std::string config = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    // An unset, empty or relative XDG_CONFIG_HOME falls back to HOME/.config. With neither
    // variable set, the path is empty.
    for (const Case& c : cases) {
        c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(settings_file::StandardPath(), c.path);
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    // Folder drops the file name from a path.
    EXPECT_EQ(settings_file::Folder("/c/rombix3/rombix3.conf"), "/c/rombix3");
}

}  // namespace
