/*
 * Emulates an expanded memory manager. Each handle owns a zero-filled store of whole pages, and
 * the page frame holds copies of the mapped logical pages. Game code works in the frame. MapPage
 * copies a frame page back to its store before copying the new page in, so a store is current only
 * for pages not mapped. Every function first consults the machine's injected faults and counts its
 * calls.
 */
#include "platform/emm.h"

#include <cstring>
#include <map>
#include <vector>

#include "platform/devices.h"
#include "platform/machine.h"

namespace platform::emm {
namespace {

// The page frame is memory of its own: mapping copies the physical page's contents back to the
// logical page it showed, then the new logical page in. Nothing maps one logical page into two
// physical pages at once, so the copies never disagree.
struct Mapping {
    bool mapped = false;
    // Meaningful only while mapped is true.
    uint16_t handle = 0;
    uint16_t logical = 0;
};

struct EmmState {
    std::map<uint16_t, std::vector<uint8_t>> handles;
    // Only grows until reset, so a freed handle number is not given out again.
    uint16_t nextHandle = 1;
    uint8_t frame[PhysicalPages * PageBytes]{};
    Mapping mappings[PhysicalPages];
    std::map<uint8_t, uint32_t> calls;  // function -> calls so far
};

EmmState emm;

// Counts pages from each store's size, which AllocatePages sets to a whole number of pages.
uint16_t PagesInUse() {
    uint32_t pages = 0;
    for (const auto& [handle, store] : emm.handles) {
        pages += static_cast<uint32_t>(store.size() / PageBytes);
    }
    return static_cast<uint16_t>(pages);
}

// The injected fault, when this call of the function is the one that fails.
bool Injected(uint8_t function, uint8_t& status) {
    const Faults& faults = MachineFaults();
    // Every call is counted, whether or not a fault is set for this function.
    uint32_t call = ++emm.calls[function];
    if (faults.emsFailFunction != function) {
        return false;
    }
    // An emsFailOnCall of 0 fails every call of the function; otherwise only that numbered call
    // fails, counting from 1.
    if (faults.emsFailOnCall != 0 && faults.emsFailOnCall != call) {
        return false;
    }
    status = faults.emsFailStatus;
    return true;
}

// Callers pass only handles that have a store.
uint8_t* LogicalPage(uint16_t handle, uint16_t logical) {
    return emm.handles[handle].data() + static_cast<size_t>(logical) * PageBytes;
}

void WriteBack(int physical) {
    Mapping& m = emm.mappings[physical];
    if (m.mapped) {
        std::memcpy(LogicalPage(m.handle, m.logical), emm.frame + physical * PageBytes, PageBytes);
    }
}

}  // namespace

std::array<char, 8> DriverName() {
    std::array<char, 8> name{};
    const std::string& device = MachineFaults().emsDeviceName;
    // Copies at most eight characters, and a shorter name is padded with zero bytes.
    for (size_t i = 0; i < name.size() && i < device.size(); ++i) {
        name[i] = device[i];
    }
    return name;
}

uint8_t GetPageFrame(uint16_t& segment) {
    uint8_t status = Ok;
    if (Injected(0x41, status)) {
        return status;
    }
    segment = FrameSegment;
    return Ok;
}

uint8_t AllocatePages(uint16_t count, uint16_t& handle) {
    uint8_t status = Ok;
    if (Injected(0x43, status)) {
        return status;
    }
    // The checks run in this order. A zero count is refused before any limit, and a request larger
    // than all pages reports the total rather than the free count.
    if (count == 0) {
        return ZeroPages;
    }
    if (count > TotalPages) {
        return NotEnoughPagesTotal;
    }
    if (count > TotalPages - PagesInUse()) {
        return NotEnoughPagesFree;
    }
    // At most 255 handles are open at once.
    if (emm.handles.size() >= 255) {
        return NoMoreHandles;
    }
    handle = emm.nextHandle++;
    emm.handles[handle].assign(static_cast<size_t>(count) * PageBytes, 0);
    return Ok;
}

uint8_t MapPage(uint8_t physical, uint16_t logical, uint16_t handle) {
    uint8_t status = Ok;
    if (Injected(0x44, status)) {
        return status;
    }
    auto found = emm.handles.find(handle);
    if (found == emm.handles.end()) {
        return InvalidHandle;
    }
    if (physical >= PhysicalPages) {
        return PhysicalPageOutOfRange;
    }
    if (static_cast<size_t>(logical) * PageBytes >= found->second.size()) {
        return LogicalPageOutOfRange;
    }
    Mapping& m = emm.mappings[physical];
    // Remapping the page already shown skips the copies, which would only move the same bytes out
    // and back.
    if (m.mapped && m.handle == handle && m.logical == logical) {
        return Ok;
    }
    WriteBack(physical);
    std::memcpy(emm.frame + physical * PageBytes, LogicalPage(handle, logical), PageBytes);
    m = Mapping{true, handle, logical};
    return Ok;
}

uint8_t DeallocatePages(uint16_t handle) {
    uint8_t status = Ok;
    if (Injected(0x45, status)) {
        return status;
    }
    if (emm.handles.erase(handle) == 0) {
        return InvalidHandle;
    }
    // Mappings of the freed handle are dropped without a write back. The frame keeps the old
    // bytes, and a later MapPage does not copy into the erased store.
    for (Mapping& m : emm.mappings) {
        if (m.mapped && m.handle == handle) {
            m.mapped = false;
        }
    }
    return Ok;
}

uint8_t* Frame() { return emm.frame; }

const uint8_t* PageContents(uint16_t handle, uint16_t logical) {
    // A mapped page's newest contents are in the frame, so the frame is searched before the store.
    for (int p = 0; p < PhysicalPages; ++p) {
        const Mapping& m = emm.mappings[p];
        if (m.mapped && m.handle == handle && m.logical == logical) {
            return emm.frame + p * PageBytes;
        }
    }
    auto found = emm.handles.find(handle);
    if (found == emm.handles.end() ||
        static_cast<size_t>(logical) * PageBytes >= found->second.size()) {
        // Null for an unknown handle, or for a page past the end of its store.
        return nullptr;
    }
    return LogicalPage(handle, logical);
}

int OpenHandles() { return static_cast<int>(emm.handles.size()); }

uint32_t CallCount(uint8_t function) {
    auto found = emm.calls.find(function);
    return found == emm.calls.end() ? 0 : found->second;
}

}  // namespace platform::emm

namespace platform::detail {
void ResetEmm() { emm::emm = emm::EmmState{}; }
}  // namespace platform::detail
