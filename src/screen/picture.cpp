#include "screen/picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/files.h"
#include "platform/vga.h"
#include "screen/display.h"
#include "screen/pages.h"
#include "support/data_files.h"
#include "support/runtime.h"
#include "support/status.h"

namespace screen {
namespace {

constexpr std::string_view Unable = "Unable to access Picture File ";
constexpr size_t FrameCountByte = 34;
constexpr uint8_t RunCode = 192;

using platform::files::File;

int OpenPicture(std::string_view name, File*& file) {
    return platform::files::Open(support::LocateDataFile(name), platform::files::Access::Read,
                                 file);
}

void ReadOrStop(File* file, uint8_t* buffer, uint32_t count) {
    uint32_t got = 0;
    if (platform::files::Read(file, buffer, count, got) != platform::files::Ok || got != count) {
        support::RunTimeError(support::DiskReadError);
    }
}

// The frame's bytes, taken one at a time from blocks of 5,120 read through a buffer.
struct BlockReader {
    File* file = nullptr;
    uint32_t blockStart = 0;  // the file offset of the block's first byte
    std::array<uint8_t, PictureBlockBytes> buffer{};
    uint32_t length = 0;  // bytes actually read into the block
    uint32_t index = 0;   // bytes of the block taken so far
    bool taken = false;
};

void ReadBlock(BlockReader& reader) {
    if (platform::files::Read(reader.file, reader.buffer.data(), PictureBlockBytes,
                              reader.length) != platform::files::Ok) {
        support::RunTimeError(support::DiskReadError);
    }
    reader.index = 0;
}

// False at the end of the data.
bool NextByte(BlockReader& reader, uint8_t& byte) {
    if (reader.index == PictureBlockBytes) {
        reader.blockStart += PictureBlockBytes;
        ReadBlock(reader);
    }
    if (reader.index >= reader.length) {
        return false;
    }
    byte = reader.buffer[reader.index++];
    reader.taken = true;
    return true;
}

// Runs into the page until 64,000 pixels have been produced, each run in one fill cut at the
// end of the page. Gives the pixels produced, fewer than 64,000 when the data ran out first.
int32_t DecodeRuns(BlockReader& reader, uint8_t* page) {
    int32_t output = 0;
    while (output < PageBytes) {
        uint8_t code = 0;
        if (!NextByte(reader, code)) {
            break;
        }
        int32_t count = 1;
        uint8_t value = code;
        if (code >= RunCode) {
            count = code - RunCode;
            if (!NextByte(reader, value)) {
                break;
            }
        }
        std::memset(page + output, value, static_cast<size_t>(std::min(count, PageBytes - output)));
        output += count;
    }
    return output;
}

}  // namespace

void LoadPicture(std::string_view name, bool withPalette) {
    if (withPalette) {
        LoadPicturePalette(name);
    }
    uint32_t position = PictureDataStart;
    ReadPictureHeader(name);
    for (int i = 1; i <= Pages().layerCount; ++i) {
        MapLayer(Pages().layerCount + i);
        DecodePictureFrame(name, position, MappedLayerPage);
        ResetSceneRect(0, 0, PageWidth, PageHeight);
    }
}

void LoadPicturePalette(std::string_view name) {
    File* file = nullptr;
    if (OpenPicture(name, file) != platform::files::Ok) {
        support::FatalError("DISPLAY", support::Concat({Unable, name}));
    }
    uint32_t size = 0;
    if (platform::files::Size(file, size) != platform::files::Ok || size < PaletteBytes ||
        platform::files::Seek(file, size - PaletteBytes) != platform::files::Ok) {
        support::RunTimeError(support::DiskReadError);
    }
    std::array<uint8_t, PaletteBytes> palette{};
    ReadOrStop(file, palette.data(), PaletteBytes);
    for (uint8_t& value : palette) {
        value = static_cast<uint8_t>(value >> 2);
    }
    SetFullPalette(palette.data());
    platform::files::Close(file);
}

// The opening is not tested here by name: a failure is the run-time's error stop.
void ReadPictureHeader(std::string_view name) {
    File* file = nullptr;
    int result = OpenPicture(name, file);
    if (result != platform::files::Ok) {
        support::RunTimeError(result);
    }
    std::array<uint8_t, PictureHeaderBytes> header{};
    ReadOrStop(file, header.data(), PictureHeaderBytes);
    platform::files::Close(file);
    const uint8_t frames = header[FrameCountByte];
    if (frames < 1 || frames > MaxLayers) {
        support::FatalError("GFX",
                            support::Concat({"Picture File ", name, " must hold 1 to 7 frames"}));
    }
    SetLayerCount(frames);
}

void DecodePictureFrame(std::string_view name, uint32_t& position, uint8_t destination) {
    if (PageAt(destination) == nullptr) {
        return;
    }
    File* file = nullptr;
    if (OpenPicture(name, file) != platform::files::Ok) {
        support::FatalError("GFX", support::Concat({Unable, name}));
    }
    if (platform::files::Seek(file, position) != platform::files::Ok) {
        support::RunTimeError(support::DiskReadError);
    }
    uint8_t* page = PageAt(destination);
    BlockReader reader;
    reader.file = file;
    reader.blockStart = position;
    ReadBlock(reader);
    int32_t output = DecodeRuns(reader, page);
    if (output < PageBytes) {
        // The data ended inside the frame: what is left of the page is colour 0.
        std::memset(page + output, 0, static_cast<size_t>(PageBytes - output));
    }
    if (reader.taken) {
        // One byte after the last code byte, counted from the bytes actually read.
        position = reader.blockStart + reader.index + 1;
    }
    platform::files::Close(file);
    if (destination == DisplayPage) {
        platform::vga::DisplayWritten();
    }
}

}  // namespace screen
