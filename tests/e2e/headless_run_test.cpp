// The program run headless from a script, as the tests of every later feature drive it.
#include <gtest/gtest.h>

#include "run_program.h"
#include "temp_dir.h"

namespace {

// A script line the parser rejects ends the run with 2, the same code as a usage error, and the
// message names the file and line as s.txt:3, so the blank second line still counts toward the
// line number.
TEST(HeadlessRun, AMalformedScriptLineStopsTheRunWithExitTwo) {
    TempDir dir;
    dir.Write("s.txt", "wait 5\n\nkey nothing\n");
    ProgramResult run = RunProgram(dir.path(), "--headless --script s.txt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("s.txt:3:"), std::string::npos) << run.err;
}

// No rombix3.DAT is written here, so the run meets a missing level file; that is reported on
// standard output as a message and not treated as an error, which is why the exit code stays 0.
TEST(HeadlessRun, WithoutTheLevelFileTheProgramSaysSoAndEndsWithZero) {
    TempDir dir;
    dir.Write("s.txt", "wait 10\n");
    ProgramResult run = RunProgram(dir.path(), "--headless --script s.txt", "PATH=/nonexistent");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "A program file is missing; reinstall from back-up\n");
}

TEST(HeadlessRun, AMissingScriptOrAnUnknownOptionIsAUsageError) {
    TempDir dir;
    EXPECT_EQ(RunProgram(dir.path(), "--headless --script none.txt").exitCode, 2);
    ProgramResult run = RunProgram(dir.path(), "--bogus");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("unknown option --bogus"), std::string::npos);
}

TEST(HeadlessRun, HelpAndVersionAnswerAsCommandLineProgramsDo) {
    TempDir dir;
    ProgramResult help = RunProgram(dir.path(), "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    ProgramResult version = RunProgram(dir.path(), "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("rombix3 ", 0), 0u);
}

}  // namespace

namespace {

TEST(HeadlessRun, WithoutAScriptTheRunEndsAtOnceAsAtTheEndOfAScript) {
    TempDir dir;
    // 2779 zero bytes are written as the level file, so this run gets past the missing-file
    // message of the test above and shows that a headless run with no script exits 0.
    dir.Write("rombix3.DAT", std::string(2779, '\0'));
    ProgramResult run = RunProgram(dir.path(), "--headless");
    EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
