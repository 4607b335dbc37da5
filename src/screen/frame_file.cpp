/*
 * Reads a frame file into a caller's store, handing each frame's size to a callback before its
 * pixels. It opens the file, skips the header, then reads each frame's width and height bytes and
 * its pixels until the file's size is reached, checking the frame count and the store's room
 * first. A failed open, or a file too large for the limits, ends the program through FatalError; a
 * failed or short read ends it through the run-time's disk read error.
 */
#include "screen/frame_file.h"

#include "platform/files.h"
#include "support/data_files.h"
#include "support/number_text.h"
#include "support/runtime.h"
#include "support/status.h"

namespace screen {
namespace {

// A short read counts as a failure, the same as a read error.
void ReadOrStop(platform::files::File* file, uint8_t* buffer, uint32_t count) {
    uint32_t got = 0;
    if (platform::files::Read(file, buffer, count, got) != platform::files::Ok || got != count) {
        support::RunTimeError(support::DiskReadError);
    }
}

[[noreturn]] void TooLarge(std::string_view name, const FrameFileKind& kind, int32_t limit,
                           std::string_view what) {
    support::FatalError(kind.source, support::Concat({kind.title, " ", name, " holds more than ",
                                                      support::IntToText(limit), " ", what}));
}

}  // namespace

int ReadFrameFile(std::string_view name, const FrameFileKind& kind, uint8_t* store,
                  void (*sized)(int frame, uint8_t width, uint8_t height)) {
    platform::files::File* file = nullptr;
    if (platform::files::Open(support::LocateDataFile(name), platform::files::Access::Read, file) !=
        platform::files::Ok) {
        support::FatalError(kind.source,
                            support::Concat({"Unable to access ", kind.title, " ", name}));
    }
    uint32_t size = 0;
    if (platform::files::Size(file, size) != platform::files::Ok) {
        support::RunTimeError(support::DiskReadError);
    }
    uint32_t position = FrameFileHeaderBytes;
    // A file no longer than the header is not seeked into; the loop is then skipped and 0 frames
    // are given.
    if (position < size && platform::files::Seek(file, position) != platform::files::Ok) {
        support::RunTimeError(support::DiskReadError);
    }
    int count = 0;
    int32_t storeOffset = 0;
    while (position < size) {
        // Tested before each frame is read, so a file with exactly maxFrames frames is accepted.
        if (count == kind.maxFrames) {
            TooLarge(name, kind, kind.maxFrames, kind.frames);
        }
        uint8_t dimensions[2];
        ReadOrStop(file, dimensions, 2);
        // For example, width 16 and height 20 give 320 pixel bytes.
        const int32_t pixels = dimensions[0] * dimensions[1];
        // Checked before any pixel is read, so the store is never written past storeBytes.
        if (storeOffset + pixels > kind.storeBytes) {
            TooLarge(name, kind, kind.storeBytes, "pixel bytes");
        }
        ++count;
        sized(count, dimensions[0], dimensions[1]);
        ReadOrStop(file, store + storeOffset, static_cast<uint32_t>(pixels));
        storeOffset += pixels;
        // The position moves by the frame's computed size. A last frame that claims more pixels
        // than the file holds ends in ReadOrStop's error.
        position += 2 + static_cast<uint32_t>(pixels);
    }
    platform::files::Close(file);
    return count;
}

}  // namespace screen
