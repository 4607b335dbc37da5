// rombix3: the program. Chooses the machine's backend from the command line and runs the game.
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/game_directory.h"
#include "app/recordings.h"
#include "game/main_loop.h"
#include "game/recorded_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/host_file.h"
#include "platform/machine.h"
#include "platform/output_guard.h"
#include "platform/replay/replay.h"
#include "platform/replay/replay_file.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/settings.h"
#include "platform/settings_file.h"
#include "platform/trace.h"
#include "support/data_files.h"
#include "support/runtime.h"

namespace {

// Exit status for command-line mistakes, unreadable scripts, outputs that would overwrite inputs,
// a game directory that cannot be entered, and a trace that cannot be created.
constexpr int UsageExit = 2;
// MakePathsAbsolute leaves this value as it is, so FindLastRecording can still recognise it after
// the other paths have been made absolute.
constexpr const char* LastRecording = "last";  // --play last: the newest recording
// What a recording refused for its data files asks for, here.
constexpr const char* DataDirAdvice = "name their directory with --data-dir DIR";

// Filled by ParseCommandLine; an empty string means the option was not given. The sets are kept in
// command-line order and applied in that order, so a later one overrides an earlier one for the
// same key.
struct CommandLine {
    bool headless = false;
    std::string script;
    std::string trace;
    std::string record;
    std::string play;
    std::string shotAtEnd;
    std::string dataDir;
    std::vector<std::pair<std::string, std::string>> sets;  // settings for this run, in order
    // Copied into MachineFaults by main before any backend starts.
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
        "  --fullscreen        start in full screen (Alt+Enter or F11 switches), as\n"
        "                      --set fullscreen=yes\n"
        "  --square-pixels     show square pixels instead of the 4:3 picture, as\n"
        "                      --set aspect=square\n"
        "  --no-pause-unfocused  do not pause when the window loses the keyboard's focus, as\n"
        "                      --set pause-unfocused=no\n"
        "  --set KEY=VALUE     a setting for this run only, over the settings file's\n"
        "  --headless          run without a window: virtual time, input from a script\n"
        "  --script FILE       the headless run's script of keys, waits, joystick and shots\n"
        "  --trace FILE        write the headless run's event trace to FILE\n"
        "  --shot-at-end FILE  headless: write the display to FILE (PNG) when the program ends\n"
        "  --record FILE       record the session to FILE, to be played back with --play\n"
        "  --no-record         do not record this session in a window, as --set record=no\n"
        "  --play FILE         play a recorded session back: in a window at its own pace, or\n"
        "                      with --headless as fast as the machine allows; --play last\n"
        "                      plays the newest in the game directory's recordings folder\n"
        "  --no-vga            test machine: a display adapter without VGA\n"
        "  --no-ems            test machine: no expanded-memory manager\n"
        "  --ems-fail F:S[:N]  test machine: manager function F (hex: 41, 43, 44 or 45)\n"
        "                      fails with status S (hex, 01-FF), on its Nth call only when\n"
        "                      N is given\n"
        "  -h, --help          show this help and exit\n"
        "  -v, --version       show the version and exit\n"
        "An option's value may follow it or be joined to it by =; -- ends the options.\n\n"
        "The settings (scaling, aspect, full screen, window size, renderer, vsync, recording,\n"
        "keys and controller buttons) are in $XDG_CONFIG_HOME/rombix3/rombix3.conf\n"
        "(~/.config/rombix3/rombix3.conf), written the first time the game opens a window;\n"
        "a headless run reads none.\n\n"
        "Keys: the arrows move, Esc asks to quit, Enter begins; Pause pauses (any key goes on);\n"
        "F12 saves a screenshot in the game directory. A game controller is joystick 1.\n"
        "See rombix3(6) for more.\n",
        out);
}

