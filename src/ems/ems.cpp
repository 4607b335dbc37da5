/*
 * Wraps the platform's expanded-memory calls: Allocate checks for the driver, takes the game's
 * pages and finds the page frame, MapWindow brings four logical pages into view, and Release gives
 * them back. The handle, the frame segment and the last manager status live in one EmsState;
 * MapWindow and Release use the handle Allocate stored. Any failing call ends in Fail, which turns
 * the kept status into a message.
 */
#include "ems/ems.h"

#include <algorithm>

#include "platform/emm.h"
#include "support/number_text.h"
#include "support/status.h"

namespace ems {
namespace {

constexpr std::string_view Tag = "EMS";
constexpr std::string_view Signature = "EMMXXXX0";

EmsState state;

}  // namespace

EmsState& Ems() { return state; }

void ResetEms() { state = EmsState{}; }

// The four-iterator std::equal also needs equal lengths, so the name must be exactly the eight
// signature characters.
bool Present() {
    const auto name = platform::emm::DriverName();
    return std::equal(name.begin(), name.end(), Signature.begin(), Signature.end());
}

void Allocate() {
    if (!Present()) {
        support::FatalError(Tag, "This program requires EMS");
    }
    uint16_t handle = AllocatePages(PagesWanted);
    // AllocatePages has already kept the status, which Fail reports.
    if (handle == CallFailed) {
        Fail();
    }
    state.handle = handle;
    support::ShowStatus(Tag, support::Concat({"Allocated ", support::IntToText(1024), "K EMS"}));
    uint16_t segment = GetPageFrame();
    if (segment == CallFailed) {
        Fail();
    }
    state.frameSegment = segment;
}

void MapWindow(uint16_t first) {
    // Physical page k shows logical page first + k: a first of 8 maps logical pages 8 to 11.
    for (uint16_t k = 0; k < WindowPages; ++k) {
        if (!MapPage(static_cast<uint8_t>(k), static_cast<uint16_t>(first + k), state.handle)) {
            Fail();  // the pages after this one stay as they were
        }
    }
}

void Release() {
    if (!DeallocatePages(state.handle)) {
        Fail();
    }
    support::ShowStatus(Tag, "EMS released");
}

// Reports the status of the last call that stored one, so it must follow the failing wrapper call.
void Fail() { support::FatalError(Tag, StatusMessage(state.status)); }

std::string_view StatusMessage(uint16_t status) {
    namespace emm = platform::emm;
    switch (status) {
        case emm::DriverFault:
            return "EMM driver error";
        case emm::HardwareFault:
            return "EMS hardware error";
        case emm::InvalidHandle:
            return "Invalid EMM handle";
        case emm::UndefinedFunction:
            return "Invalid EMS function";
        case emm::NoMoreHandles:
            return "No more free EMS handles";
        case emm::SaveRestoreMappingFault:
            return "Save/Restore mapping error";
        case emm::NotEnoughPagesTotal:
        // Both shortage codes read as the same message.
        case emm::NotEnoughPagesFree:
            return "Out of EMS memory";
        case emm::ZeroPages:
            return "Cannot allocate zero pages";
        case emm::LogicalPageOutOfRange:
            return "Invalid logical page handle";
        case emm::PhysicalPageOutOfRange:
            return "Invalid physical page number";
        case emm::MapSaveAreaFull:
            return "Mapping memory range full";
        case emm::MapAlreadySaved:
            return "Repeated map save";
        case emm::NoMapSaved:
            return "Map restored before save";
        default:
            return "Unidentified error";
    }
}

uint16_t GetPageFrame() {
    uint16_t segment = 0;
    uint8_t status = platform::emm::GetPageFrame(segment);
    // The status is stored only on failure; a success leaves the previous one in place.
    if (status != platform::emm::Ok) {
        state.status = status;
        return CallFailed;
    }
    return segment;
}

uint16_t AllocatePages(uint16_t count) {
    uint16_t handle = 0;
    uint8_t status = platform::emm::AllocatePages(count, handle);
    if (status != platform::emm::Ok) {
        state.status = status;
        return CallFailed;
    }
    return handle;
}

bool MapPage(uint8_t physical, uint16_t logical, uint16_t handle) {
    // Mapping stores every result, so a success replaces an earlier failure status.
    state.status = platform::emm::MapPage(physical, logical, handle);
    return state.status == platform::emm::Ok;
}

bool DeallocatePages(uint16_t handle) {
    state.status = platform::emm::DeallocatePages(handle);
    return state.status == platform::emm::Ok;
}

uint8_t* Frame() { return platform::emm::Frame(); }

}  // namespace ems
