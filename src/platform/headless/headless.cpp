#include "platform/headless/headless.h"

#include <csignal>
#include <cstdio>

#include "platform/capture/capture.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace platform::headless {
namespace {

struct HeadlessState {
    Options options;
    uint32_t clock = 0;
    size_t next = 0;           // the script line to run next
    bool lineStarted = false;  // a wait or type line has been reached
    uint32_t lineStart = 0;    // when it was reached
    size_t typed = 0;          // characters of a type line pressed so far
    bool quit = false;         // a quit line has run: the game's shut-down ends the run
    JoystickReading joystick;
};

HeadlessState headless;

[[noreturn]] void EndRun() { Exit(0); }

void PressKey(const ScriptKey& key) { keyboard::Press(key.character, key.scan); }

void SetJoystick(const ScriptLine& line) {
    for (int i = 0; i < 4; ++i) {
        headless.joystick.axes[i] = line.joy[i];
    }
    headless.joystick.switches = static_cast<uint8_t>((~line.buttons & 0x0F) << 4);
}

void TakeShot(const ScriptLine& line) {
    std::string error;
    if (!capture::WriteShot(line.file, error)) {
        std::fprintf(stderr, "script line %d: %s\n", line.lineNumber, error.c_str());
    }
}

// Runs one line; false when it is still in progress at the present time.
bool RunLine(const ScriptLine& line) {
    if (!headless.lineStarted) {
        headless.lineStarted = true;
        headless.lineStart = headless.clock;
        headless.typed = 0;
    }
    switch (line.command) {
        case Command::Key:
            PressKey(line.keys[0]);
            return true;
        case Command::Type:
            while (headless.typed < line.keys.size() &&
                   headless.clock >= headless.lineStart + TypeInterval * headless.typed) {
                PressKey(line.keys[headless.typed++]);
            }
            return headless.typed == line.keys.size();
        case Command::Wait:
            return headless.clock - headless.lineStart >= line.hundredths;
        case Command::Joy:
            SetJoystick(line);
            return true;
        case Command::Shot:
            TakeShot(line);
            return true;
        case Command::Signal:
            std::raise(line.signal);
            return true;
        case Command::End:
            EndRun();
        case Command::Quit:
            // As closing the window does: the game's shut-down, which the script's end no
            // longer cuts short.
            headless.quit = true;
            RequestLeave();
            return true;
    }
    return true;
}

void RunDueLines() {
    if (!headless.options.scripted) {
        return;
    }
    const auto& lines = headless.options.script.lines;
    while (headless.next < lines.size()) {
        const ScriptLine& line = lines[headless.next];
        if (!RunLine(line)) {
            return;
        }
        headless.lineStarted = false;
        ++headless.next;
    }
    if (!headless.quit) {
        EndRun();
    }
}

uint32_t ReadClock() {
    TakeLeaveRequest();
    uint32_t now = headless.clock;
    AdvanceClock(1);
    return now;
}

void BeforeKeyTest() {
    TakeLeaveRequest();
    AdvanceClock(1);
}

void WaitForKey() {
    TakeLeaveRequest();
    if (!headless.options.scripted) {
        EndRun();
    }
    AdvanceClock(1);
}

void Pause(uint32_t millis) {
    TakeLeaveRequest();
    AdvanceClock(millis / 10);
}

void DisplayWritten() { TakeLeaveRequest(); }

JoystickReading ReadJoystick() {
    TakeLeaveRequest();
    return headless.joystick;
}

void BeforeExit(int) {
    if (!headless.options.shotAtEnd.empty()) {
        std::string error;
        if (!capture::WriteShot(headless.options.shotAtEnd, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
        }
    }
    trace::Close();
}

}  // namespace

void Install(Options options) {
    headless = HeadlessState{};
    headless.options = std::move(options);
    InstallBackend(Backend{ReadClock, BeforeKeyTest, WaitForKey, Pause, DisplayWritten,
                           ReadJoystick, BeforeExit});
}

void Start() { RunDueLines(); }

uint32_t VirtualClock() { return headless.clock; }

// Step by step, so that every script line sees the hundredth at which it is due.
void AdvanceClock(uint32_t hundredths) {
    for (uint32_t i = 0; i < hundredths; ++i) {
        ++headless.clock;
        RunDueLines();
    }
}

}  // namespace platform::headless