// Never returns, so callers such as SetOption and TakeOption need no error path after calling it.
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
    // The trailing %c catches any character after the call number. "44:8A:3" gives 3 fields and is
    // taken, "44:8A" gives 2 with the call left at 0, "44:8A:3x" gives 4 and is refused.
    int n = std::sscanf(text.c_str(), "%x:%x:%u%c", &function, &status, &call, &extra);
    // Only the functions the game calls can fail, and only with an error status: status 00
    // would be a success that did nothing.
    bool called = function == 0x41 || (function >= 0x43 && function <= 0x45);
    if (n < 2 || n > 3 || !called || status == 0 || status > 0xFF) {
        return false;
    }
    faults.emsFailFunction = static_cast<uint8_t>(function);
    faults.emsFailStatus = static_cast<uint8_t>(status);
    // Stays 0 when the third field is absent.
    faults.emsFailOnCall = call;
    return true;
}

// The options' codes: a short option's letter, or one of these for options only long.
enum OptionCode : int {
    // The codes start at 256, above every char value, so they cannot clash with 'h' or 'v'.
    // OptionText relies on this to tell a short option from a long one.
    OptionDataDir = 256,
    OptionFullscreen,
    OptionSquarePixels,
    OptionNoPauseUnfocused,
    OptionHeadless,
    OptionScript,
    OptionTrace,
    OptionShotAtEnd,
    OptionRecord,
    OptionNoRecord,
    OptionPlay,
    OptionNoVga,
    OptionNoEms,
    OptionEmsFail,
    OptionSet,
};

// getopt_long needs the all-null terminator. With a null flag pointer it returns the last field as
// the option's code.
constexpr option LongOptions[] = {
    {"data-dir", required_argument, nullptr, OptionDataDir},
    {"fullscreen", no_argument, nullptr, OptionFullscreen},
    {"square-pixels", no_argument, nullptr, OptionSquarePixels},
    {"no-pause-unfocused", no_argument, nullptr, OptionNoPauseUnfocused},
    {"headless", no_argument, nullptr, OptionHeadless},
    {"script", required_argument, nullptr, OptionScript},
    {"trace", required_argument, nullptr, OptionTrace},
    {"shot-at-end", required_argument, nullptr, OptionShotAtEnd},
    {"record", required_argument, nullptr, OptionRecord},
    {"no-record", no_argument, nullptr, OptionNoRecord},
    {"play", required_argument, nullptr, OptionPlay},
    {"no-vga", no_argument, nullptr, OptionNoVga},
    {"no-ems", no_argument, nullptr, OptionNoEms},
    {"ems-fail", required_argument, nullptr, OptionEmsFail},
    {"set", required_argument, nullptr, OptionSet},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
};

void PrintVersion() {
    std::printf("rombix3 %s\n", ROMBIX3_VERSION);
    std::printf("Data files installed in %s\n", app::InstalledDataDirectory().c_str());
}

// The option getopt_long could not take, as the player wrote it (without any value).
std::string OptionText(char** argv) {
    // argv[optind - 1] is the argument getopt_long has just processed, possibly with "=value"
    // joined to it.
    std::string text = argv[optind - 1];
    // For a short option optopt holds its letter. For a long option it holds a code of 256 or
    // more, or 0 when the option is unknown, and the text up to '=' is used instead:
    // "--headless=1" gives "--headless".
    if (optopt != 0 && optopt < 256) {
        return std::string("-") + static_cast<char>(optopt);
    }
    return text.substr(0, text.find('='));
}

void SetOption(CommandLine& line, const std::string& text) {
    // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c".
    size_t equals = text.find('=');
    std::string error;
    if (equals == std::string::npos) {
        UsageError("--set takes KEY=VALUE, e.g. --set scaling=integer");
    }
    std::string key = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    // The pair is checked against a throwaway copy of the defaults, so a bad key or value stops
    // the run here. It is applied for real only later, in DesktopOptions.
    platform::settings::Settings check = platform::settings::Defaults();
    if (!platform::settings::Apply(key, value, check, error)) {
        UsageError("--set " + text + ": " + error);
    }
    line.sets.emplace_back(key, value);
}

