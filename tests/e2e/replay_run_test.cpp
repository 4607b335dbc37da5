// The program records a session and plays it back: headless, in a window, and refusing or
// stopping with a report when the recording does not fit.
#include <gtest/gtest.h>
#include <strings.h>

#include <filesystem>
#include <functional>

#include "game_run.h"
#include "machine_fixture.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/replay/replay.h"
#include "platform/replay/replay_file.h"
#include "run_program.h"
#include "support/data_files.h"
#include "temp_dir.h"

namespace {

// The four data files a recording marks; PutDataFiles copies each of these names and
// ReplayMismatch::Write marks each of them, so a name added here is both copied and marked.
const char* const DataNames[] = {"rombix3.DAT", "rombix3.spr", "rombix3.FNT", "rombixop.epf"};

// The built data files where there are some, else small stand-ins.
void PutDataFiles(const TempDir& dir) {
    namespace fs = std::filesystem;
    for (const char* name : DataNames) {
        std::string bytes = std::string("stand-in ") + name;
        std::error_code error;
        // Given an error_code, the iterator yields nothing when the data directory is missing, and
        // the file keeps the short bytes made from its name.
        for (const auto& entry : fs::directory_iterator(ROMBIX3_DATA_DIR, error)) {
            // Names are matched without regard to case, so a built file spelled differently still
            // counts; if more than one entry matches, the last one read wins.
            if (strcasecmp(entry.path().filename().c_str(), name) == 0) {
                bytes = ReadWholeFile(entry.path().string());
            }
        }
        dir.Write(name, bytes);
    }
}

// The best scores of the level file, which the program leaves out of its mark.
platform::replay::ScoreFields ScoresOf(const std::string& name) {
    // Only the level file has best scores; the other three get empty score fields, so nothing in
    // them is left out of their mark.
    if (name != "rombix3.DAT") {
        return {};
    }
    // The size of each level record, and where the best score starts and how wide it is within
    // that record, as the game defines them.
    return {game::LevelRecordSize, game::BestScoreOffset, game::BestScoreSize};
}

// What one run leaves behind: its exit code and streams, its trace file and its end-of-run
// screenshot, read back as bytes so two runs can be compared whole.
struct Outcome {
    ProgramResult result;
    std::string trace;
    std::string shot;
};

// Appends --trace NAME.trace and --shot-at-end NAME.png, so the recording run ("rec") and the
// playback ("play") write side by side in one directory and neither overwrites the other's files.
Outcome RunAndCollect(const TempDir& dir, const std::string& arguments, const std::string& name,
                      const std::string& environment) {
    Outcome run;
    run.result = RunProgram(
        dir.path(), arguments + " --trace " + name + ".trace --shot-at-end " + name + ".png",
        environment);
    run.trace = ReadWholeFile(dir / (name + ".trace"));
    run.shot = ReadWholeFile(dir / (name + ".png"));
    return run;
}

// withData false leaves the directory with no data files at all, which is the game's no-level-file
// case.
struct Session {
    const char* name;
    const char* script;
    bool withData;
};

TEST(ReplayRun, ARecordedSessionReplaysHeadlessToTheSameOutputTraceAndScreen) {
    const Session cases[] = {
        {"keys through a game",
         "wait 50\nkey enter\nwait 300\nkey right\nwait 200\nkey esc\n"
         "wait 100\nkey y\nwait 500\n",
         true},
        {"the script ends while the game waits", "wait 20\n", true},
        {"joystick and typing", "joy 0 0 0\nwait 30\ntype p\nwait 30\nkey #27\nwait 100\n", true},
        {"no level file", "wait 10\nkey a\nwait 10\n", false},
        // As the window's closing ends a session: the game's shut-down runs.
        {"quit at the title", "wait 300\nquit\n", true},
        {"quit in play", "wait 300\nkey enter\nwait 100\nkey right\nwait 50\nquit\n", true},
        {"quit while the game shuts down", "wait 300\nkey esc\nwait 50\nkey y\nwait 5\nquit\n",
         true},
    };
    for (const Session& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.withData) {
            PutDataFiles(dir);
        }
        // Read before the recorded session, which may write best scores into the level file.
        std::string levels = ReadWholeFile(dir / "rombix3.DAT");
        dir.Write("s.txt", c.script);
        std::string path = "PATH=/nonexistent";
        Outcome recorded =
            RunAndCollect(dir, "--headless --script s.txt --record r.rec", "rec", path);
        EXPECT_NE(recorded.result.err.find("rombix3: recorded "), std::string::npos)
            << recorded.result.err;
        // Best scores may have been written back: the recording needs the levels as they were.
        if (c.withData) {
            dir.Write("rombix3.DAT", levels);
        }
        // Played with the same environment as the recording, so only the recording supplies the
        // input.
        Outcome played = RunAndCollect(dir, "--headless --play r.rec", "play", path);
        EXPECT_NE(played.result.err.find("rombix3: played to the end: "), std::string::npos)
            << played.result.err;
        // Playback must give back the recorded exit code, standard output and trace byte for byte.
        EXPECT_EQ(played.result.exitCode, recorded.result.exitCode);
        EXPECT_EQ(played.result.out, recorded.result.out);
        EXPECT_EQ(played.trace, recorded.trace);
        // Checked non-empty, so two missing screenshots cannot pass as equal screens.
        EXPECT_FALSE(recorded.shot.empty());
        // Compared with == inside EXPECT_TRUE, so a failure prints one short line instead of both
        // PNG files' bytes.
        EXPECT_TRUE(played.shot == recorded.shot) << "the screens differ";
    }
}

