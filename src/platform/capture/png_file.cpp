/*
 * Writes an 8-bit palette PNG with libpng from a row-major pixel buffer and a table of 6-bit
 * levels, and can state the pixel shape in a pHYs chunk.
 */
#include "platform/capture/png_file.h"

#include <png.h>

#include <cstdio>

namespace platform::capture {

PngResult WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                          const uint8_t* levels, PixelShape shape) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return PngResult::CannotCreate;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a failure by jumping back to this setjmp, so any later error in the writing
    // also lands here, which frees both structures and closes the file.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return PngResult::CannotWrite;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        // Repeating the top two bits in the bottom spreads 0..63 over 0..255: 63 gives 252 | 3 =
        // 255, 32 gives 128 | 2 = 130, and 0 stays 0.
        auto widen = [](uint8_t v) { return static_cast<png_byte>((v << 2) | (v >> 4)); };
        palette[i] =
            png_color{widen(levels[i * 3]), widen(levels[i * 3 + 1]), widen(levels[i * 3 + 2])};
    }
    png_set_PLTE(png, info, palette, 256);
    if (shape != PixelShape::Unstated) {
        // Pixels a unit: 6 across and 5 down make a pixel 6/5 as tall as it is wide.
        const png_uint_32 down = shape == PixelShape::FourToThree ? 5 : 6;
        png_set_pHYs(png, info, 6, down, PNG_RESOLUTION_UNKNOWN);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Each row starts width bytes after the last, so the buffer must hold height rows with no
        // padding.
        png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(width));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A failed close, which can mean buffered data was lost, counts as a write failure.
    return std::fclose(file) == 0 ? PngResult::Written : PngResult::CannotWrite;
}

}  // namespace platform::capture