void TakeOption(CommandLine& line, int code) {
    // optarg is null for options without a value; those cases get the empty string.
    std::string value = optarg != nullptr ? optarg : "";
    switch (code) {
        case OptionDataDir:
            line.dataDir = value;
            break;
        case OptionFullscreen:
            // These shorthand options go into sets just as --set does, keeping their place in the
            // order: "--fullscreen --set fullscreen=no" ends with no.
            line.sets.emplace_back("fullscreen", "yes");
            break;
        case OptionNoPauseUnfocused:
            line.sets.emplace_back("pause-unfocused", "no");
            break;
        case OptionSquarePixels:
            line.sets.emplace_back("aspect", "square");
            break;
        case OptionHeadless:
            line.headless = true;
            break;
        case OptionScript:
            line.script = value;
            break;
        case OptionTrace:
            line.trace = value;
            break;
        case OptionShotAtEnd:
            line.shotAtEnd = value;
            break;
        case OptionRecord:
            line.record = value;
            break;
        case OptionNoRecord:
            line.sets.emplace_back("record", "no");
            break;
        case OptionPlay:
            line.play = value;
            break;
        case OptionNoVga:
            line.faults.noVga = true;
            break;
        case OptionNoEms:
            // An empty emsDeviceName in the faults stands for the --no-ems case.
            line.faults.emsDeviceName.clear();
            break;
        case OptionSet:
            SetOption(line, value);
            break;
        case OptionEmsFail:
            if (!ParseEmsFault(value, line.faults)) {
                UsageError(
                    "--ems-fail takes FUNCTION:STATUS[:CALL] in hex, FUNCTION 41, 43, 44 "
                    "or 45 and STATUS 01 to FF, e.g. 44:8A:3");
            }
            break;
        default:
            break;
    }
}

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    // Makes getopt_long print nothing; each error goes through UsageError instead.
    opterr = 0;  // the messages are the program's own
    for (;;) {
        // Cleared on each pass, so the '?' tests and OptionText never see a value left over from
        // an earlier option.
        optopt = 0;
        // The leading '+' stops at the first non-option argument. The ':' makes a missing value
        // return ':' rather than '?'.
        int code = getopt_long(argc, argv, "+:hv", LongOptions, nullptr);
        if (code == -1) {
            break;
        }
        if (code == 'h') {
            PrintUsage(stdout);
            std::exit(0);
        } else if (code == 'v') {
            PrintVersion();
            std::exit(0);
        } else if (code == ':') {
            UsageError("option " + OptionText(argv) + " needs a value");
        } else if (code == '?' && optopt != 0 && optopt >= 256) {
            UsageError("option " + OptionText(argv) + " takes no value");
        } else if (code == '?') {
            UsageError("unknown option " + OptionText(argv));
        }
        TakeOption(line, code);
    }
    // With '+' parsing, anything after the first non-option argument is left over too: "rombix3
    // foo --headless" is refused at "foo".
    if (optind < argc) {
        UsageError(std::string("unexpected argument ") + argv[optind]);
    }
    if (!line.headless && !line.script.empty()) {
        UsageError("--script goes with --headless");
    }
    if (!line.headless && !line.shotAtEnd.empty()) {
        UsageError("--shot-at-end goes with --headless");
    }
    // Because of this check, at most one of record and play reaches StartReplay.
    if (!line.play.empty() && (!line.record.empty() || !line.script.empty())) {
        UsageError("--play takes its input from the recording: no --record or --script with it");
    }
    return line;
}

// A windowed run, one given --data-dir, or one playing the newest recording (made in a window,
// with the data files of the window's game directory) moves to its game directory.
bool MovesToGameDirectory(const CommandLine& line) {
    // A headless run with neither --data-dir nor "--play last" stays in its current directory. Its
    // relative paths then need no change.
    return !line.headless || !line.dataDir.empty() || line.play == LastRecording;
}