TEST(ReplayRun, ARecordingPlaysInAWindowAtItsOwnPace) {
    TempDir dir;
    PutDataFiles(dir);
    dir.Write("s.txt", "wait 40\nkey a\nwait 30\n");
    ProgramResult recorded = RunProgram(dir.path(), "--headless --script s.txt --record r.rec");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // Only SDL's dummy video driver is given; where even that cannot open a window, the program
    // says so on standard output and the test is skipped.
    ProgramResult played = RunProgram(dir.path(), "--play r.rec", "SDL_VIDEODRIVER=dummy");
    if (played.out.find("No window could be opened") != std::string::npos) {
        GTEST_SKIP() << "no window here: " << played.out;
    }
    EXPECT_EQ(played.exitCode, recorded.exitCode);
    EXPECT_NE(played.err.find("rombix3: played to the end: "), std::string::npos) << played.err;
}

TEST(ReplayRun, ARecordingMadeWithOtherDataFilesIsRefusedWithTheFileNamed) {
    TempDir dir;
    PutDataFiles(dir);
    dir.Write("s.txt", "wait 30\nkey a\nwait 10\n");
    ASSERT_EQ(RunProgram(dir.path(), "--headless --script s.txt --record r.rec").exitCode, 0);
    // Appending to the sprite file changes its bytes after recording, so its mark no longer
    // matches; the empty output shows that nothing was played.
    dir.Write("rombix3.spr", ReadWholeFile(dir / "rombix3.spr") + "changed");
    ProgramResult played = RunProgram(dir.path(), "--headless --play r.rec");
    EXPECT_EQ(played.exitCode, 6);
    EXPECT_EQ(played.out, "");
    EXPECT_NE(played.err.find("rombix3: r.rec was recorded with other data files: rombix3.spr "
                              "differs: when recorded "),
              std::string::npos)
        << played.err;
}

struct Broken {
    const char* name;
    std::function<void(std::string&)> spoil;
    const char* message;
};

TEST(ReplayRun, ABrokenRecordingIsReportedWithWhereAndExitSix) {
    // b[8] is the byte read as the format version, as the message for version 9 shows; b.size() -
    // 9 is the last token byte before the final block's 8-byte check, so flipping its 0x20 bit
    // spoils that block alone.
    const Broken cases[] = {
        {"not there", [](std::string&) {}, "rombix3: cannot read the recording gone.rec"},
        {"another file", [](std::string& b) { b = "hello"; },
         "rombix3: r.rec: not a recording (it does not begin with the recording mark)"},
        {"a later format", [](std::string& b) { b[8] = 9; },
         "rombix3: r.rec: recording format version 9 is not one this program plays (it plays "
         "versions 1 to 3): a later version of the program made it; play it with that version"},
        {"a damaged block", [](std::string& b) { b[b.size() - 9] ^= 0x20; },
         "a block fails its check"},
        {"cut short", [](std::string& b) { b.pop_back(); },
         "rombix3: r.rec: the recording is cut short: it ends at call "},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PutDataFiles(dir);
        dir.Write("s.txt", "wait 30\nkey a\nwait 10\n");
        ASSERT_EQ(RunProgram(dir.path(), "--headless --script s.txt --record r.rec").exitCode, 0);
        std::string bytes = ReadWholeFile(dir / "r.rec");
        c.spoil(bytes);
        dir.Write("r.rec", bytes);
        // The "not there" case plays a name that was never written, so its spoil does nothing and
        // r.rec is left unchanged.
        std::string name = std::string(c.name) == "not there" ? "gone.rec" : "r.rec";
        ProgramResult played = RunProgram(dir.path(), "--headless --play " + name);
        EXPECT_EQ(played.exitCode, 6);
        EXPECT_NE(played.err.find(c.message), std::string::npos) << played.err;
    }
}

