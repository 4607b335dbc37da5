// Recordings anyone with the same levels, sprites, font and picture can play: their best scores
// aside, never changed by a playback; every session in a window recorded into the game
// directory, the newest kept, and the newest played by --play last.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/recordings.h"
#include "game_run.h"
#include "platform/replay/replay_file.h"

namespace {

namespace fs = std::filesystem;

// Two short levels: the first is won at once with a score of 5 (two for the diamond, three for
// the time left).
const TestLevel Quick = {"ROOM", 12, {"#######", "#P::*E#", "#######"}};
const char* const WinTheFirstLevel =
    "wait 300\nkey enter\nwait 100\nkey right\nwait 20\nkey right\nwait 20\n"
    "key right\nwait 20\nkey right\nwait 50\nkey enter\nwait 300\n";

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The recording with its header made as format version 2 made it: the data files marked whole,
// as they were when recording began.
std::string AsVersionTwo(const std::string& bytes, const GameDir& dir, const std::string& levels) {
    using namespace platform::replay;
    std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    Recording parsed;
    std::string error;
    EXPECT_TRUE(ParseRecording(raw, parsed, error)) << error;
    size_t headerSize = EncodeHeader(parsed.header).size();
    parsed.header.version = 2;
    for (DataFileMark& mark : parsed.header.files) {
        if (mark.name == "rombix3.DAT") {
            mark.hash = Fnv1a64(reinterpret_cast<const uint8_t*>(levels.data()), levels.size());
        } else {
            std::string name = mark.name;
            EXPECT_TRUE(MarkDataFile(name, dir / name, mark, error)) << error;
        }
    }
    std::vector<uint8_t> header = EncodeHeader(parsed.header);
    return std::string(header.begin(), header.end()) + bytes.substr(headerSize);
}

// Played with the best scores the player has, whatever they are; the level file is the same,
// byte for byte, after a playback whose session set a best score, and no scratch copy is left.
TEST(Recordings, APlaybackIsBoundToTheLevelsNotTheirBestScoresAndLeavesThemAlone) {
    GameDir dir;
    dir.Levels({Quick, Quick});
    const std::string began = ReadWholeFile(dir / "rombix3.DAT");
    dir.Write("s.txt", WinTheFirstLevel);
    ProgramResult recorded = RunProgram(dir.path(), "--headless --script s.txt --record r.rec");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    ASSERT_NE(ReadWholeFile(dir / "rombix3.DAT"), began);  // the session's best score, 5
    const std::string current = ReadWholeFile(dir / "r.rec");
    TestLevel best = Quick;
    best.best = 9000;
    struct Case {
        const char* name;
        bool versionTwo;
        std::string levels;  // the player's level file
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"the best scores it began with", false, began, 0, "rombix3: played to the end: "},
        {"the best score it set", false, ReadWholeFile(dir / "rombix3.DAT"), 0,
         "rombix3: played to the end: "},
        {"higher best scores", false, LevelFile({best, best}), 0, "rombix3: played to the end: "},
        {"other levels", false, LevelFile({Quick}), 6,
         "rombix3: r.rec was recorded with other data files: rombix3.DAT differs: "},
        {"version 2, the best scores it began with", true, began, 0,
         "rombix3: played to the end: "},
        {"version 2, higher best scores", true, LevelFile({best, best}), 6,
         "the level file's best scores too (a recording of format version 2 counts them): name "
         "their directory with --data-dir DIR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("r.rec", c.versionTwo ? AsVersionTwo(current, dir, began) : current);
        dir.Write("rombix3.DAT", c.levels);
        dir.Write("tmp/.keep", "");
        ProgramResult played =
            RunProgram(dir.path(), "--headless --play r.rec", "TMPDIR='" + dir / "tmp" + "'");
        EXPECT_EQ(played.exitCode, c.exitCode) << played.err;
        EXPECT_NE(played.err.find(c.message), std::string::npos) << played.err;
        EXPECT_EQ(played.out, c.exitCode == 0 ? recorded.out : "");
        EXPECT_TRUE(ReadWholeFile(dir / "rombix3.DAT") == c.levels) << "the level file changed";
        EXPECT_EQ(Entries(dir / "tmp"), std::vector<std::string>{".keep"});
    }
}

// Played where the data files are not, the refusal says how to name their directory; named, the
// recording plays.
TEST(Recordings, PlayedWhereTheDataFilesAreNotTheRefusalPointsToDataDir) {
    GameDir dir;
    dir.Levels({Quick});
    dir.Write("s.txt", "wait 300\nkey enter\nwait 100\n");
    ASSERT_EQ(RunProgram(dir.path(), "--headless --script s.txt --record r.rec").exitCode, 0);
    TempDir elsewhere;
    ProgramResult refused = RunProgram(
        elsewhere.path(), "--headless --play '" + dir / "r.rec" + "'", "PATH=/nonexistent");
    EXPECT_EQ(refused.exitCode, 6);
    EXPECT_NE(refused.err.find(
                  "rombix3: " + dir / "r.rec" +
                  " was recorded with other data files: rombix3.DAT differs: when recorded "),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find(", here missing; play it where its data files are: name their "
                               "directory with --data-dir DIR\n"),
              std::string::npos)
        << refused.err;
    ProgramResult played =
        RunProgram(elsewhere.path(),
                   "--headless --data-dir '" + dir.path() + "' --play '" + dir / "r.rec" + "'",
                   "PATH=/nonexistent");
    EXPECT_EQ(played.exitCode, 0) << played.err;
}

TEST(Recordings, PlayLastSaysSoWhenThereIsNone) {
    GameDir dir;
    dir.Levels({Quick});
    ProgramResult run = RunProgram(dir.path(), "--headless --play last");
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_NE(run.err.find("rombix3: no recording to play in " + dir / "recordings" +
                           ": every session in a window is recorded there"),
              std::string::npos)
        << run.err;
}

// A game in a window (SDL's dummy video driver) that the desktop tells to end after a while,
// as the window's closing does; with XDG_CONFIG_HOME for its settings file.
ProgramResult WindowSession(const GameDir& dir, const std::string& options,
                            const std::string& config) {
    const std::string out = dir / ".stdout";
    const std::string err = dir / ".stderr";
    std::string command = "cd '" + dir.path() + "' && (SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME='" +
                          config + "' '" ROMBIX3_BINARY "' --data-dir '" + dir.path() + "' " +
                          options + " >'" + out + "' 2>'" + err +
                          "' </dev/null & pid=$!; sleep 2; kill -TERM $pid; wait $pid)";
    int status = std::system(command.c_str());
    ProgramResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    fs::remove(out);
    fs::remove(err);
    return result;
}

bool NoWindow(const ProgramResult& run) {
    return run.out.find("requires VGA") != std::string::npos;
}

// Every session in a window is recorded into recordings/, named for the time it began; the 20
// newest of that naming are kept, the player's own files left alone, and --play last plays the
// new one back.
TEST(Recordings, ASessionInAWindowIsRecordedAndTheNewestTwentyKept) {
    GameDir dir;
    dir.Levels({Quick});
    std::vector<std::string> old;
    for (int i = 0; i < 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "rombix3-2020-01-01-0000%02d.rec", i);
        old.push_back(name);
        dir.Write(std::string("recordings/") + name, "an old session");
    }
    dir.Write("recordings/notes.txt", "mine");
    dir.Write("recordings/rombix3-mine.rec", "mine too");
    ProgramResult session = WindowSession(dir, "", dir / "config");
    if (NoWindow(session)) {
        GTEST_SKIP() << "no window here: " << session.out;
    }
    ASSERT_EQ(session.exitCode, 0) << session.err;
    std::vector<std::string> kept = app::RecordingsIn(dir / "recordings");
    ASSERT_EQ(kept.size(), app::KeptRecordings);
    const std::string newest = kept.back();
    EXPECT_TRUE(app::IsRecordingName(fs::path(newest).filename().string())) << newest;
    EXPECT_EQ(fs::path(kept.front()).filename(), old[25 - 19]);  // the 19 newest old ones
    EXPECT_NE(session.err.find("calls to " + newest + "\n"), std::string::npos) << session.err;
    EXPECT_EQ(ReadWholeFile(dir / "recordings/notes.txt"), "mine");
    EXPECT_EQ(ReadWholeFile(dir / "recordings/rombix3-mine.rec"), "mine too");

