// The run-time's error stop: input and output failures that no module tests itself, and heap
// requests that cannot be met, end the program with the error's number as the exit code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace support {

constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int FileAccessDenied = 5;
constexpr int DiskReadError = 100;
constexpr int DiskWriteError = 101;
constexpr int FileNotOpen = 103;
constexpr int HeapOverflow = 203;

std::string_view RunTimeErrorMeaning(int code);

// Writes "Runtime error N: meaning" and ends the program with exit code N.
[[noreturn]] void RunTimeError(int code);

// A block from the heap; the run-time's heap overflow stop when it cannot be had.
uint8_t* AllocateBlock(size_t bytes);
void FreeBlock(uint8_t*& block);

// From now on any heap request that cannot be met (a string, a container growing) is the heap
// overflow stop as well, never an abort. A block is put by for the stop's own work; should even
// that not do, the stop's line is written straight out and the program ends with its code.
void StopOnHeapOverflow();

}  // namespace support
