#include "platform/replay/replay.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/devices.h"
#include "platform/host_file.h"
#include "platform/machine.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/scratch_copy.h"

namespace platform::replay {
namespace {

constexpr size_t BlockBytes = 16 * 1024;
using SteadyClock = std::chrono::steady_clock;

// A block at least every second of recorded time of day, and every second of real time on the
// host's own clock, whatever the game is doing (the title reads no clock).
constexpr uint32_t BlockHundredths = 100;
constexpr auto BlockRealTime = std::chrono::seconds(1);
constexpr uint32_t PaceStepMillis = 10;
constexpr size_t TokenRoom = 64;  // more than a crash's FlushRun adds, so it need not allocate
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t CrashSignalCount = sizeof CrashSignals / sizeof CrashSignals[0];

struct ReplayState {
    Mode mode = Mode::Off;
    std::string path;
    std::string (*summary)() = nullptr;
    uint64_t calls = 0;  // calls made so far (while playing: including the one being made)
    uint32_t clock = 0;  // the last time of day the program was given
    bool clockRead = false;
    bool inCall = false;  // a call is with the backend
    Call call = Call::Clock;
    uint64_t input = 0;
    bool quitPending = false;  // asked for between two calls: it comes with the next one
    uint64_t checkpoints = 0;  // checkpoints reached so far
    // recording
    Kind kind = Kind::Asked;
    std::FILE* file = nullptr;
    StreamEncoder encoder;
    uint64_t blockStartCall = 0;
    uint32_t blockStartClock = 0;
    bool blockPending = false;  // tokens not yet written out
    SteadyClock::time_point pendingSince{};
    bool writeFailed = false;
    bool crashHandlers = false;
    struct sigaction previous[CrashSignalCount] {};
    // playback
    Recording recording;
    StreamDecoder decoder;
    bool paced = false;
    bool paceStarted = false;
    uint32_t recordedStart = 0;
    uint32_t realStart = 0;
    bool reachedEnd = false;  // the recorded session ended during the call being made
    bool stopped = false;     // the playback was stopped from outside (its window closed)
    int failure = 0;          // the exit code of a failed playback
};

ReplayState replay;

std::string TimeText(uint32_t t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", t / 360000, t / 6000 % 60, t / 100 % 60,
                  t % 100);
    return text;
}

std::string TimeReached() {
    return replay.clockRead ? "time of day " + TimeText(replay.clock)
                            : "before the first time-of-day reading";
}

// The call being made (at), or the last one made (after).
std::string Where(const char* how = "at") {
    return std::string(how) + " call " + std::to_string(replay.calls) + " (" + TimeReached() + ")";
}

// Every call's name takes "a".
std::string CallWithArticle(Call kind) { return std::string("a ") + CallName(kind); }

void Report(const std::string& text) { std::fprintf(stderr, "rombix3: %s\n", text.c_str()); }

// Says why the playback cannot go on; Finish gives the code.
void Fail(int code, const std::string& text) {
    replay.failure = code;
    Report(replay.path + ": " + text);
}

void FailMismatch(const std::string& text, const std::string& where = Where()) {
    Fail(MismatchExit, "the recording no longer matches the program " + where + ": " + text);
}

[[noreturn]] void StopMismatch(const std::string& text) {
    FailMismatch(text);
    Exit(MismatchExit);
}

void QuitDuringCall();

// A quit asked for since the last call comes with this one.
void BeginCall(Call kind, uint64_t input) {
    replay.inCall = true;
    replay.call = kind;
    replay.input = input;
    if (replay.quitPending) {
        replay.quitPending = false;
        QuitDuringCall();
    }
}

void EndCall() { replay.inCall = false; }

void TakeClock(uint32_t t) {
    replay.clock = t % HundredthsPerDay;
    replay.clockRead = true;
}

void RemoveCrashHandlers();

// Closes what a session left open and forgets it: the state as at start-up.
void ClearSession() {
    RemoveCrashHandlers();
    scratch::Remove();
    if (replay.file != nullptr) {
        std::fclose(replay.file);
    }
    replay = ReplayState{};
}

// A new session keeps only the game's summary provider and a quit that is still to come.
void StartAfresh() {
    std::string (*summary)() = replay.summary;
    bool quitPending = replay.quitPending;
    ClearSession();
    replay.summary = summary;
    replay.quitPending = quitPending;
}

// ---- recording

// False, with the reason, when the bytes cannot be written: after that nothing more is.
bool WriteOut(const std::vector<uint8_t>& bytes, std::string& error) {
    if (replay.writeFailed) {
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), replay.file) != bytes.size() ||
        std::fflush(replay.file) != 0) {
        replay.writeFailed = true;
        error = "cannot write the recording " + replay.path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void WriteBytes(const std::vector<uint8_t>& bytes) {
    std::string error;
    if (!WriteOut(bytes, error) && !error.empty()) {
        Report(error);
    }
}

// Every call so far goes out as a whole block, so a killed recording keeps it.
void WriteBlock() {
    FlushRun(replay.encoder);
    uint64_t calls = replay.encoder.count - replay.blockStartCall;
    if (replay.encoder.out.empty()) {
        return;
    }
    WriteBytes(EncodeBlock(replay.encoder.out, calls));
    replay.encoder.out.clear();
    replay.blockStartCall = replay.encoder.count;
    replay.blockStartClock = replay.clock;
    replay.blockPending = false;
}

// The tokens always have room for the longest one, so that a crash need not allocate.
void KeepRoom() {
    if (replay.encoder.out.capacity() - replay.encoder.out.size() < TokenRoom) {
        replay.encoder.out.reserve(replay.encoder.out.size() * 2 + TokenRoom);
    }
}

// Something was added to the block: it goes out when it is big or old enough.
void Added() {
    SteadyClock::time_point now = SteadyClock::now();
    if (!replay.blockPending) {
        replay.blockPending = true;
        replay.pendingSince = now;
    }
    uint32_t blockAge =
        (replay.clock + HundredthsPerDay - replay.blockStartClock) % HundredthsPerDay;
    if (replay.encoder.out.size() >= BlockBytes || blockAge >= BlockHundredths ||
        now - replay.pendingSince >= BlockRealTime) {
        WriteBlock();
    }
    KeepRoom();
}

// Before a wait of the machine: the block goes out if it would grow too old during the wait.
void WriteBeforeWait(std::chrono::milliseconds wait) {
    if (replay.mode == Mode::Recording && replay.blockPending &&
        SteadyClock::now() + wait - replay.pendingSince >= BlockRealTime) {
        WriteBlock();
    }
}

void WriteRaw(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written <= 0) {
            return;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

// On a crash the calls not yet written go out as a last block, with no end record, so that the
// recording plays up to the crash. Only plain memory work and write(2): the tokens always have
// room, so nothing is allocated here.
void OnCrash(int signal) {
    StreamEncoder& encoder = replay.encoder;
    if (replay.file != nullptr && !replay.writeFailed) {
        FlushRun(encoder);
        if (!encoder.out.empty()) {
            uint8_t head[24] = {TagBlock};
            size_t length = 1 + PutNumber(head + 1, encoder.out.size());
            length += PutNumber(head + length, encoder.count - replay.blockStartCall);
            uint64_t check = Fnv1a64(head, length);
            check = Fnv1a64(encoder.out.data(), encoder.out.size(), check);
            uint8_t tail[8];
            for (int i = 0; i < 8; ++i) {
                tail[i] = static_cast<uint8_t>(check >> (8 * i));
            }
            int fd = fileno(replay.file);
            WriteRaw(fd, head, length);
            WriteRaw(fd, encoder.out.data(), encoder.out.size());
            WriteRaw(fd, tail, sizeof tail);
        }
    }
    // The handler that was there before (the default, or a sanitizer's) takes the signal now.
    for (size_t i = 0; i < CrashSignalCount; ++i) {
        if (CrashSignals[i] == signal) {
            sigaction(signal, &replay.previous[i], nullptr);
        }
    }
    std::raise(signal);
}

void InstallCrashHandlers() {
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < CrashSignalCount; ++i) {
        sigaction(CrashSignals[i], &action, &replay.previous[i]);
    }
    replay.crashHandlers = true;
}

void RemoveCrashHandlers() {
    if (replay.crashHandlers) {
        for (size_t i = 0; i < CrashSignalCount; ++i) {
            sigaction(CrashSignals[i], &replay.previous[i], nullptr);
        }
        replay.crashHandlers = false;
    }
}

void Record(Call kind, uint64_t value) {
    Symbol symbol{kind, value};
    if (kind == Call::Clock) {
        uint32_t t = static_cast<uint32_t>(value);
        symbol.payload = (t + HundredthsPerDay - replay.clock) % HundredthsPerDay;
        TakeClock(t);
    }
    ++replay.calls;
    Encode(replay.encoder, symbol);
    Added();
}

// The session is ended from outside during the call in progress: the recording says so, and
// the game's shut-down runs. Should that return (a shut-down already under way), the call goes
// on.
void QuitDuringCall() {
    Call kind = replay.call;
    uint64_t input = replay.input;
    if (replay.mode == Mode::Recording) {
        EncodeQuit(replay.encoder, kind, input);
        Added();
    }
    replay.inCall = false;
    detail::RunLeaveHandler();
    replay.inCall = true;
    replay.call = kind;
    replay.input = input;
}

int FinishRecording(int code) {
    RemoveCrashHandlers();
    Ending ending{replay.inCall, replay.call, replay.input, static_cast<uint32_t>(code) & 0xFF};
    EncodeEnd(replay.encoder, ending);
    WriteBlock();
    if (std::fclose(replay.file) != 0 && !replay.writeFailed) {
        replay.writeFailed = true;
        Report("cannot write the recording " + replay.path + ": " + std::strerror(errno));
    }
    replay.file = nullptr;
    if (replay.writeFailed) {
        return code == 0 && replay.kind == Kind::Asked ? RecordingExit : code;
    }
    Report("recorded " + std::to_string(replay.calls) + (replay.calls == 1 ? " call" : " calls") +
           " to " + replay.path);
    return code;
}

// ---- playback

uint64_t ValueOf(const Symbol& symbol) {
    if (symbol.kind == Call::Clock) {
        TakeClock(static_cast<uint32_t>((replay.clock + symbol.payload) % HundredthsPerDay));
        return replay.clock;
    }
    return symbol.payload;
}

[[noreturn]] void PastTheEnd(Call kind, uint64_t input) {
    const Ending& ending = replay.decoder.ending;
    if (ending.duringCall && ending.call == kind &&
        (kind != Call::Pause || ending.input == input)) {
        replay.reachedEnd = true;
        Exit(static_cast<int>(ending.code));
    }
    if (ending.duringCall) {
        StopMismatch("the program made " + CallWithArticle(kind) +
                     " where the recorded session ended during " + CallWithArticle(ending.call));
    }
    StopMismatch("the program goes on past the end of the recorded session with " +
                 CallWithArticle(kind));
}

[[noreturn]] void PastTheCut(const std::string& what) {
    Fail(RecordingExit, "the recording is cut short: it ends at call " +
                            std::to_string(replay.recording.calls) + ", where the program " + what +
                            " (" + TimeReached() + ")");
    Exit(RecordingExit);
}

std::string CheckpointName(uint64_t number, const std::string& label) {
    return "checkpoint " + std::to_string(number) + ", " + label;
}

// What the recording holds where the program made something else; "" for a call.
std::string RecordedInstead(Next next, const Symbol& symbol) {
    const StreamDecoder& decoder = replay.decoder;
    switch (next) {
        case Next::Symbol:
            return CallWithArticle(symbol.kind);
        case Next::Quit:
            return "an end from outside (during " + CallWithArticle(decoder.ending.call) + ")";
        case Next::Checkpoint:
            return CheckpointName(replay.checkpoints + 1, decoder.checkpoint.label);
        default:
            return "";
    }
}

[[noreturn]] void Damaged(const std::string& where) {
    Fail(RecordingExit, "the recording is damaged " + where);
    Exit(RecordingExit);
}

// The recorded session was ended from outside during this call: the game's shut-down runs here
// too. It comes back only if the shut-down returned at once; the call then goes on.
void BringQuit(Call kind, uint64_t input) {
    const Ending& quit = replay.decoder.ending;
    if (quit.call != kind || (kind == Call::Pause && quit.input != input)) {
        StopMismatch("the program made " + CallWithArticle(kind) +
                     " where the recorded session was ended " + "from outside during " +
                     CallWithArticle(quit.call) +
                     (quit.call == Call::Pause ? " of " + std::to_string(quit.input) + " ms" : ""));
    }
    --replay.calls;  // the shut-down's own calls come first
    detail::RunLeaveHandler();
    ++replay.calls;
}

// The recorded value of the call the program is making, which must be the recorded call.
uint64_t NextRecorded(Call kind, uint64_t input) {
    ++replay.calls;
    Symbol symbol;
    Next next = DecodeNext(replay.decoder, symbol);
    for (; next == Next::Quit; next = DecodeNext(replay.decoder, symbol)) {
        BringQuit(kind, input);
    }
    switch (next) {
        case Next::Symbol:
            break;
        case Next::Checkpoint:
            StopMismatch("the program made " + CallWithArticle(kind) + " where the recording has " +
                         RecordedInstead(next, symbol));
        case Next::End:
            PastTheEnd(kind, input);
        case Next::OutOfData:
            PastTheCut(std::string("made ") + CallWithArticle(kind));
        case Next::Quit:
        case Next::Corrupt:
            Damaged(Where());
    }
    if (symbol.kind != kind) {
        StopMismatch("the program made " + CallWithArticle(kind) + " where the recording has " +
                     CallWithArticle(symbol.kind));
    }
    if (kind == Call::Pause && symbol.payload != input) {
        StopMismatch("the program paused " + std::to_string(input) +
                     " ms where the recording paused " + std::to_string(symbol.payload) + " ms");
    }
    return ValueOf(symbol);
}

uint32_t RealClock() { return CurrentBackend().ReadClock() % HundredthsPerDay; }

// Waits until as much time has passed since the first reading as had in the recorded session.
void Pace(uint32_t recorded) {
    if (!replay.paced) {
        return;
    }
    uint32_t real = RealClock();
    if (!replay.paceStarted) {
        replay.paceStarted = true;
        replay.recordedStart = recorded;
        replay.realStart = real;
        return;
    }
    uint32_t due = (recorded + HundredthsPerDay - replay.recordedStart) % HundredthsPerDay;
    while ((real + HundredthsPerDay - replay.realStart) % HundredthsPerDay < due) {
        CurrentBackend().Pause(PaceStepMillis);
        real = RealClock();
    }
}

void PrintSummary(const std::string& how, int code) {
    std::string line = how + ", " + TimeReached() + ", exit code " + std::to_string(code);
    if (replay.summary != nullptr) {
        line += "; " + replay.summary();
    }
    Report(line);
}

// The program called its exit itself: the recorded session must end here the same way.
void CheckProgramEnd(int code) {
    Symbol symbol;
    Next next = DecodeNext(replay.decoder, symbol);
    const Ending& ending = replay.decoder.ending;
    std::string ended = "the program ended with exit code " + std::to_string(code);
    if (next == Next::Symbol || next == Next::Quit || next == Next::Checkpoint) {
        FailMismatch(ended + " where the recording goes on with " + RecordedInstead(next, symbol),
                     Where("after"));
    } else if (next == Next::OutOfData) {
        Fail(RecordingExit, "the recording is cut short at call " +
                                std::to_string(replay.recording.calls) + ": " + ended +
                                " there, whether the recorded session did is not known");
    } else if (next == Next::Corrupt) {
        Fail(RecordingExit, "the recording is damaged " + Where("after"));
    } else if (ending.duringCall) {
        FailMismatch(
            ended + " where the recorded session ended during " + CallWithArticle(ending.call),
            Where("after"));
    } else if (ending.code != static_cast<uint32_t>(code)) {
        FailMismatch(ended + " where the recorded session ended with exit code " +
                         std::to_string(ending.code),
                     Where("after"));
    }
}

int FinishPlayback(int code) {
    scratch::Remove();
    if (replay.failure == 0 && replay.reachedEnd) {
        PrintSummary("played to the end: the session ended during call " +
                         std::to_string(replay.calls) + ", " +
                         CallWithArticle(replay.decoder.ending.call),
                     code);
    } else if (replay.failure == 0 && (replay.stopped || replay.inCall)) {
        PrintSummary("playback stopped at call " + std::to_string(replay.calls) + " of " +
                         std::to_string(replay.recording.calls),
                     code);
    } else if (replay.failure == 0) {
        CheckProgramEnd(code);
        if (replay.failure == 0) {
            PrintSummary(
                "played to the end: the program ended after call " + std::to_string(replay.calls),
                code);
        }
    }
    return replay.failure != 0 ? replay.failure : code;
}

std::string Named(const std::string& name, const CheckValue* value) {
    return value == nullptr ? "no " + name : name + " " + std::to_string(value->value);
}

const CheckValue* Find(const std::vector<CheckValue>& values, const std::string& name) {
    for (const CheckValue& value : values) {
        if (value.name == name) {
            return &value;
        }
    }
    return nullptr;
}

// Every value that differs, "score 28 where the recording has 26"; "" when none does.
std::string Differences(const Checkpoint& recorded, const Checkpoint& here) {
    std::string text;
    auto add = [&](const std::string& name) {
        const CheckValue* now = Find(here.values, name);
        const CheckValue* then = Find(recorded.values, name);
        if (now == nullptr || then == nullptr || now->value != then->value) {
            text += (text.empty() ? "" : ", ") + Named(name, now) + " where the recording has " +
                    (then == nullptr ? "none" : std::to_string(then->value));
        }
    };
    for (const CheckValue& value : recorded.values) {
        add(value.name);
    }
    for (const CheckValue& value : here.values) {
        if (Find(recorded.values, value.name) == nullptr) {
            add(value.name);
        }
    }
    return text;
}

// The program reached a checkpoint: a recording that has them must have this one here.
void CompareCheckpoint(const Checkpoint& here) {
    if (replay.recording.header.version < 2) {
        return;  // made before recordings had checkpoints
    }
    std::string reached = CheckpointName(replay.checkpoints, here.label);
    std::string where = "at " + reached + " (after call " + std::to_string(replay.calls) + ", " +
                        TimeReached() + ")";
    Symbol symbol;
    Next next = DecodeNext(replay.decoder, symbol);
    std::string difference;
    if (next == Next::Checkpoint) {
        const Checkpoint& recorded = replay.decoder.checkpoint;
        difference = recorded.label != here.label ? "the program reached " + here.label +
                                                        " where the recording has " + recorded.label
                                                  : Differences(recorded, here);
    } else if (next == Next::Symbol || next == Next::Quit) {
        difference =
            "the program reached it where the recording has " + RecordedInstead(next, symbol);
    } else if (next == Next::End) {
        difference = "the program goes on past the end of the recorded session";
    } else if (next == Next::OutOfData) {
        PastTheCut("reached " + reached);
    } else {
        Damaged(where);
    }
    if (!difference.empty()) {
        FailMismatch(difference, where);
        Exit(MismatchExit);
    }
}

// The marks of a recording of the format version: from version 3 on without the score fields.
bool MarkAll(const std::vector<DataFile>& files, uint16_t version, std::vector<DataFileMark>& marks,
             std::string& error) {
    marks.clear();
    for (const DataFile& file : files) {
        DataFileMark mark;
        ScoreFields scores = version >= FirstVersionLeavingOutScores ? file.scores : ScoreFields{};
        if (!MarkDataFile(file.name, file.path, mark, error, scores)) {
            return false;
        }
        marks.push_back(mark);
    }
    return true;
}

const DataFile* FindFile(const std::vector<DataFile>& files, const std::string& name) {
    for (const DataFile& file : files) {
        if (file.name == name) {
            return &file;
        }
    }
    return nullptr;
}

// Why the recording cannot be played with the data files here, and what to do.
std::string DataRefusal(const Header& header, const std::vector<DataFile>& files,
                        const std::vector<DataFileMark>& here, const std::string& advice) {
    DataFileMark then;
    DataFileMark now;
    if (!FirstDifference(header.files, here, then, now)) {
        return {};
    }
    const DataFile* file = FindFile(files, then.name);
    bool scores = file != nullptr && file->scores.recordSize != 0;
    std::string todo;
    if (!now.present) {
        todo = "play it where its data files are";
    } else if (scores && header.version < FirstVersionLeavingOutScores) {
        todo =
            "play it with the data files as they were when recording began, the level file's "
            "best scores too (a recording of format version " +
            std::to_string(header.version) + " counts them)";
    } else {
        todo =
            "play it with the levels, sprites, font and picture it was recorded with (the best "
            "scores may differ)";
    }
    return "recorded with other data files: " + DataFileDifference(header.files, here) + "; " +
           todo + (advice.empty() ? "" : ": " + advice);
}

void WarnAboutRecording(const std::string& path, const Recording& recording) {
    if (recording.header.program != ROMBIX3_VERSION) {
        Report(path + " was recorded by version " + recording.header.program +
               " of the program, this is " + ROMBIX3_VERSION +
               ": it plays as long as the program makes the recorded calls");
    }
    if (recording.cutAt != 0) {
        Report(path + " is cut short at byte " + std::to_string(recording.cutAt) +
               " (its session did not end there): it plays its " + std::to_string(recording.calls) +
               " calls and then stops");
    }
}

// The game writes into a scratch copy of each file it writes into.
bool UseScratchCopies(const std::vector<DataFile>& files, std::string& error) {
    for (const DataFile& file : files) {
        if (file.scores.recordSize != 0 && !file.path.empty() && !scratch::Make(file.path, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

Mode CurrentMode() { return replay.mode; }

bool StartRecording(const std::string& path, const std::vector<DataFile>& files, std::string& error,
                    Kind kind) {
    Header header;
    header.program = ROMBIX3_VERSION;
    if (!MarkAll(files, header.version, header.files, error)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    StartAfresh();
    replay.mode = Mode::Recording;
    replay.kind = kind;
    replay.path = path;
    replay.file = file;
    if (!WriteOut(EncodeHeader(header), error)) {
        StartAfresh();
        return false;
    }
    replay.encoder.out.reserve(TokenRoom);
    InstallCrashHandlers();
    return true;
}

bool StartPlayback(const std::string& path, const std::vector<DataFile>& files, bool paced,
                   std::string& error, const std::string& dataAdvice) {
    std::vector<uint8_t> bytes;
    ReadResult read = ReadFileUpTo(path, LargestRecording, bytes);
    int why = errno;
    if (read != ReadResult::Read) {
        error = read == ReadResult::TooLarge
                    ? "the recording " + path + " holds more than " +
                          std::to_string(LargestRecording >> 20) +
                          " MiB, the most a recording may hold"
                    : "cannot read the recording " + path + ": " + std::strerror(why);
        return false;
    }
    Recording recording;
    if (!ParseRecording(bytes, recording, error)) {
        error = path + ": " + error;
        return false;
    }
    std::vector<DataFileMark> here;
    if (!MarkAll(files, recording.header.version, here, error)) {
        return false;
    }
    std::string refusal = DataRefusal(recording.header, files, here, dataAdvice);
    if (!refusal.empty()) {
        error = path + " was " + refusal;
        return false;
    }
    StartAfresh();
    if (!UseScratchCopies(files, error)) {
        StartAfresh();
        return false;
    }
    WarnAboutRecording(path, recording);
    replay.mode = Mode::Playing;
    replay.path = path;
    replay.paced = paced;
    replay.recording = std::move(recording);
    StartDecoding(replay.decoder, replay.recording.tokens.data(), replay.recording.tokens.size());
    return true;
}

void SetSummaryProvider(std::string (*provider)()) { replay.summary = provider; }

uint64_t Reading(Call kind, uint64_t (*live)()) {
    if (replay.mode != Mode::Playing) {
        BeginCall(kind, 0);
        uint64_t value = live();
        EndCall();
        if (replay.mode == Mode::Recording) {
            Record(kind, value);
        }
        return value;
    }
    uint64_t value = NextRecorded(kind, 0);
    BeginCall(kind, 0);
    // The backend still gets its turn (a window keeps drawing and can be closed), but a key
    // read must not wait for a live key.
    if (kind == Call::KeyRead) {
        CurrentBackend().BeforeKeyTest();
    } else {
        live();
    }
    if (kind == Call::Clock) {
        Pace(static_cast<uint32_t>(value));
    }
    EndCall();
    return value;
}

void Pause(uint32_t millis, void (*live)(uint32_t)) {
    if (replay.mode == Mode::Playing) {
        NextRecorded(Call::Pause, millis);
    }
    BeginCall(Call::Pause, millis);
    WriteBeforeWait(std::chrono::milliseconds(millis));
    live(millis);
    EndCall();
    if (replay.mode == Mode::Recording) {
        Record(Call::Pause, millis);
    }
}

void AskQuit() {
    if (replay.mode == Mode::Playing) {
        replay.stopped = true;
        Exit(0);
    }
    if (replay.inCall) {
        QuitDuringCall();
    } else {
        replay.quitPending = true;
    }
}

void Waiting() { WriteBeforeWait(std::chrono::milliseconds(0)); }

void TakeCheckpoint(const Checkpoint& checkpoint) {
    if (replay.mode == Mode::Off) {
        return;
    }
    ++replay.checkpoints;
    if (replay.mode == Mode::Playing) {
        CompareCheckpoint(checkpoint);
        return;
    }
    EncodeCheckpoint(replay.encoder, checkpoint);
    Added();
}

int Finish(int code) {
    if (replay.mode == Mode::Off) {
        return code;
    }
    Mode mode = replay.mode;
    replay.mode = Mode::Off;
    return mode == Mode::Recording ? FinishRecording(code) : FinishPlayback(code);
}

}  // namespace platform::replay

namespace platform::detail {
void ResetReplay() { replay::ClearSession(); }
}  // namespace platform::detail
