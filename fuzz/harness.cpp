#include "harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "ems/ems.h"
#include "game/reset.h"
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
    int scratchFolder = -1;  // held open for fchdir: no path to build or look up per input
    bool screen = false;
};

HarnessState harness;

[[noreturn]] void ThrowProgramEnded(int code) { throw ProgramEnded{code}; }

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
    harness.scratchFolder = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (harness.scratchFolder < 0) {
        std::perror("rombix3 fuzz: cannot open the scratch folder");
        std::abort();
    }
    std::atexit(RemoveScratch);
    platform::ResetMachine();
    game::ResetGame();
    platform::headless::Install(platform::headless::Options{});
    platform::console::SetOutput(platform::console::Output::Plain);
    platform::trace::CaptureToString(nullptr);
    platform::SetExitHook(ThrowProgramEnded);
}

InScratchFolder::InScratchFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || fchdir(harness.scratchFolder) != 0) {
        std::perror("rombix3 fuzz: cannot enter the scratch folder");
        std::abort();
    }
}

InScratchFolder::~InScratchFolder() {
    if (fchdir(previous_) != 0) {
        std::perror("rombix3 fuzz: cannot return from the scratch folder");
        std::abort();
    }
    close(previous_);
}

void PrepareScreen() {
    if (harness.screen) {
        return;
    }
    harness.screen = true;
    ems::Allocate();
    screen::AllocatePages();
    screen::InitSprites();
    text::InitFont();
}

const std::string& ScratchFolder() { return harness.scratch; }

// Plain system calls: a file stream's buffer would be allocated and filled anew for each input.
std::string WriteInput(const char* name, const uint8_t* data, size_t size) {
    std::string path = harness.scratch + "/" + name;
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    size_t written = 0;
    while (file >= 0 && written < size) {
        ssize_t now = write(file, data + written, size - written);
        if (now <= 0) {
            break;
        }
        written += static_cast<size_t>(now);
    }
    if (file < 0 || written != size || close(file) != 0) {
        std::perror("rombix3 fuzz: cannot write the input");
        std::abort();
    }
    return path;
}

void CloseLeftovers() { platform::files::CloseAll(); }

}  // namespace fuzz

// AddressSanitizer's settings for every target, unless ASAN_OPTIONS says otherwise: freed memory
// waits in a quarantine of 16 MB, not 256, before it is handed out again. An input frees far less
// than that, so a use after a free in it, or in the input before, is still caught; with the
// larger quarantine every allocation came from memory long out of the cache, and that cost the
// level target a third of its speed.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
