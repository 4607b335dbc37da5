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

EmsState& Ems() {
    return state;
}

void ResetEms() {
    state = EmsState{};
}

bool EmsPresent() {
    const auto name = platform::emm::DriverName();
    return std::equal(name.begin(), name.end(), Signature.begin(), Signature.end());
}

void EmsAllocate() {
    if (!EmsPresent()) {
        support::FatalError(Tag, "This program requires EMS");
    }
    uint16_t handle = EmsAllocatePages(EmsPagesWanted);
    if (handle == EmsCallFailed) {
        EmsFail();
    }
    state.handle = handle;
    support::ShowStatus(Tag, support::Concat({"Allocated ", support::IntToText(1024), "K EMS"}));
    uint16_t segment = EmsGetPageFrame();
    if (segment == EmsCallFailed) {
        EmsFail();
    }
    state.frameSegment = segment;
}

void EmsMapWindow(uint16_t first) {
    for (uint16_t k = 0; k < EmsWindowPages; ++k) {
        if (!EmsMapPage(static_cast<uint8_t>(k), static_cast<uint16_t>(first + k), state.handle)) {
            EmsFail();  // the pages after this one stay as they were
        }
    }
}

void EmsRelease() {
    if (!EmsDeallocatePages(state.handle)) {
        EmsFail();
    }
    support::ShowStatus(Tag, "EMS released");
}

void EmsFail() {
    support::FatalError(Tag, EmsStatusMessage(state.status));
}

std::string_view EmsStatusMessage(uint16_t status) {
    switch (status) {
        case 0x80:
            return "EMM driver error";
        case 0x81:
            return "EMS hardware error";
        case 0x83:
            return "Invalid EMM handle";
        case 0x84:
            return "Invalid EMS function";
        case 0x85:
            return "No more free EMS handles";
        case 0x86:
            return "Save/Restore mapping error";
        case 0x87:
        case 0x88:
            return "Out of EMS memory";
        case 0x89:
            return "Cannot allocate zero pages";
        case 0x8A:
            return "Invalid logical page handle";
        case 0x8B:
            return "Invalid physical page number";
        case 0x8C:
            return "Mapping memory range full";
        case 0x8D:
            return "Repeated map save";
        case 0x8E:
            return "Map restored before save";
        default:
            return "Unidentified error";
    }
}

uint16_t EmsGetPageFrame() {
    uint16_t segment = 0;
    uint8_t status = platform::emm::GetPageFrame(segment);
    if (status != platform::emm::Ok) {
        state.status = status;
        return EmsCallFailed;
    }
    return segment;
}

uint16_t EmsAllocatePages(uint16_t count) {
    uint16_t handle = 0;
    uint8_t status = platform::emm::AllocatePages(count, handle);
    if (status != platform::emm::Ok) {
        state.status = status;
        return EmsCallFailed;
    }
    return handle;
}

bool EmsMapPage(uint8_t physical, uint16_t logical, uint16_t handle) {
    state.status = platform::emm::MapPage(physical, logical, handle);
    return state.status == platform::emm::Ok;
}

bool EmsDeallocatePages(uint16_t handle) {
    state.status = platform::emm::DeallocatePages(handle);
    return state.status == platform::emm::Ok;
}

uint16_t EmsStatus() {
    return state.status;
}
uint16_t EmsHandle() {
    return state.handle;
}
uint16_t EmsFrameSegment() {
    return state.frameSegment;
}
uint8_t* EmsFrame() {
    return platform::emm::Frame();
}

}  // namespace ems
