/*
 * Writes a shot of the VGA display through the indexed PNG writer. It turns the writer's result
 * into true, or into false with a message that names the path.
 */
#include "platform/capture/capture.h"

#include "platform/capture/png_file.h"
#include "platform/vga.h"

namespace platform::capture {

bool WriteShot(const std::string& path, std::string& error, bool squarePixels) {
    const PixelShape shape = squarePixels ? PixelShape::Square : PixelShape::FourToThree;
    switch (
        WriteIndexedPng(path, vga::Width, vga::Height, vga::DisplayMemory(), vga::Dac(), shape)) {
        case PngResult::Written:
            return true;
        case PngResult::CannotCreate:
            error = "cannot create " + path;
            return false;
        case PngResult::CannotWrite:
            error = "cannot write " + path;
            return false;
    }
    // Reached only by a value outside the three results.
    return false;
}

}  // namespace platform::capture