// Recordings written here through the machine's own calls, then played by the program.
class ReplayMismatch : public MachineTest {
protected:
    // The recording holds exactly the platform calls made inside calls(), followed by the exit
    // code given to Finish; the program played against it must make the same calls and end with
    // that code, or it is stopped.
    void Write(const TempDir& dir, const std::function<void()>& calls, int code) {
        dir.Enter();
        std::vector<platform::replay::DataFile> files;
        for (const char* name : DataNames) {
            files.push_back({name, support::LocateDataFile(name), ScoresOf(name)});
        }
        std::string error;
        ASSERT_TRUE(platform::replay::StartRecording(dir / "r.rec", files, error)) << error;
        calls();
        platform::replay::Finish(code);
    }
};

struct Mismatch {
    const char* name;
    bool withData;
    std::function<void()> calls;
    int code;
    const char* message;
};

TEST_F(ReplayMismatch, AProgramThatDoesNotMakeTheRecordedCallsIsStoppedWithExitFour) {
    using namespace platform;
    // Each case records what the real program does not do at that point: a joystick read first, a
    // key read it never reaches without data files, another exit code, or nothing at all while the
    // program, having data, goes on.
    const Mismatch cases[] = {
        {"a first call no program makes", true, [] { joystick::ReadAxes(); }, 0,
         "at call 1 (before the first time-of-day reading): the program made a "},
        {"the program ends where the recording goes on", false,
         [] {
             keyboard::Press(13, 28);
             keyboard::ReadKey();
         },
         0,
         "after call 0 (before the first time-of-day reading): the program ended with exit "
         "code 0 where the recording goes on with a key read"},
        {"another exit code", false, [] {}, 5,
         "after call 0 (before the first time-of-day reading): the program ended with exit "
         "code 0 where the recorded session ended with exit code 5"},
        {"the program goes on", true, [] {}, 0,
         "at call 1 (before the first time-of-day reading): the program goes on past the end "
         "of the recorded session with a "},
    };
    for (const Mismatch& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.withData) {
            PutDataFiles(dir);
        }
        Write(dir, c.calls, c.code);
        ProgramResult played = RunProgram(dir.path(), "--headless --play r.rec");
        // Exit 4 marks a program that parts from its recording, unlike the 6 for a recording that
        // is refused or cannot be read.
        EXPECT_EQ(played.exitCode, 4);
        EXPECT_NE(played.err.find("rombix3: r.rec: the recording no longer matches the program " +
                                  std::string(c.message)),
                  std::string::npos)
            << played.err;
    }
}

