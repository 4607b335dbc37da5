// An expanded-memory manager after the LIM standard: 16 KB logical pages under handles, seen
// through a 64 KB page frame of four physical pages. Every call returns the manager's status
// (0 for success).
#pragma once

#include <array>
#include <cstdint>

namespace platform::emm {

constexpr uint32_t PageBytes = 16384;
constexpr int PhysicalPages = 4;
constexpr uint16_t FrameSegment = 0xE000;
constexpr uint16_t TotalPages = 256;

// Status codes of the manager. This one returns Ok and 83h to 8Bh; the others are the
// standard's, which a program may meet on another manager.
constexpr uint8_t Ok = 0x00;
constexpr uint8_t DriverFault = 0x80;
constexpr uint8_t HardwareFault = 0x81;
constexpr uint8_t InvalidHandle = 0x83;
constexpr uint8_t UndefinedFunction = 0x84;
constexpr uint8_t NoMoreHandles = 0x85;
constexpr uint8_t SaveRestoreMappingFault = 0x86;
constexpr uint8_t NotEnoughPagesTotal = 0x87;
constexpr uint8_t NotEnoughPagesFree = 0x88;
constexpr uint8_t ZeroPages = 0x89;
constexpr uint8_t LogicalPageOutOfRange = 0x8A;
constexpr uint8_t PhysicalPageOutOfRange = 0x8B;
constexpr uint8_t MapSaveAreaFull = 0x8C;
constexpr uint8_t MapAlreadySaved = 0x8D;
constexpr uint8_t NoMapSaved = 0x8E;

// The eight bytes at offset 0Ah of the segment that interrupt 67h's vector points into.
std::array<char, 8> DriverName();

uint8_t GetPageFrame(uint16_t& segment);                               // function 41h
uint8_t AllocatePages(uint16_t count, uint16_t& handle);               // function 43h
uint8_t MapPage(uint8_t physical, uint16_t logical, uint16_t handle);  // function 44h
uint8_t DeallocatePages(uint16_t handle);                              // function 45h

// The page frame: physical pages 0 to 3 back to back, 65,536 bytes.
uint8_t* Frame();

// For tests and tools: a logical page's contents as the program would see them mapped.
const uint8_t* PageContents(uint16_t handle, uint16_t logical);
int OpenHandles();
// How many times the function (41h, 43h, 44h or 45h) has been called since the machine's reset.
uint32_t CallCount(uint8_t function);

}  // namespace platform::emm
