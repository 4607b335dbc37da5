#include "platform/replay/replay.h"

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "machine_fixture.h"
#include "platform/capture/capture.h"
#include "platform/checkpoint.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host_file.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/replay/replay_file.h"
#include "platform/vga.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

using namespace platform;
using testing::ExitedWithCode;
using testing::KilledBySignal;

// How the stand-in game plays: the number of passes, the length of the pause that p asks for,
// the pass from which it tests for a key before it reads the clock instead of after, how often
// it reports a checkpoint (0: never) and the points a pass scores.
struct FakeRules {
    int passes = 120;
    uint32_t pauseMillis = 500;
    int swapFromPass = 1 << 30;
    int checkpointEvery = 50;
    uint64_t pointsAPass = 2;
};

// The stand-in's state, as its checkpoints report it.
void ReportFakeState(int pass, const FakeRules& rules) {
    if (rules.checkpointEvery == 0 || pass % rules.checkpointEvery != rules.checkpointEvery - 1) {
        return;
    }
    const checkpoint::Value values[] = {
        {"pass", static_cast<uint64_t>(pass)},
        {"score", static_cast<uint64_t>(pass) * rules.pointsAPass},
    };
    checkpoint::Report("a round of passes", values, 2);
}

// The stand-in's orderly shut-down, as the window's closing runs it: a pause and a key test,
// then the exit.
bool shuttingDown = false;
void FakeShutDown() {
    if (shuttingDown) {
        return;
    }
    shuttingDown = true;
    trace::Line("shut down");
    clock::Delay(300);
    keyboard::KeyPressed();
    Exit(0);
}

std::string JoystickText() {
    joystick::Axes axes = joystick::ReadAxes();
    return " joy " + std::to_string(joystick::ReadSwitches()) + " " + std::to_string(axes.ax) +
           "," + std::to_string(axes.bx) + "," + std::to_string(axes.cx) + "," +
           std::to_string(axes.dx);
}

// One key: an extended key reads as 0 and then its code. Esc ends the game; p pauses.
bool TakeKey(const FakeRules& rules, std::string& line) {
    uint8_t key = keyboard::ReadKey();
    if (key == 0) {
        key = keyboard::ReadKey();
    }
    line += " key " + std::to_string(key);
    if (key == 'p') {
        clock::Delay(rules.pauseMillis);
    }
    return key != 27;
}

// A stand-in for the game's loop of play, making device calls as the game does: each pass
// reads the time of day, reads the joystick when the tenths have changed, tests for a key and
// takes it, draws a pixel and traces what it saw.
void FakeGame(const FakeRules& rules) {
    const uint8_t palette[6] = {0, 0, 0, 63, 32, 1};
    vga::SetDacBlock(7, 2, palette);
    int lastTenth = -1;
    for (int pass = 0; pass < rules.passes; ++pass) {
        bool keyFirst = pass >= rules.swapFromPass;
        bool waiting = keyFirst && keyboard::KeyPressed();
        clock::TimeOfDay t = clock::GetTime();
        waiting = keyFirst ? waiting : keyboard::KeyPressed();
        std::string line = "pass " + std::to_string(t.seconds * 100 + t.hundredths);
        if (t.hundredths / 10 != lastTenth) {
            lastTenth = t.hundredths / 10;
            line += JoystickText();
        }
        bool goOn = !waiting || TakeKey(rules, line);
        vga::DisplayMemory()[pass * 131 % vga::DisplayBytes] =
            static_cast<uint8_t>(t.hundredths ^ pass);
        trace::Line(line);
        ReportFakeState(pass, rules);
        if (!goOn) {
            return;
        }
    }
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::strchr("().[]*+?{}|^$\\", c) != nullptr) {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

std::string Shot(const std::string& path) {
    std::string error;
    EXPECT_TRUE(capture::WriteShot(path, error)) << error;
    return ReadWholeFile(path);
}

// A crash as it is without a sanitizer's handlers: the process dies by the signal.
void DefaultCrashHandling() {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        std::signal(signal, SIG_DFL);
    }
}

class ReplayTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        dir.Write("rombix3.DAT", std::string(2779, 'L'));
        dir.Write("rombix3.spr", "sprites");
        dir.Write("rombix3.FNT", "font");
        recording = dir / "session.rec";
    }

    // The data files as they stand in the game directory (the title picture is left out).
    std::vector<replay::DataFile> Files() const {
        std::vector<replay::DataFile> found;
        for (const char* name : {"rombix3.DAT", "rombix3.spr", "rombix3.FNT", "rombixop.epf"}) {
            std::ifstream file(dir / name);
            bool levels = scores && std::string(name) == "rombix3.DAT";
            found.push_back({name, file ? dir / name : "",
                             levels ? replay::ScoreFields{2779, 0, 2} : replay::ScoreFields{}});
        }
        return found;
    }

    // The headless machine with a script; a script that ends ends the process, so an
    // in-process run gets the longest wait (a day) at the end. Without a script: the machine of a
    // playback.
    void Machine(const std::string& script, bool endless = true,
                 const std::string& shotAtEnd = "") {
        ResetMachine();
        shuttingDown = false;
        SetLeaveHandler(FakeShutDown);
        headless::Options options;
        std::string error;
        std::string text = script + (endless ? "wait 8640000\n" : "");
        ASSERT_TRUE(headless::ParseScript(text, "s", options.script, error)) << error;
        options.scripted = !script.empty() || endless;
        options.shotAtEnd = shotAtEnd;
        headless::Install(std::move(options));
        headless::Start();
    }

    // Records the game in this process; gives its trace.
    std::string Record(const std::string& script, const FakeRules& rules = {}) {
        Machine(script);
        std::string trace;
        trace::CaptureToString(&trace);
        std::string error;
        EXPECT_TRUE(replay::StartRecording(recording, Files(), error)) << error;
        FakeGame(rules);
        EXPECT_EQ(replay::Finish(0), 0);
        trace::CaptureToString(nullptr);
        return trace;
    }

    // Plays the recording back in this process under a machine whose own input is the script
    // (ignored while playing); gives the trace and the exit code.
    std::string Play(int& code, const FakeRules& rules = {}, const std::string& liveInput = "",
                     bool paced = false) {
        Machine(liveInput);
        std::string trace;
        trace::CaptureToString(&trace);
        std::string error;
        EXPECT_TRUE(replay::StartPlayback(recording, Files(), paced, error)) << error;
        FakeGame(rules);
        code = replay::Finish(0);
        trace::CaptureToString(nullptr);
        return trace;
    }

    // In a child process: the game runs and ends as a program does.
    [[noreturn]] void RecordAndExit(const std::string& script, const FakeRules& rules,
                                    const std::string& name, int code = 0) {
        Machine(script, false, dir / (name + ".png"));
        trace::Open(dir / (name + ".trace"));
        std::string error;
        if (!replay::StartRecording(recording, Files(), error)) {
            std::_Exit(99);
        }
        FakeGame(rules);
        Exit(code);
    }

    [[noreturn]] void PlayAndExit(const FakeRules& rules, const std::string& name, int code = 0) {
        Machine("", false, dir / (name + ".png"));
        trace::Open(dir / (name + ".trace"));
        replay::SetSummaryProvider([] { return std::string("level 3, score 120"); });
        std::string error;
        if (!replay::StartPlayback(recording, Files(), false, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::_Exit(98);
        }
        FakeGame(rules);
        Exit(code);
    }

    replay::Recording Parsed() {
        std::vector<uint8_t> bytes;
        platform::ReadWholeFile(recording, bytes);
        replay::Recording parsed;
        std::string error;
        EXPECT_TRUE(replay::ParseRecording(bytes, parsed, error)) << error;
        return parsed;
    }

    TempDir dir;
    std::string recording;
    bool scores = false;  // the level file's best scores are left out, as the game's are
};

