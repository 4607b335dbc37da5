// The frame file, the form of both the sprite file and the font file: a 27-byte header, then
// frames back to back until the end of the file, each a width byte, a height byte and its
// width x height pixels column by column.
#pragma once

#include <cstdint>
#include <string_view>

namespace screen {

constexpr uint32_t FrameFileHeaderBytes = 27;

// What one kind of frame file may hold, and how its fatal errors name it.
struct FrameFileKind {
    std::string_view source;  // the fatal error's source: "GFX", "FONT"
    std::string_view title;   // "Sprite File", "Font File"
    std::string_view frames;  // what its frames are called: "frames", "glyphs"
    int maxFrames;            // frames the table has room for
    int32_t storeBytes;       // the store's size
};

// Reads the pixels of every frame into the store, back to back, and hands each frame's number
// (from 1) and size to `sized` before its pixels are read. Gives the number of frames. Ends the
// program when the file cannot be opened or does not fit, and through the run-time's read error
// when it ends inside a frame.
int ReadFrameFile(std::string_view name, const FrameFileKind& kind, uint8_t* store,
                  void (*sized)(int frame, uint8_t width, uint8_t height));

}  // namespace screen
