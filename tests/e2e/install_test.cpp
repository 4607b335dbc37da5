// `cmake --install` puts the program and its desktop files where a desktop looks for them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "run_program.h"
#include "temp_dir.h"
#include "x_display.h"

namespace {

// Runs a shell command with its output thrown away and gives its exit code, or -1 when the shell
// did not exit normally, for example when it was killed by a signal.
int Quietly(const std::string& command) {
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstallTest : public ::testing::Test {
protected:
    // Each test installs the build into its own fresh prefix, so no installed file is left over
    // from another test; a failed install stops the test before its body runs.
    void SetUp() override {
        ASSERT_EQ(Quietly(std::string("'") + ROMBIX3_CMAKE + "' --install '" + ROMBIX3_BUILD_DIR +
                          "' --prefix '" + prefix_.path() + "'"),
                  0);
    }
    std::string Installed(const std::string& path) const { return prefix_ / path; }
    TempDir prefix_;
};

// Each path is checked on its own, so a failure names every missing file and not just the first.
TEST_F(InstallTest, EverythingGoesToItsUsualPlace) {
    for (const char* path : {
             "bin/rombix3",
             "share/rombix3/rombix3.DAT",
             "share/rombix3/rombix3.spr",
             "share/rombix3/rombix3.FNT",
             "share/rombix3/rombixop.epf",
             "share/applications/org.rombix3.Rombix3.desktop",
             "share/metainfo/org.rombix3.Rombix3.metainfo.xml",
             "share/icons/hicolor/64x64/apps/rombix3.png",
             "share/icons/hicolor/128x128/apps/rombix3.png",
             "share/man/man6/rombix3.6",
         }) {
        EXPECT_TRUE(std::filesystem::is_regular_file(Installed(path))) << path;
    }
    EXPECT_EQ(ReadWholeFile(Installed("share/rombix3/rombix3.DAT")),
              ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));
    std::string manual = ReadWholeFile(Installed("share/man/man6/rombix3.6"));
    // The installed manual is filled in from a template, and any '@' left in it marks a
    // placeholder that was never replaced.
    EXPECT_EQ(manual.find('@'), std::string::npos) << "a placeholder was left";
}

TEST_F(InstallTest, TheDesktopFilesPassTheirValidators) {
    if (!OnPath("desktop-file-validate") || !OnPath("appstreamcli")) {
        GTEST_SKIP() << "desktop-file-utils or appstream is not installed";
    }
    EXPECT_EQ(Quietly("desktop-file-validate '" +
                      Installed("share/applications/org.rombix3.Rombix3.desktop") + "'"),
              0);
    EXPECT_EQ(Quietly("appstreamcli validate --no-net '" +
                      Installed("share/metainfo/org.rombix3.Rombix3.metainfo.xml") + "'"),
              0);
}

// Gives the first output line of a shell command, at most 255 characters, without its trailing
// newline or carriage return; it is empty when popen fails or the command prints nothing.
std::string FirstLine(const std::string& command) {
    std::string line;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            line = buffer;
        }
        pclose(pipe);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// The level maker's tool speaks under the name it is installed as, not its name in the build.
TEST_F(InstallTest, TheLevelToolNamesItselfAsInstalled) {
    // Run with no arguments, the tool prints its usage; 2>&1 is needed because that line comes on
    // standard error.
    const std::string line = FirstLine("'" + Installed("bin/rombix3-levels") + "' 2>&1");
    // rfind with position 0 only matches at the start, so this checks that the line begins with
    // the usage text.
    EXPECT_EQ(line.rfind("rombix3-levels: usage: rombix3-levels build OUT.DAT", 0), 0u) << line;
    EXPECT_EQ(line.find("level_tool"), std::string::npos) << line;
}

// `cpack -G DEB` makes a package that installs what `cmake --install` installs, under /usr; the
// program unpacked from it anywhere finds the data files that came with it.
TEST(PackageTest, TheDebianPackageHoldsAGameThatRunsWithItsOwnData) {
    if (!OnPath("cpack") || !OnPath("dpkg-deb") || !OnPath("dpkg")) {
        GTEST_SKIP() << "cpack or dpkg-deb is not installed";
    }
    TempDir work;
    // cpack runs inside the temp directory so its working files stay there, and -B puts the
    // package under out.
    ASSERT_EQ(
        Quietly("cd '" + work.path() + "' && cpack -G DEB --config '" +
                std::string(ROMBIX3_BUILD_DIR) + "/CPackConfig.cmake' -B '" + (work / "out") + "'"),
        0);
    // The file name is the version and the machine's dpkg architecture, as in
    // rombix3_VERSION_amd64.deb.
    const std::string package = work / ("out/rombix3_" ROMBIX3_VERSION "_" +
                                        FirstLine("dpkg --print-architecture") + ".deb");
    ASSERT_TRUE(std::filesystem::is_regular_file(package)) << package;
    // dpkg-deb -x only unpacks the package into root; nothing is installed on the system.
    ASSERT_EQ(Quietly("dpkg-deb -x '" + package + "' '" + (work / "root") + "'"), 0);

    for (const char* path : {"usr/bin/rombix3", "usr/bin/rombix3-levels",
                             "usr/share/man/man6/rombix3.6", "usr/share/man/man6/rombix3-levels.6",
                             "usr/share/applications/org.rombix3.Rombix3.desktop"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(work / (std::string("root/") + path))) << path;
    }
    const std::string installedLevels = work / "root/usr/share/rombix3/rombix3.DAT";
    EXPECT_EQ(ReadWholeFile(installedLevels),
              ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));

    // Quit at the title screen: the farewell shows that the game started with the packaged data.
    std::filesystem::create_directory(work / "run");
    std::ofstream(work / "run/quit.txt") << "wait 300\nkey esc\nwait 100\nkey y\nwait 300\n";
    const std::string program = work / "root/usr/bin/rombix3";
    int code = Quietly("(cd '" + (work / "run") + "' && '" + program +
                       "' --headless --data-dir game --script quit.txt >out.txt 2>&1)");
    EXPECT_EQ(code, 0) << ReadWholeFile(work / "run/out.txt");
    EXPECT_NE(ReadWholeFile(work / "run/out.txt").find("Thank you for playing Rombix 3!"),
              std::string::npos)
        << ReadWholeFile(work / "run/out.txt");
    EXPECT_EQ(ReadWholeFile(work / "run/game/rombix3.DAT"), ReadWholeFile(installedLevels));
    const std::string dataDir =
        std::filesystem::canonical(work / "root/usr/share/rombix3").string();
    // The --version output must hold the canonical path of the unpacked share directory, which
    // shows the program found its data next to where it was unpacked. If it does not, the output's
    // last line is shown.
    EXPECT_NE(FirstLine("'" + program + "' --version 2>&1 | grep -F '" + dataDir + "'"), "")
        << FirstLine("'" + program + "' --version 2>&1 | tail -n 1");
}

}  // namespace