const char* const Sessions[] = {
    "",
    "wait 30\nkey a\nwait 40\nkey p\nwait 10\nkey up\n",
    "joy 100 -20 1\nwait 25\njoy 3 4 2 5 6\nwait 25\nkey right\n",
    "type hello p world\nwait 10\nkey #200\nkey enter\n",
    "wait 50\nkey esc\n",
};

TEST_F(ReplayTest, ASessionPlaysBackToTheSameTraceAndDisplayWhateverTheLiveInput) {
    for (const char* script : Sessions) {
        SCOPED_TRACE(script);
        std::string recorded = Record(script);
        std::string recordedShot = Shot(dir / "recorded.png");
        int code = -1;
        std::string played = Play(code, {}, "key x\njoy 9 9 3\nwait 7\nkey esc\n");
        EXPECT_EQ(code, 0);
        EXPECT_EQ(played, recorded);
        EXPECT_TRUE(Shot(dir / "played.png") == recordedShot);
        EXPECT_NE(recorded.find("pass"), std::string::npos);
    }
}

struct Ending {
    const char* name;
    const char* script;
    const char* summary;
};

TEST_F(ReplayTest, ASessionEndedByTheProgramOrFromOutsideEndsAtTheSamePlace) {
    const Ending cases[] = {
        {"the game leaves on Esc", "wait 60\nkey esc\nwait 100\n",
         "played to the end: the program ended after call 73, time of day 00:00:00.58, exit "
         "code 0; level 3, score 120"},
        {"the script ends during a clock reading", "wait 41\nkey a\n",
         "played to the end: the session ended during call 49, a time-of-day reading, time of "
         "day 00:00:00.38, exit code 0; level 3, score 120"},
        {"the script ends during a pause", "key p\nwait 20\n",
         "played to the end: the session ended during call 6, a pause, time of day "
         "00:00:00.00, exit code 0"},
        // The stand-in's shut-down makes two calls, a pause and a key test.
        {"the window closed during a clock reading", "wait 41\nquit\n",
         "played to the end: the program ended after call 51, time of day 00:00:00.40, exit "
         "code 0; level 3, score 120"},
        {"the window closed during a pause", "key p\nwait 20\nquit\n",
         "played to the end: the program ended after call 8, time of day 00:00:00.00, exit code "
         "0"},
        {"the window closed before the first call", "quit\n",
         "played to the end: the program ended after call 2, before the first time-of-day "
         "reading, exit code 0"},
        {"the script ends during the shut-down", "wait 41\nquit\nwait 10\nend\n",
         "played to the end: the session ended during call 50, a pause, time of day "
         "00:00:00.40, exit code 0"},
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(RecordAndExit(c.script, {}, "recorded"), ExitedWithCode(0), "recorded");
        EXPECT_EXIT(PlayAndExit({}, "played"), ExitedWithCode(0), Escape(c.summary));
        EXPECT_EQ(ReadWholeFile(dir / "played.trace"), ReadWholeFile(dir / "recorded.trace"));
        EXPECT_TRUE(ReadWholeFile(dir / "played.png") == ReadWholeFile(dir / "recorded.png"));
        EXPECT_FALSE(ReadWholeFile(dir / "played.png").empty());
    }
}

struct Mismatch {
    const char* name;
    FakeRules rules;
    int exitCode;
    const char* message;
};

