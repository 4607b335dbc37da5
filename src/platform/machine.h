// The machine the game runs on: the DOS and BIOS services it calls, emulated in memory, with a
// backend (a desktop window, or a headless test bench) at the edges where time passes, keys
// arrive, the display is seen and the joystick is read. Game code includes only the device
// headers of this folder; backends live in the sub-folders.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The joystick as the BIOS service reads it: switch bits 4-7 read 0 while pressed.
struct JoystickReading {
    uint8_t switches = 0xF0;
    int16_t axes[4] = {0, 0, 0, 0};  // joystick 1 x, y; joystick 2 x, y
};

// What a backend supplies. Every entry is called by the machine, never by game code.
struct Backend {
    uint32_t (*ReadClock)();         // hundredths of a second since midnight
    void (*BeforeKeyTest)();         // a key-waiting test is about to look at the buffer
    void (*WaitForKey)();            // the buffer is empty and the program must wait
    void (*Pause)(uint32_t millis);  // a timed pause
    void (*DisplayWritten)();        // the display memory has changed
    JoystickReading (*ReadJoystick)();
    void (*BeforeExit)(int code);  // the program is about to end
};

// Machine configurations for tests: a display adapter older than VGA, no expanded-memory
// manager, or a manager that fails one of its functions.
struct Faults {
    bool noVga = false;
    std::string emsDeviceName = "EMMXXXX0";  // the name the manager's driver carries
    uint8_t emsFailFunction = 0;             // 0x41, 0x43, 0x44 or 0x45; 0 for none
    uint8_t emsFailStatus = 0;
    uint32_t emsFailOnCall = 0;  // the 1-based call of that function that fails; 0 for every
};

void InstallBackend(const Backend& backend);
const Backend& CurrentBackend();
Faults& MachineFaults();

// Puts every device back in its power-on state (tests start from a clean machine).
void ResetMachine();

// Ends the program with the exit code, after the backend has finished its work.
[[noreturn]] void Exit(int code);

// Called by Exit in place of ending the process, when set. The fuzz targets install one that
// hands control back to the fuzzer, so that a fatal error line or a run-time error stop ends
// one input and not the whole run; the web page's program one that leaves the page showing the
// last text screen; the desktop program never sets one. The hook must not return:
// if it does, the process ends as usual.
using ExitHook = void (*)(int code);
void SetExitHook(ExitHook hook);

// Ways out that come from outside the program: the window closed, the program told to end
// (SIGTERM, SIGINT, SIGHUP). A request is only noted when it comes; the backend takes it at the
// machine's next call, where the leave handler runs: the game's orderly way out, which ends the
// program, or returns when one is already under way. Without a handler the program ends at once
// with exit code 0. The handler runs inside a device call (a time-of-day reading, a key test or
// read, a joystick reading, a pause): a request taken between two calls (while the display is
// shown, say) waits for the next one, so that a recording can bring it back at the same place.
// While a recording plays back, a request stops the playback instead.
void SetLeaveHandler(void (*handler)());
void RequestLeave();  // async-signal-safe
bool LeaveRequested();
void TakeLeaveRequest();  // for backends: runs the handler once, when a request is waiting

// SIGTERM, SIGINT and SIGHUP become leave requests.
void CatchEndSignals();

}  // namespace platform
