// The command line: values joined by = or following, -- ending the options, the short -h and
// -v, and --set. A headless run where the level file is missing is the cheapest run that plays.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr const char* NoLevelFile = "A program file is missing; reinstall from back-up\n";

TEST(Options, EachFormPlaysOrIsRefusedWithTheReason) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* said;  // on standard error, or standard output for a run that played
    };
    const Case cases[] = {
        {"--headless --script s.txt", 0, NoLevelFile},
        {"--headless --script=s.txt", 0, NoLevelFile},
        {"--script=s.txt --headless --", 0, NoLevelFile},
        {"--headless --set scaling=integer --set=key.up=W,Keypad_8 --square-pixels", 2,
         "--set key.up=W,Keypad_8: key.up: no key is named 'Keypad_8'"},
        {"--headless --set 'key.up=W, Keypad 8' --set=scaling=nearest --fullscreen --script s.txt",
         0, NoLevelFile},
        {"--headless --set scaling", 2, "--set takes KEY=VALUE"},
        {"--headless --set colour=blue", 2, "--set colour=blue: unknown setting 'colour'"},
        {"--headless --set vsync=maybe", 2, "vsync: 'maybe' is neither yes nor no"},
        {"--headless --script", 2, "option --script needs a value"},
        {"--headless=yes", 2, "option --headless takes no value"},
        {"--headless -- --bogus", 2, "unexpected argument --bogus"},
        {"--headless extra", 2, "unexpected argument extra"},
        {"--bogus=1", 2, "unknown option --bogus"},
        {"-x", 2, "unknown option -x"},
    };
    TempDir dir;
    dir.Write("s.txt", "wait 10\n");
    for (const Case& c : cases) {
        ProgramResult run = RunProgram(dir.path(), c.arguments, "PATH=/nonexistent");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
        std::string said = c.exitCode == 0 ? run.out : run.err;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.arguments << ": " << said;
        if (c.exitCode == 2) {
            EXPECT_NE(run.err.find("Try 'rombix3 --help'"), std::string::npos) << c.arguments;
        }
    }
}

TEST(Options, ShortHelpAndVersionAreTheLongOnes) {
    TempDir dir;
    EXPECT_EQ(RunProgram(dir.path(), "-h").out, RunProgram(dir.path(), "--help").out);
    ProgramResult version = RunProgram(dir.path(), "-v");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, RunProgram(dir.path(), "--version").out);
    EXPECT_EQ(version.out.rfind("rombix3 ", 0), 0u);
}

// A headless run reads no settings and writes none: it plays the same wherever it runs.
TEST(Options, AHeadlessRunLeavesTheSettingsAlone) {
    TempDir dir;
    dir.Write("s.txt", "wait 10\n");
    ProgramResult run = RunProgram(dir.path(), "--headless --script s.txt",
                                   "XDG_CONFIG_HOME='" + dir.path() + "/config' PATH=/nonexistent");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}

}  // namespace