TEST_F(ReplayTest, APlaybackThatNoLongerMatchesStopsAtTheFirstCallThatDiffers) {
    const char* script = "wait 20\nkey p\nwait 30\nkey a\n";
    const Mismatch cases[] = {
        {"calls in another order",
         {120, 500, 40},
         0,
         "at call 100 (time of day 00:00:01.28): the program made a key test where the "
         "recording has a time-of-day reading"},
        {"a shorter pause",
         {120, 300, 1 << 30},
         0,
         "at call 26 (time of day 00:00:00.18): the program paused 300 ms where the recording "
         "paused 500 ms"},
        {"the program goes on",
         {121, 500, 1 << 30},
         0,
         "at call 292 (time of day 00:00:02.88): the program goes on past the end of the "
         "recorded session with a time-of-day reading"},
        {"the program stops early",
         {119, 500, 1 << 30},
         0,
         "after call 289 (time of day 00:00:02.86): the program ended with exit code 0 where the "
         "recording goes on with a time-of-day reading"},
        {"another exit code",
         {120, 500, 1 << 30},
         5,
         "after call 291 (time of day 00:00:02.88): the program ended with exit code 5 where the "
         "recorded session ended with exit code 0"},
    };
    Record(script);
    for (const Mismatch& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(PlayAndExit(c.rules, "played", c.exitCode), ExitedWithCode(4),
                    Escape("session.rec: the recording no longer matches the program " +
                           std::string(c.message)));
    }
}

TEST_F(ReplayTest, ACallMadeWhereTheRecordedSessionEndedFromOutsideIsAMismatch) {
    struct Case {
        const char* script;
        int swapFromPass;  // the playback's rules: from this pass on, the key test comes first
        const char* message;
    };
    // A request from outside is taken at the next call: the quit raised during the key test of
    // pass 1 comes with the clock reading that opens pass 2.
    const Case cases[] = {
        {"wait 3\nend\n", 1,
         "at call 5 (time of day 00:00:00.00): the program made a key test where the recorded "
         "session ended during a time-of-day reading"},
        {"wait 4\nquit\n", 2,
         "at call 7 (time of day 00:00:00.02): the program made a key test where the recorded "
         "session was ended from outside during a time-of-day reading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EXIT(RecordAndExit(c.script, {}, "recorded"), ExitedWithCode(0), "");
        EXPECT_EXIT(PlayAndExit({120, 500, c.swapFromPass}, "played"), ExitedWithCode(4),
                    Escape(c.message));
    }
}

TEST_F(ReplayTest, APlaybackWhoseWindowIsClosedStopsThereWithExitZero) {
    Record("wait 30\nkey a\n");
    auto playAndClose = [&] {
        Machine("");
        InstallBackend(Backend{headless::VirtualClock,
                               [] {
                                   RequestLeave();
                                   TakeLeaveRequest();
                               },
                               [] {}, [](uint32_t) {}, [] {}, [] { return JoystickReading{}; },
                               [](int) {}});
        std::string error;
        replay::StartPlayback(recording, Files(), false, error);
        FakeGame({});
    };
    EXPECT_EXIT(playAndClose(), ExitedWithCode(0), "playback stopped at call 2 of [0-9]+");
}

// A backend whose every look takes real time and whose clock never moves, as at the title.
void InstallSlowTitle() {
    InstallBackend(Backend{[] { return 0u; },
                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); },
                           [] {
                               std::this_thread::sleep_for(std::chrono::milliseconds(10));
                               static int waits = 0;
                               if (++waits == 150) {
                                   std::raise(SIGKILL);
                               }
                           },
                           [](uint32_t) {}, [] {}, [] { return JoystickReading{}; }, [](int) {}});
}