    ProgramResult played =
        RunProgram(dir.path(), "--headless --data-dir '" + dir.path() + "' --play last");
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.err.rfind("rombix3: playing " + newest + "\n", 0), 0u) << played.err;
    EXPECT_NE(played.err.find("rombix3: played to the end: "), std::string::npos) << played.err;
    EXPECT_EQ(played.out, session.out);
}

// Turned off, or recorded elsewhere; a folder that cannot be made is said once and the game
// plays on unrecorded.
TEST(Recordings, TheRecordingOfASessionInAWindowCanBeTurnedOffOrGoElsewhere) {
    struct Case {
        const char* name;
        const char* options;
        const char* settings;        // the settings file; nullptr: none
        const char* recordingsFile;  // a file where the folder would be; nullptr: none
        bool recorded;
        const char* said;  // on the terminal, once; empty: nothing about recording
    };
    const Case cases[] = {
        {"by default", "", nullptr, nullptr, true, ""},
        {"--no-record", "--no-record", nullptr, nullptr, false, ""},
        {"--set record=no", "--set record=no", nullptr, nullptr, false, ""},
        {"the setting", "", "record = no\n", nullptr, false, ""},
        {"the setting, --set record=yes over it", "--set record=yes", "record = no\n", nullptr,
         true, ""},
        {"--record FILE", "--record mine.rec", nullptr, nullptr, false, "calls to "},
        {"no folder can be made", "", nullptr, "in the way", false,
         "rombix3: this session is not recorded: cannot make the folder "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir dir;
        dir.Levels({Quick});
        if (c.settings != nullptr) {
            dir.Write("config/rombix3/rombix3.conf", c.settings);
        }
        if (c.recordingsFile != nullptr) {
            dir.Write("recordings", c.recordingsFile);
        }
        ProgramResult session = WindowSession(dir, c.options, dir / "config");
        if (NoWindow(session)) {
            GTEST_SKIP() << "no window here: " << session.out;
        }
        EXPECT_EQ(session.exitCode, 0) << session.err;
        EXPECT_EQ(app::RecordingsIn(dir / "recordings").size(), c.recorded ? 1u : 0u);
        std::string said = c.said;
        if (!said.empty()) {
            EXPECT_NE(session.err.find(said), std::string::npos) << session.err;
            EXPECT_EQ(session.err.find(said), session.err.rfind(said)) << session.err;
        }
        if (std::string(c.options) == "--record mine.rec") {
            EXPECT_TRUE(fs::is_regular_file(dir / "mine.rec"));
        }
        if (c.settings == nullptr) {  // written with every setting, explained
            EXPECT_NE(ReadWholeFile(dir / "config/rombix3/rombix3.conf")
                          .find("(rombix3 --play last) or send (yes or no).\nrecord = yes\n"),
                      std::string::npos);
        }
        EXPECT_NE(session.out.find("Thank you for playing"), std::string::npos) << session.out;
    }
}

}  // namespace
