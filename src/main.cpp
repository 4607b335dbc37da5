// rombix3: the program. Chooses the machine's backend from the command line and runs the game.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/main_loop.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/output_guard.h"
#include "platform/replay.h"
#include "platform/replay_file.h"
#include "platform/sdl/game_directory.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/trace.h"
#include "support/data_files.h"
#include "support/runtime.h"

namespace {

constexpr int UsageExit = 2;

struct CommandLine {
    bool headless = false;
    std::string script;
    std::string trace;
    std::string record;
    std::string play;
    std::string shotAtEnd;
    std::string dataDir;
    platform::sdl::Options window;
    platform::Faults faults;
};

void PrintUsage(std::FILE* out) {
    std::fputs(
        "Usage: rombix3 [OPTION]...\n"
        "A tile-based action-puzzle game: dig through the caves, take every diamond, leave by\n"
        "the exit before the time runs out.\n\n"
        "Started where there is no level file (rombix3.DAT), the game plays in the game\n"
        "directory $XDG_DATA_HOME/rombix3 (~/.local/share/rombix3), where the best scores are\n"
        "kept; the installed data files are copied there the first time.\n\n"
        "  --data-dir DIR      play in the game directory DIR (made and filled when needed)\n"
        "  --fullscreen        start in full screen (Alt+Enter or F11 switches)\n"
        "  --square-pixels     show square pixels instead of the 4:3 picture\n"
        "  --no-pause-unfocused  do not pause when the window loses the keyboard's focus\n"
        "  --headless          run without a window: virtual time, input from a script\n"
        "  --script FILE       the headless run's script of keys, waits, joystick and shots\n"
        "  --trace FILE        write the headless run's event trace to FILE\n"
        "  --shot-at-end FILE  headless: write the display to FILE (PNG) when the program ends\n"
        "  --record FILE       record the session to FILE, to be played back with --play\n"
        "  --play FILE         play a recorded session back: in a window at its own pace, or\n"
        "                      with --headless as fast as the machine allows\n"
        "  --no-vga            test machine: a display adapter without VGA\n"
        "  --no-ems            test machine: no expanded-memory manager\n"
        "  --ems-fail F:S[:N]  test machine: manager function F (hex: 41, 43, 44 or 45)\n"
        "                      fails with status S (hex, 01-FF), on its Nth call only when\n"
        "                      N is given\n"
        "  --help              show this help and exit\n"
        "  --version           show the version and exit\n\n"
        "Keys: the arrows move, Esc asks to quit, Enter begins; Pause pauses (any key goes on);\n"
        "F12 saves a screenshot in the game directory. A game controller is joystick 1.\n"
        "See rombix3(6) for more.\n",
        out);
}

[[noreturn]] void UsageError(const std::string& message) {
    std::fprintf(stderr, "rombix3: %s\nTry 'rombix3 --help' for more information.\n",
                 message.c_str());
    std::exit(UsageExit);
}

bool ParseEmsFault(const std::string& text, platform::Faults& faults) {
    unsigned function = 0;
    unsigned status = 0;
    unsigned call = 0;
    char extra = 0;
    int n = std::sscanf(text.c_str(), "%x:%x:%u%c", &function, &status, &call, &extra);
    // Only the functions the game calls can fail, and only with an error status: status 00
    // would be a success that did nothing.
    bool called = function == 0x41 || (function >= 0x43 && function <= 0x45);
    if (n < 2 || n > 3 || !called || status == 0 || status > 0xFF) {
        return false;
    }
    faults.emsFailFunction = static_cast<uint8_t>(function);
    faults.emsFailStatus = static_cast<uint8_t>(status);
    faults.emsFailOnCall = call;
    return true;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                UsageError("option " + arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--help") {
            PrintUsage(stdout);
            std::exit(0);
        } else if (arg == "--version") {
            std::printf("rombix3 %s\n", ROMBIX3_VERSION);
            std::printf("Data files installed in %s\n",
                        platform::sdl::InstalledDataDirectory().c_str());
            std::exit(0);
        } else if (arg == "--data-dir") {
            line.dataDir = value();
        } else if (arg == "--fullscreen") {
            line.window.fullscreen = true;
        } else if (arg == "--square-pixels") {
            line.window.squarePixels = true;
        } else if (arg == "--no-pause-unfocused") {
            line.window.pauseUnfocused = false;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--script") {
            line.script = value();
        } else if (arg == "--trace") {
            line.trace = value();
        } else if (arg == "--shot-at-end") {
            line.shotAtEnd = value();
        } else if (arg == "--record") {
            line.record = value();
        } else if (arg == "--play") {
            line.play = value();
        } else if (arg == "--no-vga") {
            line.faults.noVga = true;
        } else if (arg == "--no-ems") {
            line.faults.emsDeviceName.clear();
        } else if (arg == "--ems-fail") {
            if (!ParseEmsFault(value(), line.faults)) {
                UsageError(
                    "--ems-fail takes FUNCTION:STATUS[:CALL] in hex, FUNCTION 41, 43, 44 "
                    "or 45 and STATUS 01 to FF, e.g. 44:8A:3");
            }
        } else {
            UsageError("unknown option " + arg);
        }
    }
    if (!line.headless && !line.script.empty()) {
        UsageError("--script goes with --headless");
    }
    if (!line.headless && !line.shotAtEnd.empty()) {
        UsageError("--shot-at-end goes with --headless");
    }
    if (!line.play.empty() && (!line.record.empty() || !line.script.empty())) {
        UsageError("--play takes its input from the recording: no --record or --script with it");
    }
    return line;
}

