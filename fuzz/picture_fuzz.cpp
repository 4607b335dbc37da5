// The picture file: the input is the whole file. Its palette and header are read as the title
// screen reads them and each of its frames is decoded into the BackBuffer, where it must match
// a plain decoding of the input's bytes, as must the next frame's position. One input in
// DrawEvery, picked by its bytes (so that an input run again does the same), is also loaded as
// the title loads it, into every Backdrop and ScenePage: that load copies every layer again
// after each frame, hundreds of times the work of the decoding, which is where the input's
// bytes meet the code.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ems/ems.h"
#include "harness.h"
#include "platform/emm.h"
#include "platform/vga.h"
#include "screen/display.h"
#include "screen/pages.h"
#include "screen/picture.h"
#include "support/data_files.h"
#include "support/runtime.h"
#include "support/status.h"

namespace {

using screen::PageBytes;

constexpr uint32_t DrawEvery = 256;
constexpr uint8_t RunCode = 192;
constexpr size_t FrameCountByte = 34;

// The frames as the bytes give them, and where each ends.
struct Expected {
    std::array<std::array<uint8_t, PageBytes>, screen::MaxLayers> frames;
    std::array<uint32_t, screen::MaxLayers> next;
};

Expected expected;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "picture fuzz: %s\n", what);
        std::abort();
    }
}

// One frame of codes from the position, the whole input in memory: a byte from 192 up is a run
// of the byte after it, anything else one pixel; the page is full at 64,000 pixels, and what the
// data leaves is colour 0. Gives the next frame's position: one byte past the codes taken.
uint32_t DecodeFrame(const uint8_t* data, size_t size, uint32_t position, uint8_t* page) {
    size_t at = position;
    int32_t produced = 0;
    while (produced < PageBytes && at < size) {
        uint8_t code = data[at++];
        int32_t count = 1;
        if (code >= RunCode) {
            count = code - RunCode;
            if (at == size) {
                break;
            }
            code = data[at++];
        }
        int32_t fill = count < PageBytes - produced ? count : PageBytes - produced;
        std::memset(page + produced, code, static_cast<size_t>(fill));
        produced += count;
    }
    if (produced < PageBytes) {
        std::memset(page + produced, 0, static_cast<size_t>(PageBytes - produced));
    }
    return at > position ? static_cast<uint32_t>(at + 1) : position;
}

void DecodeExpected(const uint8_t* data, size_t size, int frames) {
    uint32_t position = screen::PictureDataStart;
    for (int k = 0; k < frames; ++k) {
        position = DecodeFrame(data, size, position, expected.frames[k].data());
        expected.next[k] = position;
    }
}

void CheckPalette(const uint8_t* data, size_t size) {
    const uint8_t* palette = data + size - screen::PaletteBytes;
    const uint8_t* dac = platform::vga::Dac();
    for (int i = 0; i < screen::PaletteBytes; ++i) {
        Require(dac[i] == palette[i] >> 2, "the palette is not the file's last 768 bytes");
    }
}

// The reading of the whole file, frame by frame into the BackBuffer.
void Decode(const std::string& path, const uint8_t* data, size_t size) {
    screen::LoadPicturePalette(path);
    CheckPalette(data, size);
    screen::ReadPictureHeader(path);
    int frames = screen::Pages().layerCount;
    Require(frames == data[FrameCountByte], "LayerCount is not the header's frame count");
    DecodeExpected(data, size, frames);
    uint32_t position = screen::PictureDataStart;
    for (int k = 0; k < frames; ++k) {
        screen::DecodePictureFrame(path, position, screen::BackBufferPage);
        Require(position == expected.next[k], "a frame ends where its codes do not");
        Require(std::memcmp(screen::Pages().backBuffer, expected.frames[k].data(), PageBytes) == 0,
                "a frame decodes to other pixels");
    }
}

// The layer's page as the program would see it mapped, logical page by logical page.
bool LayerHolds(int entry, const uint8_t* frame) {
    uint16_t first = screen::LayerTable(entry);
    for (uint32_t offset = 0; offset < PageBytes; offset += platform::emm::PageBytes) {
        const uint8_t* page = platform::emm::PageContents(
            ems::Ems().handle, static_cast<uint16_t>(first + offset / platform::emm::PageBytes));
        uint32_t count = PageBytes - offset;
        count = count < platform::emm::PageBytes ? count : platform::emm::PageBytes;
        if (page == nullptr || std::memcmp(page, frame + offset, count) != 0) {
            return false;
        }
    }
    return true;
}

// The title's load: every Backdrop and its ScenePage hold their frame, ScenePage 1 mapped.
void Draw(const std::string& path) {
    screen::LoadPicture(path, true);
    int frames = screen::Pages().layerCount;
    for (int k = 1; k <= frames; ++k) {
        Require(LayerHolds(frames + k, expected.frames[k - 1].data()),
                "a Backdrop does not hold its frame");
        Require(LayerHolds(k, expected.frames[k - 1].data()),
                "a ScenePage does not hold its frame");
    }
    Require(platform::emm::PageContents(ems::Ems().handle, screen::LayerTable(1)) ==
                platform::emm::Frame(),
            "ScenePage 1 is not the one mapped");
}

// FNV-1a: which inputs are drawn.
uint32_t Hash(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    return hash;
}

// How reading the file must end: the read error stop for a file shorter than its palette, an
// error line for a frame count outside 1 to 7, else a return.
int ExpectedEnd(const uint8_t* data, size_t size) {
    if (size < static_cast<size_t>(screen::PaletteBytes)) {
        return support::DiskReadError;
    }
    uint8_t frames = data[FrameCountByte];
    return frames < 1 || frames > screen::MaxLayers ? support::FatalExitCode : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareProcess();
    fuzz::PrepareScreen();
    std::string path = fuzz::WriteInput(support::TitlePictureName, data, size);
    int end = ExpectedEnd(data, size);
    Require(fuzz::Run([&] { Decode(path, data, size); }, {}) == end,
            "the file's reading ends otherwise than its size and frame count say");
    if (end == -1 && Hash(data, size) % DrawEvery == 0) {
        Require(fuzz::Run([&] { Draw(path); }, {}) == -1, "the title's load did not return");
    }
    fuzz::CloseLeftovers();
    return 0;
}
