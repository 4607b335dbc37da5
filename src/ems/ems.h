// The game's use of the expanded-memory manager: one block of 64 pages under one handle, seen
// 64 KB at a time through the page frame. Every manager failure ends the program with a
// readable line.
#pragma once

#include <cstdint>
#include <string_view>

namespace ems {

constexpr uint16_t PagesWanted = 64;  // 64 x 16 KB = 1,024 KB
constexpr uint16_t WindowPages = 4;
constexpr uint16_t CallFailed = 0xFFFF;  // the result of a failed query or allocation

struct EmsState {
    uint16_t status = 0;        // AH of the last failed call, or of the last map or deallocate
    uint16_t handle = 0;        // the handle of the 64 pages
    uint16_t frameSegment = 0;  // where physical pages 0 to 3 lie, back to back
};

EmsState& Ems();
void ResetEms();

bool Present();
void Allocate();
// Makes logical pages first .. first + 3 visible at frame offsets 0000h, 4000h, 8000h, C000h.
void MapWindow(uint16_t first);
void Release();
[[noreturn]] void Fail();
std::string_view StatusMessage(uint16_t status);

// The manager's functions, one wrapper each. The query and the allocation give the result
// register, or CallFailed with the status kept; mapping and deallocation keep the status of
// every call and say whether it was 0.
uint16_t GetPageFrame();                                            // function 41h
uint16_t AllocatePages(uint16_t count);                             // function 43h
bool MapPage(uint8_t physical, uint16_t logical, uint16_t handle);  // function 44h
bool DeallocatePages(uint16_t handle);                              // function 45h

// frameSegment:0000, the 64 KB window.
uint8_t* Frame();

}  // namespace ems