TEST_F(ReplayTest, AKillKeepsTheCallsOfAllButTheLastSecondOfRealTimeWhereNoClockIsRead) {
    struct Case {
        const char* name;
        int keyTests;
        bool thenWaitForAKey;  // 1.5 s with no call at all, then the kill
        uint64_t fewestKept;
    };
    // 150 key tests take 1.5 s: those of the first half second at least are kept.
    const Case cases[] = {
        {"key tests until the kill", 1000, false, 50},
        {"key tests, then a wait for a key", 20, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto title = [&] {
            Machine("");
            InstallSlowTitle();
            std::string error;
            replay::StartRecording(recording, Files(), error);
            for (int i = 0; i < c.keyTests; ++i) {
                keyboard::KeyPressed();
                if (i == 150) {
                    std::raise(SIGKILL);
                }
            }
            keyboard::ReadKey();
        };
        EXPECT_EXIT(title(), KilledBySignal(SIGKILL), "");
        EXPECT_GE(Parsed().calls, c.fewestKept);
    }
}

TEST_F(ReplayTest, ARuleChangeThatLeavesTheCallsAloneIsFoundAtTheFirstCheckpointThatDiffers) {
    Record("wait 20\nkey p\nwait 30\nkey a\n");
    const Mismatch cases[] = {
        {"another score",
         {120, 500, 1 << 30, 50, 3},
         0,
         "at checkpoint 1, a round of passes (after call 123, time of day 00:00:01.48): score "
         "147 where the recording has 98"},
        {"a checkpoint sooner",
         {120, 500, 1 << 30, 40, 2},
         0,
         "at checkpoint 1, a round of passes (after call 99, time of day 00:00:01.28): the "
         "program reached it where the recording has a time-of-day reading"},
        {"no checkpoint",
         {120, 500, 1 << 30, 0, 2},
         0,
         "at call 124 (time of day 00:00:01.48): the program made a time-of-day reading where "
         "the recording has checkpoint 1, a round of passes"},
    };
    for (const Mismatch& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(PlayAndExit(c.rules, "played", c.exitCode), ExitedWithCode(4),
                    Escape("session.rec: the recording no longer matches the program " +
                           std::string(c.message)));
    }
}

TEST_F(ReplayTest, ARecordingOfTheFirstFormatPlaysWithoutCheckpoints) {
    const char* script = "wait 20\nkey p\nwait 30\nkey a\n";
    std::string recorded = Record(script, {120, 500, 1 << 30, 0});
    replay::Header header = Parsed().header;
    std::string bytes = ReadWholeFile(recording);
    size_t headerSize = replay::EncodeHeader(header).size();
    header.version = 1;
    std::vector<uint8_t> first = replay::EncodeHeader(header);
    dir.Write("session.rec", std::string(first.begin(), first.end()) + bytes.substr(headerSize));
    int code = -1;
    EXPECT_EQ(Play(code, {120, 500, 1 << 30, 50}), recorded);
    EXPECT_EQ(code, 0);
}

std::string Mark(const std::string& text) {
    uint64_t hash = replay::Fnv1a64(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::to_string(text.size()) + " bytes, FNV-1a " + hex;
}

struct DataChange {
    const char* name;
    const char* file;
    const char* content;  // nullptr: removed
    std::string message;
    const char* todo;  // what the refusal asks for
};

const char* const WithTheSameData =
    "play it with the levels, sprites, font and picture it was recorded with (the best scores "
    "may differ)";

TEST_F(ReplayTest, ARecordingMadeWithOtherDataFilesIsRefused) {
    const std::string levels(2779, 'L');
    const DataChange cases[] = {
        {"a level rewritten in place", "rombix3.DAT", "M",
         "rombix3.DAT differs: when recorded " + Mark(levels) + ", here " +
             Mark(levels.substr(1) + "M"),
         WithTheSameData},
        {"a longer sprite file", "rombix3.spr", "sprites!",
         "rombix3.spr differs: when recorded " + Mark("sprites") + ", here " + Mark("sprites!"),
         WithTheSameData},
        {"the font gone", "rombix3.FNT", nullptr,
         "rombix3.FNT differs: when recorded " + Mark("font") + ", here missing",
         "play it where its data files are"},
        {"a title picture come since", "rombixop.epf", "x",
         "rombixop.epf differs: when recorded missing, here " + Mark("x"), WithTheSameData},
    };
    for (const DataChange& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove((dir / "rombixop.epf").c_str());
        SetUp();
        Record("wait 10\n", {5});
        if (c.content == nullptr) {
            std::remove((dir / c.file).c_str());
        } else if (std::string(c.file) == "rombix3.DAT") {
            dir.Write(c.file, levels.substr(1) + c.content);
        } else {
            dir.Write(c.file, c.content);
        }
        std::string error;
        EXPECT_FALSE(replay::StartPlayback(recording, Files(), false, error));
        EXPECT_EQ(error,
                  recording + " was recorded with other data files: " + c.message + "; " + c.todo);
        EXPECT_EQ(replay::CurrentMode(), replay::Mode::Off);
    }
}

// The level file with its first record's best score (its first two bytes) set.
std::string WithBestScore(const std::string& levels, const std::string& best) {
    return best + levels.substr(2);
}

// A recording of the format version before best scores were left out: the same calls, the data
// files marked whole.
std::string AsVersionTwo(const std::string& bytes, const std::vector<replay::DataFile>& files) {
    std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    replay::Recording parsed;
    std::string error;
    EXPECT_TRUE(replay::ParseRecording(raw, parsed, error)) << error;
    size_t headerSize = replay::EncodeHeader(parsed.header).size();
    parsed.header.version = 2;
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(
            replay::MarkDataFile(files[i].name, files[i].path, parsed.header.files[i], error))
            << error;
    }
    std::vector<uint8_t> header = replay::EncodeHeader(parsed.header);
    return std::string(header.begin(), header.end()) + bytes.substr(headerSize);
}

// A recording plays whatever best scores the level file holds; one of format version 2 only with
// those it began with.
TEST_F(ReplayTest, TheBestScoresAreNoPartOfARecordingsLevelFile) {
    const std::string levels(2779, 'L');
    struct Case {
        const char* name;
        int version;
        std::string levelsHere;
        const char* refusal;  // nullptr: it plays
    };
    const Case cases[] = {
        {"other best scores", 3, WithBestScore(levels, "ab"), nullptr},
        {"the same best scores", 3, levels, nullptr},
        {"another byte of the level", 3, levels.substr(0, 2) + "M" + levels.substr(3),
         "; play it with the levels, sprites, font and picture it was recorded with (the best "
         "scores may differ)"},
        {"version 2, other best scores", 2, WithBestScore(levels, "ab"),
         "; play it with the data files as they were when recording began, the level file's "
         "best scores too (a recording of format version 2 counts them)"},
        {"version 2, the same best scores", 2, levels, nullptr},
    };
    scores = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("rombix3.DAT", levels);
        std::string recorded = Record("wait 10\n", {5});
        if (c.version == 2) {
            dir.Write("session.rec", AsVersionTwo(ReadWholeFile(recording), Files()));
        }
        dir.Write("rombix3.DAT", c.levelsHere);
        std::string error;
        bool started = replay::StartPlayback(recording, Files(), false, error);
        if (c.refusal != nullptr) {
            EXPECT_FALSE(started);
            EXPECT_NE(error.find("rombix3.DAT differs"), std::string::npos) << error;
            EXPECT_TRUE(error.ends_with(c.refusal)) << error;
            continue;
        }
        ASSERT_TRUE(started) << error;
        FakeGame({5});
        EXPECT_EQ(replay::Finish(0), 0);
    }
}

