#include "harness.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ems/ems.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/trace.h"
#include "screen/pages.h"
#include "screen/sprites.h"
#include "text/font.h"

namespace fuzz {
namespace {

struct HarnessState {
    std::string scratch;
    bool screen = false;
};

HarnessState harness;

[[noreturn]] void ThrowProgramEnded(int code) {
    throw ProgramEnded{code};
}

void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(harness.scratch, ignored);
}

}  // namespace

void PrepareProcess() {
    if (!harness.scratch.empty()) {
        return;
    }
    // Memory-backed when the host has it: a completed level rewrites the level file durably.
    std::error_code error;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "rombix3-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("rombix3 fuzz: cannot make a scratch folder");
        std::abort();
    }
    harness.scratch = pattern;
    std::atexit(RemoveScratch);
    platform::ResetMachine();
    platform::headless::Install(platform::headless::Options{});
    platform::console::SetOutput(platform::console::Output::Plain);
    platform::trace::CaptureToString(nullptr);
    platform::SetExitHook(ThrowProgramEnded);
}

InScratchFolder::InScratchFolder() : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(harness.scratch);
}

InScratchFolder::~InScratchFolder() {
    std::filesystem::current_path(previous_);
}

void PrepareScreen() {
    if (harness.screen) {
        return;
    }
    harness.screen = true;
    ems::EmsAllocate();
    screen::AllocatePages();
    screen::InitSprites();
    text::InitFont();
}

const std::string& ScratchFolder() {
    return harness.scratch;
}

std::string WriteInput(const char* name, const uint8_t* data, size_t size) {
    std::string path = harness.scratch + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) {
        std::perror("rombix3 fuzz: cannot write the input");
        std::abort();
    }
    return path;
}

void CloseLeftovers() {
    platform::files::CloseAll();
}

}  // namespace fuzz
