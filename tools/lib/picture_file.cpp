/*
 * Reads and writes the full-screen picture file and indexed PNG files. EncodePictureFile writes
 * the header, then each frame's run codes from EncodeRuns followed by a spare byte, then the
 * palette from PaletteBytes. DecodePictureFile takes the palette from the last 768 bytes first and
 * then decodes frames from byte 50, stopping at that boundary. The two PNG functions move pixels
 * and 6-bit palette levels between this form and libpng.
 */
#include "lib/picture_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/capture/png_file.h"

namespace tools {

namespace {

const char Signature[] = "Rombix 3 picture";

// Splits a run into pieces of at most 63, the largest count a code byte of 192 + run can hold
// without passing 255. A single pixel is written bare only when its value is below 192, because a
// bare byte of 192 or more would be read as a run code. For example, 100 pixels of 7 give 255 7
// 229 7, and one pixel of 200 gives 193 200.
void AppendRun(std::string& codes, uint8_t value, int count) {
    while (count > 0) {
        int run = count > 63 ? 63 : count;
        if (run == 1 && value < 192) {
            codes += static_cast<char>(value);
        } else {
            codes += static_cast<char>(192 + run);
            codes += static_cast<char>(value);
        }
        count -= run;
    }
}

// Decodes one frame from bytes[at]; at ends one past the spare byte after the frame.
bool DecodeFrame(const std::string& bytes, size_t end, size_t& at, PictureFrame& frame) {
    frame.assign(PicturePixels, 0);
    int output = 0;
    while (output < PicturePixels) {
        // end is where the palette starts, so reaching it means the codes for this frame run out
        // before the frame is full.
        if (at >= end) {
            return false;
        }
        uint8_t code = static_cast<uint8_t>(bytes[at++]);
        int count = 1;
        uint8_t value = code;
        // A code of exactly 192 has a count of zero: it uses up its value byte and writes nothing.
        if (code >= 192) {
            if (at >= end) {
                return false;
            }
            count = code - 192;
            value = static_cast<uint8_t>(bytes[at++]);
        }
        // A run that goes past the last pixel is cut at the frame's end. output still moves by the
        // whole count, which ends the loop.
        for (int i = 0; i < count && output + i < PicturePixels; ++i) {
            frame[static_cast<size_t>(output + i)] = value;
        }
        output += count;
    }
    // Steps over the spare byte that EncodePictureFile writes after each frame.
    ++at;
    return true;
}

}  // namespace

std::string EncodeRuns(const PictureFrame& frame) {
    std::string codes;
    size_t i = 0;
    // Groups equal neighbours into one run without regard to rows, so a run may carry on from the
    // end of one row into the next.
    while (i < frame.size()) {
        size_t j = i;
        while (j < frame.size() && frame[j] == frame[i]) {
            ++j;
        }
        AppendRun(codes, frame[i], static_cast<int>(j - i));
        i = j;
    }
    return codes;
}

std::string EncodePictureFile(const std::vector<PictureFrame>& frames, const Palette& palette) {
    std::string bytes(PictureDataStart, '\0');
    std::memcpy(bytes.data(), Signature, sizeof Signature - 1);
    // Width and height are stored less one. The width takes two little-endian bytes, so 319 gives
    // 0x3F then 0x01, and the height 199 takes one byte. Header bytes other than the signature and
    // these stay zero.
    bytes[30] = static_cast<char>((PictureWidth - 1) & 0xFF);
    bytes[31] = static_cast<char>((PictureWidth - 1) >> 8);
    bytes[32] = static_cast<char>(PictureHeight - 1);
    bytes[34] = static_cast<char>(frames.size());
    for (const PictureFrame& frame : frames) {
        bytes += EncodeRuns(frame);
        bytes += '\0';  // the spare byte the reader steps over
    }
    return bytes + PaletteBytes(palette);
}

bool DecodePictureFile(const std::string& path, const std::string& bytes,
                       std::vector<PictureFrame>& frames, Palette& palette, std::string& error) {
    // The input must hold at least the 50-byte header and the 768 palette bytes.
    if (bytes.size() < PictureDataStart + 768) {
        error = path + ": too short for a header and a palette";
        return false;
    }
    // The palette is read first so the frame decoder knows where the frame data has to stop.
    size_t end = bytes.size() - 768;
    palette = PaletteFromBytes(bytes.substr(end));
    int count = static_cast<uint8_t>(bytes[34]);
    // Byte 34 is the only header byte that is checked, and a frame count outside 1 to 7 is
    // refused.
    if (count < 1 || count > 7) {
        error = path + ": the frame count " + std::to_string(count) + " is not 1 to 7";
        return false;
    }
    frames.assign(static_cast<size_t>(count), PictureFrame());
    size_t at = PictureDataStart;
    for (int f = 0; f < count; ++f) {
        if (!DecodeFrame(bytes, end, at, frames[static_cast<size_t>(f)])) {
            error = path + ": frame " + std::to_string(f + 1) + " runs into the palette";
            return false;
        }
    }
    return true;
}

bool WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& pixels, const Palette& palette,
                     std::string& error) {
    using platform::capture::PngResult;
    // Turns each PngResult into a message. The return after the switch covers any value the cases
    // do not name.
    switch (platform::capture::WriteIndexedPng(path, width, height, pixels.data(),
                                               palette.levels.data())) {
        case PngResult::Written:
            return true;
        case PngResult::CannotCreate:
            error = path + ": cannot open for writing";
            return false;
        case PngResult::CannotWrite:
            error = path + ": cannot write";
            return false;
    }
    return false;
}

bool ReadIndexedPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels,
                    Palette& palette, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": cannot open for reading";
        return false;
    }
    png_byte signature[8] = {};
    // The eight signature bytes are checked before libpng is set up, so a non-PNG file gets its
    // own message. png_set_sig_bytes then tells libpng these bytes have already been read.
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fclose(file);
        error = path + ": not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns nonzero when a later libpng call fails and jumps back here. This one branch
    // therefore frees the structs and closes the file for any read error.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        error = path + ": damaged PNG file";
        return false;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        error = path + ": not an indexed (palette) PNG; save it with the game's palette";
        return false;
    }
    // Expands 1-, 2- and 4-bit pixels to one byte each. Every interlace pass is read in full
    // below, so each row in pixels ends up complete.
    png_set_packing(png);
    int passes = png_set_interlace_handling(png);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // Resetting first leaves entries beyond the PNG's own palette at zero. Each 8-bit colour is
    // shifted right by 2 to give a 6-bit level.
    palette = Palette{};
    for (int i = 0; i < count && i < 256; ++i) {
        palette.levels[i * 3] = static_cast<uint8_t>(colours[i].red >> 2);
        palette.levels[i * 3 + 1] = static_cast<uint8_t>(colours[i].green >> 2);
        palette.levels[i * 3 + 2] = static_cast<uint8_t>(colours[i].blue >> 2);
    }
    // Must come after the transforms above, so that libpng applies them to the rows it returns.
    png_read_update_info(png, info);
    pixels.assign(static_cast<size_t>(width * height), 0);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            png_read_row(png, pixels.data() + static_cast<size_t>(y * width), nullptr);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

}  // namespace tools