// A windowed run, or one given --data-dir, moves to its game directory.
bool MovesToGameDirectory(const CommandLine& line) {
    return !line.headless || !line.dataDir.empty();
}

// Names given on the command line are of the directory the program was started in.
void MakePathsAbsolute(CommandLine& line) {
    if (!MovesToGameDirectory(line)) {
        return;
    }
    for (std::string* path :
         {&line.script, &line.trace, &line.record, &line.play, &line.shotAtEnd, &line.dataDir}) {
        if (!path->empty()) {
            *path = platform::files::FullPath(*path);
        }
    }
}

// A windowed run finds its game directory itself; a headless one plays in the current directory
// unless told otherwise.
void EnterGameDirectory(const CommandLine& line) {
    if (!MovesToGameDirectory(line)) {
        return;
    }
    std::string error;
    if (!platform::sdl::EnterGameDirectory(line.dataDir, error)) {
        // Anywhere else the game would only find its level file missing.
        std::fprintf(stderr, "rombix3: %s\n", error.c_str());
        std::exit(UsageExit);
    }
}

// Reads and parses the headless run's script, before anything is written.
void LoadScript(const CommandLine& line, platform::headless::Options& options) {
    if (!line.script.empty()) {
        std::vector<uint8_t> bytes;
        auto read =
            platform::replay::ReadFileUpTo(line.script, platform::headless::LargestScript, bytes);
        if (read == platform::replay::ReadResult::TooLarge) {
            std::fprintf(stderr,
                         "rombix3: script %s holds more than %zu MiB, the most a script may hold\n",
                         line.script.c_str(), platform::headless::LargestScript >> 20);
            std::exit(UsageExit);
        }
        if (read != platform::replay::ReadResult::Read) {
            std::fprintf(stderr, "rombix3: cannot read script %s\n", line.script.c_str());
            std::exit(UsageExit);
        }
        std::string text(bytes.begin(), bytes.end());
        std::string error;
        if (!platform::headless::ParseScript(text, line.script, options.script, error)) {
            std::fprintf(stderr, "rombix3: %s\n", error.c_str());
            std::exit(UsageExit);
        }
        options.scripted = true;
    } else if (line.play.empty()) {
        options.scripted = true;  // no script is an empty one: the run ends at once
    }
    options.shotAtEnd = line.shotAtEnd;
}