// While a recording plays, the level file the game opens is a scratch copy: what the game
// writes there never reaches the player's file, and the copy is gone when the playback ends.
TEST_F(ReplayTest, APlaybackWritesIntoAScratchCopyOfTheLevelFile) {
    scores = true;
    const std::string levels(2779, 'L');
    dir.Write("rombix3.DAT", levels);
    dir.Write("tmp/.keep", "");
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    Record("wait 10\n", {5});
    std::string error;
    ASSERT_TRUE(replay::StartPlayback(recording, Files(), false, error)) << error;
    dir.Enter();
    std::string copy = files::ResolvedPath("rombix3.DAT");
    EXPECT_EQ(copy.rfind(dir / "tmp/rombix3-playback-", 0), 0u) << copy;
    EXPECT_EQ(ReadWholeFile(copy), levels);
    const std::string best = WithBestScore(levels, "ab");
    EXPECT_EQ(files::ReplaceContents(copy, best.data(), static_cast<uint32_t>(best.size())),
              files::Ok);
    EXPECT_EQ(ReadWholeFile(files::ResolvedPath("rombix3.DAT")), best);
    FakeGame({5});
    EXPECT_EQ(replay::Finish(0), 0);
    unsetenv("TMPDIR");
    EXPECT_EQ(ReadWholeFile(dir / "rombix3.DAT"), levels);
    EXPECT_EQ(files::ResolvedPath("rombix3.DAT"), files::ResolvedPath(dir / "rombix3.DAT"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "tmp")) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{".keep"});
}

