/*
 * Ends the program on run-time errors with a numbered message, and turns failed heap requests into
 * that stop. AllocateBlock tests its own nothrow request. StopOnHeapOverflow puts a reserve block
 * aside and installs OnHeapOverflow as the new handler, so any other failed request frees the
 * reserve and goes through RunTimeError.
 */
#include "support/runtime.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

#include "platform/console.h"
#include "platform/machine.h"
#include "support/number_text.h"

namespace support {
namespace {

// Enough for the stop's own work (its line, the farewell of a recording) once the heap is full.
constexpr size_t ReserveBytes = 256 * 1024;

struct RuntimeState {
    uint8_t* reserve = nullptr;
    bool overflowing = false;
};

RuntimeState runtime;

void OnHeapOverflow() {
    // The first overflow frees the reserve so that building and writing the error line can
    // allocate. Should that fail too, the handler runs again with the flag set and falls through
    // to the bare line.
    if (!runtime.overflowing) {
        runtime.overflowing = true;
        delete[] runtime.reserve;
        runtime.reserve = nullptr;
        RunTimeError(HeapOverflow);
    }
    // The stop itself found no memory: its line alone, written without the heap.
    static const char line[] = "Runtime error 203: Heap overflow error\n";
    // write and _Exit need no heap and skip exit-time cleanup. The count written is discarded.
    ssize_t written = ::write(STDOUT_FILENO, line, sizeof line - 1);
    static_cast<void>(written);
    std::_Exit(HeapOverflow);
}

}  // namespace

std::string_view RunTimeErrorMeaning(int code) {
    switch (code) {
        case FileNotFound:
            return "File not found";
        case PathNotFound:
            return "Path not found";
        case FileAccessDenied:
            return "File access denied";
        case DiskReadError:
            return "Disk read error";
        case DiskWriteError:
            return "Disk write error";
        case FileNotOpen:
            return "File not open";
        case HeapOverflow:
            return "Heap overflow error";
        default:
            return "Unknown error";
    }
}

void RunTimeError(int code) {
    platform::console::BeginErrorLines();
    platform::console::WriteLine(
        Concat({"Runtime error ", IntToText(code), ": ", RunTimeErrorMeaning(code)}));
    platform::Exit(code);
}

uint8_t* AllocateBlock(size_t bytes) {
    uint8_t* block = new (std::nothrow) uint8_t[bytes];
    if (block == nullptr) {
        RunTimeError(HeapOverflow);
    }
    return block;
}

void StopOnHeapOverflow() {
    if (runtime.reserve == nullptr) {
        runtime.reserve = new uint8_t[ReserveBytes];
    }
    std::set_new_handler(OnHeapOverflow);
}

void FreeBlock(uint8_t*& block) {
    delete[] block;
    block = nullptr;
}

}  // namespace support
