// The headless run's script: the input is the script's text. A script that parses is run
// against a program that tests for keys and reads the waiting ones, reads the clock and the
// joystick, and pauses, for a bounded stretch of virtual time (it never waits for a key, which
// a script may hold back for as long as a wait line says). Shots go to one file in the scratch
// folder, whatever name the script gives. Signal lines are left out: the signal would end the
// fuzzer itself.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

constexpr int Steps = 400;

void RunScript(platform::headless::Script script) {
    platform::headless::Options options;
    options.script = std::move(script);
    options.scripted = true;
    std::erase_if(options.script.lines, [](const platform::headless::ScriptLine& line) {
        return line.command == platform::headless::Command::Signal;
    });
    for (platform::headless::ScriptLine& line : options.script.lines) {
        line.file = fuzz::ScratchFolder() + "/shot.png";
    }
    platform::headless::Install(std::move(options));
    platform::headless::Start();
    for (int step = 0; step < Steps; ++step) {
        while (platform::keyboard::KeyPressed()) {
            platform::keyboard::ReadKey();
        }
        platform::clock::GetTime();
        platform::joystick::ReadSwitches();
        platform::joystick::ReadAxes();
        if (step % 50 == 0) {
            platform::clock::Delay(500);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareProcess();
    platform::ResetMachine();
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::headless::Script script;
    std::string error;
    if (platform::headless::ParseScript(text, "fuzz.txt", script, error)) {
        if (!error.empty()) {
            std::abort();
        }
        // The script's end, or the end of its lines, ends the program with exit code 0.
        fuzz::Run([&] { RunScript(std::move(script)); }, {0});
    } else if (error.rfind("fuzz.txt:", 0) != 0) {
        std::abort();  // a malformed script is refused with a message naming its line
    }
    platform::headless::Install(platform::headless::Options{});
    fuzz::CloseLeftovers();
    return 0;
}