// Names given on the command line are of the directory the program was started in.
void MakePathsAbsolute(CommandLine& line) {
    if (!MovesToGameDirectory(line)) {
        return;
    }
    // The paths must be made absolute before EnterGameDirectory changes the directory, or a
    // relative --record name would land in the game directory.
    for (std::string* path :
         {&line.script, &line.trace, &line.record, &line.play, &line.shotAtEnd, &line.dataDir}) {
        // "last" is kept as it is, so FindLastRecording can still recognise it.
        if (!path->empty() && !(path == &line.play && *path == LastRecording)) {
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
    // An empty dataDir leaves the choice of directory to app::EnterGameDirectory.
    if (!app::EnterGameDirectory(line.dataDir, error)) {
        // Anywhere else the game would only find its level file missing.
        std::fprintf(stderr, "rombix3: %s\n", error.c_str());
        std::exit(UsageExit);
    }
}

// --play last: the newest recording of the game directory, where every session in a window is
// recorded; the run has moved there, so it plays with the data files it was recorded with.
void FindLastRecording(CommandLine& line) {
    if (line.play != LastRecording) {
        return;
    }
    // main calls EnterGameDirectory first, so the current directory is the game directory by now.
    std::string directory = platform::files::CurrentDirectory();
    std::string folder = app::RecordingsFolder(directory);
    line.play = app::NewestRecording(folder);
    if (line.play.empty()) {
        std::fprintf(stderr,
                     "rombix3: no recording to play in %s: every session in a window is recorded "
                     "there unless --no-record or the setting record = no turns it off; give "
                     "another with --play FILE\n",
                     folder.c_str());
        // Exits with the recording status rather than the usage one.
        std::exit(platform::replay::RecordingExit);
    }
    std::fprintf(stderr, "rombix3: playing %s\n", line.play.c_str());
}

// Reads and parses the headless run's script, before anything is written.
void LoadScript(const CommandLine& line, platform::headless::Options& options) {
    if (!line.script.empty()) {
        std::vector<uint8_t> bytes;
        // The read is capped at LargestScript bytes. A file over the cap is reported apart from
        // one that cannot be read at all.
        auto read = platform::ReadFileUpTo(line.script, platform::headless::LargestScript, bytes);
        if (read == platform::ReadResult::TooLarge) {
            // Shifting right by 20 turns the byte limit into whole MiB for the message.
            std::fprintf(stderr,
                         "rombix3: script %s holds more than %zu MiB, the most a script may hold\n",
                         line.script.c_str(), platform::headless::LargestScript >> 20);
            std::exit(UsageExit);
        }
        if (read != platform::ReadResult::Read) {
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
    // Copied whether or not a script was given.
    options.shotAtEnd = line.shotAtEnd;
}

void StartHeadless(platform::headless::Options options) {
    // Console output is set before the backend is installed and started.
    platform::console::SetOutput(platform::console::Output::Plain);
    platform::headless::Install(std::move(options));
    platform::headless::Start();
}

// A session in a window is recorded into the game directory (the current directory now), the
// newest kept; a recording that cannot be made is said once, and the game plays on.
void RecordSession() {
    std::string folder = app::RecordingsFolder(platform::files::CurrentDirectory());
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's tm rather than a shared static one; the local time is handed
    // to CreateRecordingFile.
    localtime_r(&now, &local);
    std::string path;
    std::string error;
    if (!app::CreateRecordingFile(folder, local, path, error)) {
        std::fprintf(stderr, "rombix3: this session is not recorded: %s\n", error.c_str());
        return;
    }
    // If recording cannot start, the file just created is removed, so no empty recording is left
    // behind and the pruning below never runs.
    if (!platform::replay::StartRecording(path, game::RecordedDataFiles(), error,
                                          platform::replay::Kind::ByTheWay)) {
        std::fprintf(stderr, "rombix3: this session is not recorded: %s\n", error.c_str());
        std::remove(path.c_str());
        return;
    }
    // Runs only after a recording has started, trimming the folder to KeptRecordings files.
    app::KeepNewestRecordings(folder, app::KeptRecordings);
}

// Starts recording or playback when asked, or the recording of a session in a window when the
// settings say so; false when what was asked cannot be done.
bool StartReplay(const CommandLine& line, bool recordInWindow) {
    std::string error;
    bool started = true;
    // The order of priority is --record, then --play, then the session recording of a windowed
    // run. A RecordSession that fails leaves started true, so the game still runs.
    if (!line.record.empty()) {
        started = platform::replay::StartRecording(line.record, game::RecordedDataFiles(), error);
    } else if (!line.play.empty()) {
        // !line.headless is true for playback in a window, at the recording's own pace; headless
        // playback runs as fast as the machine allows.
        started = platform::replay::StartPlayback(line.play, game::RecordedDataFiles(),
                                                  !line.headless, error, DataDirAdvice);
    } else if (!line.headless && recordInWindow) {
        RecordSession();
    }
    if (!started) {
        std::fprintf(stderr, "rombix3: %s\n", error.c_str());
    }
    return started;
}

// The settings of a windowed run: the settings file's (written when missing), then the renderer
// ROMBIX3_RENDERER names, then the command line's.
platform::sdl::Options DesktopOptions(const CommandLine& line) {
    // Later steps override earlier ones: the defaults, then the file, then ROMBIX3_RENDERER, then
    // the command line.
    platform::sdl::Options options;
    options.settingsPath = platform::settings_file::StandardPath();
    options.settings = platform::settings::Defaults();
    if (!options.settingsPath.empty()) {
        // Messages from loading the settings are printed but do not stop the run.
        platform::settings_file::Loaded loaded =
            platform::settings_file::Load(options.settingsPath, true);
        for (const std::string& message : loaded.messages) {
            std::fprintf(stderr, "%s\n", message.c_str());
        }
        options.settings = loaded.settings;
    }
    std::string renderer = platform::files::Environment("ROMBIX3_RENDERER");
    std::string ignored;
    if (!renderer.empty()) {
        // A bad renderer name in the environment is ignored and leaves the current setting.
        platform::settings::Apply("renderer", renderer, options.settings, ignored);
    }
    for (const auto& [key, value] : line.sets) {
        // The errors are ignored here because SetOption has already checked every pair and the
        // shorthand options use fixed values.
        platform::settings::Apply(key, value, options.settings, ignored);
    }
    return options;
}

// The files the run reads, which no output may be written over: the data files where the game
// finds them (or would, in the game directory), the script and the recording played.
std::vector<platform::output_guard::Guarded> FilesRead(const CommandLine& line) {
    std::vector<platform::output_guard::Guarded> files;
    // Each data file is guarded twice: at the path where it was located, and under its bare name
    // in the current directory.
    for (const platform::replay::DataFile& data : game::RecordedDataFiles()) {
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
    // An empty output means the option was not given, so there is nothing to check.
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
    // Runs before the trace is opened and before any recording starts, so a clash exits before any
    // output is created. Script shots are labelled like "script:12: shot".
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
    // Must come before EnterGameDirectory, which changes the current directory; FindLastRecording
    // must come after it, since it reads that directory.
    MakePathsAbsolute(line);
    // Set before any backend starts, so the machine sees the test faults from the beginning.
    platform::MachineFaults() = line.faults;
    platform::SetLeaveHandler(game::LeaveGame);
    platform::CatchEndSignals();
    EnterGameDirectory(line);
    FindLastRecording(line);
    platform::headless::Options headless;
    // A windowed run loads no script, so headless.script stays empty and only the command line's
    // outputs are checked.
    if (line.headless) {
        LoadScript(line, headless);
    }
    RefuseOutputsOntoInputs(line, headless.script);
    // The trace is opened only after the overwrite check has passed.
    if (!line.trace.empty() && !platform::trace::Open(line.trace)) {
        std::fprintf(stderr, "rombix3: cannot create trace %s\n", line.trace.c_str());
        return UsageExit;
    }
    platform::sdl::Options desktop;
    if (!line.headless) {
        desktop = DesktopOptions(line);
    }
    // For a headless run desktop keeps its default-constructed settings, but StartReplay only
    // reads recordInWindow when the run is not headless.
    if (!StartReplay(line, desktop.settings.record)) {
        return platform::replay::RecordingExit;
    }
    if (line.headless) {
        StartHeadless(std::move(headless));
    } else {
        platform::sdl::Start(desktop);
    }
    // If RunGame returns, main returns 0 implicitly by reaching its end.
    game::RunGame();
}
