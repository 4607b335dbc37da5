#include "platform/machine.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/replay/replay.h"
#include "platform/trace.h"

namespace platform {
namespace {

struct MachineState {
    Backend backend{};
    bool installed = false;
    Faults faults;
    ExitHook exitHook = nullptr;
    void (*leaveHandler)() = nullptr;
    bool leaving = false;  // the handler has been run
    bool catchingSignals = false;
};

MachineState machine;
volatile std::sig_atomic_t leaveRequested = 0;  // set from signal handlers

constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnEndSignal(int) { leaveRequested = 1; }

// From here on the program is ending: a signal ends it at once (also while an error box waits).
void ReleaseEndSignals() {
    if (machine.catchingSignals) {
        for (int signal : EndSignals) {
            std::signal(signal, SIG_DFL);
        }
        machine.catchingSignals = false;
    }
}

}  // namespace

void InstallBackend(const Backend& backend) {
    machine.backend = backend;
    machine.installed = true;
}

const Backend& CurrentBackend() {
    if (!machine.installed) {
        // A fault of the program, not of the host: every program and test chooses its backend
        // before the game touches a device.
        std::fputs("rombix3: a device was used before a machine backend was installed\n", stderr);
        std::abort();
    }
    return machine.backend;
}

Faults& MachineFaults() { return machine.faults; }

void SetExitHook(ExitHook hook) { machine.exitHook = hook; }

void SetLeaveHandler(void (*handler)()) { machine.leaveHandler = handler; }

void RequestLeave() { leaveRequested = 1; }

bool LeaveRequested() { return leaveRequested != 0; }

void TakeLeaveRequest() {
    if (leaveRequested == 0 || machine.leaving) {
        return;
    }
    machine.leaving = true;
    replay::AskQuit();
}

void CatchEndSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : EndSignals) {
        sigaction(signal, &action, nullptr);
    }
    machine.catchingSignals = true;
}

void ResetMachine() {
    machine.faults = Faults{};
    machine.leaveHandler = nullptr;
    machine.leaving = false;
    leaveRequested = 0;
    detail::ResetKeyboard();
    detail::ResetVga();
    detail::ResetEmm();
    detail::ResetConsole();
    detail::ResetReplay();
}

void Exit(int code) {
    code = replay::Finish(code);
    ReleaseEndSignals();
    // A stop before a backend is chosen (while the arguments are read) has none to tell.
    if (machine.installed) {
        machine.backend.BeforeExit(code);
    }
    code = trace::Finish(code);
    console::Finish();
    std::fflush(stdout);
    if (machine.exitHook != nullptr) {
        machine.exitHook(code);
    }
    std::exit(code);
}

namespace detail {
void RunLeaveHandler() {
    if (machine.leaveHandler == nullptr) {
        Exit(0);
    }
    machine.leaveHandler();
}
}  // namespace detail

}  // namespace platform
