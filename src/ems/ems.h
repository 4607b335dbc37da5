// The game's use of the expanded-memory manager: one block of 64 pages under one handle, seen
// 64 KB at a time through the page frame. Every manager failure ends the program with a
// readable line.
#pragma once

#include <cstdint>
#include <string_view>

namespace ems {

constexpr uint16_t EmsPagesWanted = 64;  // 64 x 16 KB = 1,024 KB
constexpr uint16_t EmsWindowPages = 4;
constexpr uint16_t EmsCallFailed = 0xFFFF;  // the result of a failed query or allocation

struct EmsState {
    uint16_t status = 0;        // AH of the last failed call, or of the last map or deallocate
    uint16_t handle = 0;        // the handle of the 64 pages
    uint16_t frameSegment = 0;  // where physical pages 0 to 3 lie, back to back
};

EmsState& Ems();
void ResetEms();

bool EmsPresent();
void EmsAllocate();
// Makes logical pages first .. first + 3 visible at frame offsets 0000h, 4000h, 8000h, C000h.
void EmsMapWindow(uint16_t first);
void EmsRelease();
[[noreturn]] void EmsFail();
std::string_view EmsStatusMessage(uint16_t status);

// The manager's functions, one wrapper each. The query and the allocation give the result
// register, or EmsCallFailed with the status kept; mapping and deallocation keep the status of
// every call and say whether it was 0.
uint16_t EmsGetPageFrame();                                            // function 41h
uint16_t EmsAllocatePages(uint16_t count);                             // function 43h
bool EmsMapPage(uint8_t physical, uint16_t logical, uint16_t handle);  // function 44h
bool EmsDeallocatePages(uint16_t handle);                              // function 45h

uint16_t EmsStatus();
uint16_t EmsHandle();
uint16_t EmsFrameSegment();
// EmsFrameSegment:0000, the 64 KB window.
uint8_t* EmsFrame();

}  // namespace ems