void StartHeadless(platform::headless::Options options) {
    platform::console::SetOutput(platform::console::Output::Plain);
    platform::headless::Install(std::move(options));
    platform::headless::Start();
}

// The data files a recording is bound to, as the game finds them at the start.
std::vector<platform::replay::DataFile> GameDataFiles() {
    std::vector<platform::replay::DataFile> files;
    for (const char* name : {"rombix3.DAT", "rombix3.spr", "rombix3.FNT", "rombixop.epf"}) {
        files.push_back({name, support::LocateDataFile(name)});
    }
    return files;
}

// Starts recording or playback when asked; false when it cannot.
bool StartReplay(const CommandLine& line) {
    std::string error;
    bool started = true;
    if (!line.record.empty()) {
        started = platform::replay::StartRecording(line.record, GameDataFiles(), error);
    } else if (!line.play.empty()) {
        started =
            platform::replay::StartPlayback(line.play, GameDataFiles(), !line.headless, error);
    }
    if (!started) {
        std::fprintf(stderr, "rombix3: %s\n", error.c_str());
    }
    return started;
}

// The files the run reads, which no output may be written over: the data files where the game
// finds them (or would, in the game directory), the script and the recording played.
std::vector<platform::output_guard::Guarded> FilesRead(const CommandLine& line) {
    std::vector<platform::output_guard::Guarded> files;
    for (const platform::replay::DataFile& data : GameDataFiles()) {
        std::string what = "the data file " + data.name;
        files.push_back({what, data.path, true});
        files.push_back({what, platform::files::FullPath(data.name), true});
    }
    files.push_back({"the script", line.script, false});
    files.push_back({"the recording played", line.play, false});
    return files;
}

void RefuseOverwriting(const std::string& output, const std::string& option,
                       const std::vector<platform::output_guard::Guarded>& read) {
    const platform::output_guard::Guarded* file =
        output.empty() ? nullptr : platform::output_guard::Overwritten(output, read);
    if (file != nullptr) {
        std::fprintf(stderr, "rombix3: %s %s would write over %s: give another file\n",
                     option.c_str(), output.c_str(), file->what.c_str());
        std::exit(UsageExit);
    }
}

// Every output named on the command line or in the script is checked before any is written.
void RefuseOutputsOntoInputs(const CommandLine& line, const platform::headless::Script& script) {
    std::vector<platform::output_guard::Guarded> read = FilesRead(line);
    RefuseOverwriting(line.trace, "--trace", read);
    RefuseOverwriting(line.record, "--record", read);
    RefuseOverwriting(line.shotAtEnd, "--shot-at-end", read);
    for (const platform::headless::ScriptLine& scriptLine : script.lines) {
        if (scriptLine.command == platform::headless::Command::Shot) {
            RefuseOverwriting(scriptLine.file,
                              line.script + ":" + std::to_string(scriptLine.lineNumber) + ": shot",
                              read);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::files::FailOversizeWrites();
    support::StopOnHeapOverflow();
    CommandLine line = ParseCommandLine(argc, argv);
    MakePathsAbsolute(line);
    platform::MachineFaults() = line.faults;
    platform::SetLeaveHandler(game::LeaveGame);
    platform::CatchEndSignals();
    EnterGameDirectory(line);
    platform::headless::Options headless;
    if (line.headless) {
        LoadScript(line, headless);
    }
    RefuseOutputsOntoInputs(line, headless.script);
    if (!line.trace.empty() && !platform::trace::Open(line.trace)) {
        std::fprintf(stderr, "rombix3: cannot create trace %s\n", line.trace.c_str());
        return UsageExit;
    }
    if (!StartReplay(line)) {
        return platform::replay::RecordingExit;
    }
    if (line.headless) {
        StartHeadless(std::move(headless));
    } else {
        platform::sdl::Start(line.window);
    }
    game::RunGame();
}
