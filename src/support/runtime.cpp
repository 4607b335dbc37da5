#include "support/runtime.h"

#include <new>

#include "platform/console.h"
#include "platform/machine.h"
#include "support/number_text.h"

namespace support {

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

void FreeBlock(uint8_t*& block) {
    delete[] block;
    block = nullptr;
}

}  // namespace support