// The recording with one value of a checkpoint changed from one byte to another, as a program
// with other rules would have recorded it; every block's check made good again.
std::string WithCheckpointValue(const std::string& bytes, const std::string& label,
                                const std::string& name, char from, char to) {
    using namespace platform::replay;
    std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    Recording parsed;
    std::string error;
    EXPECT_TRUE(ParseRecording(raw, parsed, error)) << error;
    std::string out = bytes;
    // Blocks begin right after the header; each is one byte, then the token length and the call
    // count as numbers read by GetNumber, then the tokens, then an 8-byte check.
    size_t at = EncodeHeader(parsed.header).size();
    while (at < out.size()) {
        size_t offset = at + 1;
        uint64_t length = 0;
        uint64_t calls = 0;
        // The lengths are read from raw, the unchanged bytes; this holds because only a value byte
        // is ever changed, never a length.
        GetNumber(raw.data(), raw.size(), offset, length);
        GetNumber(raw.data(), raw.size(), offset, calls);
        std::string tokens = out.substr(offset, length);
        // A label or name is stored as its length byte followed by its text; the value sought is
        // the single byte right after the name, for example "score" followed by byte 5.
        size_t checkpoint = tokens.find(char(label.size()) + label);
        // If the label is absent, checkpoint is npos, this search from npos also fails, and the
        // block is left as it was.
        size_t value = tokens.find(char(name.size()) + name + from, checkpoint);
        if (checkpoint != std::string::npos && value != std::string::npos) {
            // value + 1 + name.size() steps over the length byte and the name to the value byte: a
            // "score" found at 10 puts its value at 16 within the tokens.
            out[offset + value + 1 + name.size()] = to;
            // The check covers the block from its first byte to the end of its tokens and is
            // written low byte first over the old check, so the changed block passes again; every
            // block holding a match is changed, not only the first.
            uint64_t check =
                Fnv1a64(reinterpret_cast<const uint8_t*>(out.data()) + at, offset + length - at);
            for (int i = 0; i < 8; ++i) {
                out[offset + length + i] = static_cast<char>(check >> (8 * i));
            }
        }
        at = offset + length + 8;
    }
    return out;
}

TEST(ReplayRun, ARuleChangeThatKeepsTheCallsStopsAtTheLevelsEndBeforeItsScoreIsWritten) {
    GameDir dir;
    TestLevel quick = {"ROOM", 12, {"#######", "#P::*E#", "#######"}};
    dir.Levels({quick, quick});
    std::string levels = ReadWholeFile(dir / "rombix3.DAT");
    // Two for the diamond, three for the 12 time units left: 5.
    dir.Write("s.txt",
              "wait 300\nkey enter\nwait 100\nkey right\nwait 20\nkey right\nwait 20\n"
              "key right\nwait 20\nkey right\nwait 50\nkey enter\nwait 300\n");
    ProgramResult recorded = RunProgram(dir.path(), "--headless --script s.txt --record r.rec");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    std::string recording = ReadWholeFile(dir / "r.rec");
    ASSERT_NE(ReadWholeFile(dir / "rombix3.DAT"), levels);  // the best score, 5

    struct Case {
        const char* name;
        char score;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"the same rules", 5, 0, "rombix3: played to the end: "},
        {"recorded under a time bonus one point larger", 6, 4,
         "rombix3: r.rec: the recording no longer matches the program at checkpoint 1, end of "
         "level (after call "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored before each playback, because recording wrote the best score and the mismatch
        // case must show that playback writes none.
        dir.Write("rombix3.DAT", levels);
        // The recorded score 5 at the end-of-level checkpoint becomes c.score, so the case with 5
        // plays the recording unchanged.
        dir.Write("r.rec", WithCheckpointValue(recording, "end of level", "score", 5, c.score));
        ProgramResult played = RunProgram(dir.path(), "--headless --play r.rec");
        EXPECT_EQ(played.exitCode, c.exitCode) << played.err;
        EXPECT_NE(played.err.find(c.message), std::string::npos) << played.err;
        if (c.exitCode == 4) {
            EXPECT_NE(played.err.find("): score 5 where the recording has 6\n"), std::string::npos)
                << played.err;
            EXPECT_EQ(ReadWholeFile(dir / "rombix3.DAT"), levels);  // no score written
        }
    }
}

TEST(ReplayRun, RecordingAndPlaybackOptionsAreCheckedFirst) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* message;
    };
    // Usage errors exit 2 before anything is played: --play cannot take a --script or --record,
    // and --shot-at-end needs --headless; a recording path that cannot be created exits 6 instead.
    const Case cases[] = {
        {"--headless --play r.rec --script s.txt", 2, "--play takes its input from the recording"},
        {"--play r.rec --record q.rec", 2, "--play takes its input from the recording"},
        {"--shot-at-end a.png", 2, "--shot-at-end goes with --headless"},
        {"--headless --record", 2, "option --record needs a value"},
        {"--headless --script s.txt --record no/such/dir/r.rec", 6,
         "rombix3: cannot create the recording no/such/dir/r.rec"},
    };
    TempDir dir;
    dir.Write("s.txt", "wait 1\n");
    for (const Case& c : cases) {
        ProgramResult run = RunProgram(dir.path(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
}

}  // namespace
