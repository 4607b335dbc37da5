#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/replay.h"
#include "platform/trace.h"

namespace platform {
namespace {

struct MachineState {
    Backend backend{};
    bool installed = false;
    Faults faults;
    ExitHook exitHook = nullptr;
    void (*quitHandler)() = nullptr;
    bool quitAsked = false;
};

MachineState machine;

}  // namespace

void InstallBackend(const Backend& backend) {
    machine.backend = backend;
    machine.installed = true;
}

const Backend& CurrentBackend() {
    if (!machine.installed) {
        headless::Install(headless::Options{});
    }
    return machine.backend;
}

Faults& MachineFaults() { return machine.faults; }

void SetExitHook(ExitHook hook) { machine.exitHook = hook; }

void SetQuitHandler(void (*handler)()) { machine.quitHandler = handler; }

void Quit() {
    if (machine.quitAsked) {
        return;
    }
    machine.quitAsked = true;
    replay::AskQuit();
}

void ResetMachine() {
    machine.faults = Faults{};
    machine.quitHandler = nullptr;
    machine.quitAsked = false;
    detail::ResetKeyboard();
    detail::ResetVga();
    detail::ResetEmm();
    detail::ResetConsole();
    detail::ResetReplay();
}

void Exit(int code) {
    code = replay::Finish(code);
    CurrentBackend().BeforeExit(code);
    code = trace::Finish(code);
    console::Finish();
    std::fflush(stdout);
    if (machine.exitHook != nullptr) {
        machine.exitHook(code);
    }
    std::exit(code);
}

namespace detail {
void RunQuitHandler() {
    if (machine.quitHandler == nullptr) {
        Exit(0);
    }
    machine.quitHandler();
}
}  // namespace detail

}  // namespace platform
