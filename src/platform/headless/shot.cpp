/*
 * Writes the current display as an eight-bit palette PNG: the image header, then 256 colours taken
 * from the DAC, then each display row of display memory in turn. Any failure leaves a message in
 * error and returns false.
 */
#include <png.h>

#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/vga.h"

namespace platform::headless {

bool WriteShot(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on any error it meets while writing, so this one branch frees the
    // structures and closes the file for every failure.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        error = "cannot write " + path;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, vga::Width, vga::Height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    const uint8_t* dac = vga::Dac();
    for (int i = 0; i < 256; ++i) {
        // Stretches a DAC level of 0 to 63 over 0 to 255 by repeating its top bits below: 63 gives
        // 252 | 3 = 255, and 0 stays 0.
        auto widen = [](uint8_t v) { return static_cast<png_byte>((v << 2) | (v >> 4)); };
        palette[i] = png_color{widen(dac[i * 3]), widen(dac[i * 3 + 1]), widen(dac[i * 3 + 2])};
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    uint8_t* memory = vga::DisplayMemory();
    for (int y = 0; y < vga::Height; ++y) {
        png_write_row(png, memory + y * vga::Width);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes can still fail to reach the file at close, so the close decides the result.
    bool closed = std::fclose(file) == 0;
    if (!closed) {
        error = "cannot write " + path;
    }
    return closed;
}

}  // namespace platform::headless