// A recording asked for that cannot be written on (here: files may grow no larger than its
// header) makes the run fail; one made by the way (every session in a window is) leaves the
// game's exit code alone.
TEST_F(ReplayTest, ARecordingMadeByTheWayThatCannotBeWrittenLeavesTheExitCodeAlone) {
    struct Case {
        replay::Kind kind;
        int code;
        int exitCode;
    };
    const Case cases[] = {
        {replay::Kind::Asked, 0, replay::RecordingExit},
        {replay::Kind::Asked, 5, 5},
        {replay::Kind::ByTheWay, 0, 0},
        {replay::Kind::ByTheWay, 5, 5},
    };
    Record("wait 10\n", {5});
    const rlim_t headerSize = replay::EncodeHeader(Parsed().header).size();
    files::FailOversizeWrites();
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    for (const Case& c : cases) {
        Machine("wait 10\n");
        std::string error;
        rlimit small{headerSize, before.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool started = replay::StartRecording(recording, Files(), error, c.kind);
        FakeGame({5});
        int exitCode = replay::Finish(c.code);
        setrlimit(RLIMIT_FSIZE, &before);
        ASSERT_TRUE(started) << error;
        EXPECT_EQ(exitCode, c.exitCode) << c.code;
    }
}

TEST_F(ReplayTest, ACrashKeepsEveryCallAndAKillKeepsTheBlocksOfAllButTheLastSecond) {
    const char* script = "wait 30\nkey a\n";
    const FakeRules rules{400, 500, 1 << 30};
    Record(script, rules);
    uint64_t allCalls = Parsed().calls;
    struct Kill {
        int signal;
        uint64_t fewestKept;
    };
    // A headless pass is two hundredths and about three calls: 150 calls a second.
    for (Kill kill :
         {Kill{SIGSEGV, allCalls}, Kill{SIGABRT, allCalls}, Kill{SIGKILL, allCalls - 150}}) {
        SCOPED_TRACE(kill.signal);
        auto crash = [&] {
            DefaultCrashHandling();
            Machine(script);
            std::string error;
            replay::StartRecording(recording, Files(), error);
            FakeGame(rules);
            std::raise(kill.signal);
        };
        EXPECT_EXIT(crash(), KilledBySignal(kill.signal), "");
        replay::Recording kept = Parsed();
        EXPECT_FALSE(kept.ended);
        EXPECT_NE(kept.cutAt, 0u);
        EXPECT_GE(kept.calls, kill.fewestKept);
        EXPECT_LE(kept.calls, allCalls);
        EXPECT_GT(kept.calls, 0u);
    }
}

TEST_F(ReplayTest, ACrashedSessionPlaysUpToTheCrashAndACutOneSaysWhereItStops) {
    const FakeRules rules{300, 500, 1 << 30};
    auto crash = [&](int signal) {
        DefaultCrashHandling();
        Machine("wait 30\nkey a\n");
        std::string error;
        replay::StartRecording(recording, Files(), error);
        FakeGame(rules);
        std::raise(signal);
    };
    // Played back, the program crashes where it did: every call before it was kept.
    EXPECT_EXIT(crash(SIGSEGV), KilledBySignal(SIGSEGV), "");
    auto playAndCrash = [&] {
        DefaultCrashHandling();
        Machine("");
        std::string error;
        replay::StartPlayback(recording, Files(), false, error);
        FakeGame(rules);
        std::raise(SIGSEGV);
    };
    EXPECT_EXIT(playAndCrash(), KilledBySignal(SIGSEGV), "is cut short at byte");
    // A program that goes on past the cut is stopped there.
    EXPECT_EXIT(PlayAndExit({301, 500, 1 << 30}, "played"), ExitedWithCode(6),
                "the recording is cut short: it ends at call [0-9]+, where the program made a "
                "time-of-day reading");
}

// A backend as a window is to the game: a clock that runs ten hundredths between two reads,
// keys that arrive of their own accord, a joystick that wobbles.
struct WindowLike {
    uint32_t clock = 3600000;
    uint32_t tests = 0;
    int16_t wobble = 0;
};
WindowLike window;

void InstallWindowLike() {
    window = WindowLike{};
    InstallBackend(Backend{[] { return window.clock += 10; },
                           [] {
                               if (++window.tests % 7 == 0) {
                                   keyboard::Press(window.tests % 14 == 0 ? 0 : 'k', 77);
                               }
                           },
                           [] { window.clock += 1; },
                           [](uint32_t millis) { window.clock += millis / 10; }, [] {},
                           [] {
                               JoystickReading reading;
                               reading.axes[0] = window.wobble++;
                               return reading;
                           },
                           [](int) {}});
}

TEST_F(ReplayTest, ASessionRecordedUnderAnotherBackendPlaysBackHeadlessAtItsOwnPace) {
    InstallWindowLike();
    std::string recorded;
    trace::CaptureToString(&recorded);
    std::string error;
    ASSERT_TRUE(replay::StartRecording(recording, Files(), error)) << error;
    FakeGame({200, 500, 1 << 30});
    ASSERT_EQ(replay::Finish(0), 0);
    uint32_t recordedSpan = window.clock - 3600000;

    for (bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced" : "as fast as it goes");
        int code = -1;
        std::string played = Play(code, {200, 500, 1 << 30}, "", paced);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(played, recorded);
        // The headless clock moves two hundredths a pass; paced, it is waited on until it
        // has gone as far as the recorded one had.
        if (paced) {
            EXPECT_GE(headless::VirtualClock() + 10, recordedSpan);
        } else {
            EXPECT_LT(headless::VirtualClock(), recordedSpan / 3);
        }
    }
}

TEST_F(ReplayTest, WithoutARecordingTheDevicesGiveTheirLiveReadings) {
    Machine("key q\njoy 1 2 1\n");
    EXPECT_EQ(replay::CurrentMode(), replay::Mode::Off);
    EXPECT_TRUE(keyboard::KeyPressed());
    EXPECT_EQ(keyboard::ReadKey(), 'q');
    EXPECT_EQ(joystick::ReadSwitches(), 0xE0);
    EXPECT_EQ(joystick::ReadAxes().bx, 2);
    EXPECT_EQ(clock::GetTime().hundredths, 1);
    EXPECT_EQ(replay::Finish(7), 7);
}

TEST_F(ReplayTest, AMissingOrUnwritableRecordingIsSaidSo) {
    std::string error;
    EXPECT_FALSE(replay::StartPlayback(dir / "none.rec", Files(), false, error));
    EXPECT_EQ(error,
              "cannot read the recording " + dir / "none.rec" + ": No such file or directory");
    EXPECT_FALSE(replay::StartRecording(dir / "no/such/dir.rec", Files(), error));
    EXPECT_NE(error.find("cannot create the recording"), std::string::npos) << error;
    dir.Write("junk.rec", "RBX3REC");
    EXPECT_FALSE(replay::StartPlayback(dir / "junk.rec", Files(), false, error));
    EXPECT_EQ(error,
              dir / "junk.rec" + ": not a recording (it does not begin with the recording mark)");
}

}  // namespace
