// Builds the picture file from indexed 320 x 200 PNGs (one a frame) and the palette source,
// and writes them back out.
//   picture_tool build OUT.epf PALETTE.txt FRAME.png...
//   picture_tool extract IN.epf PALETTE.txt FRAME.png...   (one PNG name a frame)
// The PNGs carry a copy of the palette for viewing; the palette source is what counts.
#include <cstdio>
#include <string>
#include <vector>

#include "lib/picture_file.h"
#include "lib/tool_io.h"

namespace {

// Prints the message after the tool's name and returns exit status 1.
int Fail(const std::string& message) {
    std::fprintf(stderr, "picture_tool: %s\n", message.c_str());
    return 1;
}

int Build(const std::string& out, const std::string& palettePath, int count, char** pngs) {
    std::string text, error;
    tools::Palette palette;
    // The palette source is read first; its levels, not the PNGs' own palettes, go into the
    // picture file.
    if (!tools::ReadFile(palettePath, text, error) ||
        !tools::ParsePalette(palettePath, text, palette, error)) {
        return Fail(error);
    }
    // Seven is the largest frame count DecodePictureFile accepts, and main ensures at least one
    // PNG name.
    if (count > 7) {
        return Fail("a picture holds at most 7 frames");
    }
    std::vector<tools::PictureFrame> frames;
    for (int i = 0; i < count; ++i) {
        int width = 0, height = 0;
        tools::PictureFrame pixels;
        // own receives the PNG's palette and is then discarded.
        tools::Palette own;
        if (!tools::ReadIndexedPng(pngs[i], width, height, pixels, own, error)) {
            return Fail(error);
        }
        // Any other size is refused, because every frame must fill exactly 64,000 pixels.
        if (width != tools::PictureWidth || height != tools::PictureHeight) {
            return Fail(std::string(pngs[i]) + ": is " + std::to_string(width) + " x " +
                        std::to_string(height) + "; a picture is 320 x 200");
        }
        frames.push_back(std::move(pixels));
    }
    return tools::WriteFile(out, tools::EncodePictureFile(frames, palette), error) ? 0
                                                                                   : Fail(error);
}

int Extract(const std::string& in, const std::string& palettePath, int count, char** pngs) {
    std::string bytes, error;
    std::vector<tools::PictureFrame> frames;
    tools::Palette palette;
    if (!tools::ReadFile(in, bytes, error) ||
        !tools::DecodePictureFile(in, bytes, frames, palette, error)) {
        return Fail(error);
    }
    // There must be exactly one PNG name for each frame in the file, taken in order.
    if (static_cast<int>(frames.size()) != count) {
        return Fail(in + ": holds " + std::to_string(frames.size()) +
                    " frames; give one PNG name "
                    "for each");
    }
    // The palette source is written before the PNGs, from the levels read out of the file. It has
    // no notes, since the file carries none.
    if (!tools::WriteFile(palettePath, tools::FormatPalette(palette), error)) {
        return Fail(error);
    }
    for (int i = 0; i < count; ++i) {
        if (!tools::WriteIndexedPng(pngs[i], tools::PictureWidth, tools::PictureHeight,
                                    frames[static_cast<size_t>(i)], palette, error)) {
            return Fail(error);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    // Needs the mode, the picture file, the palette file and at least one PNG name. Every name
    // from argv[4] on is a frame.
    if (mode == "build" && argc >= 5) {
        return Build(argv[2], argv[3], argc - 4, argv + 4);
    }
    if (mode == "extract" && argc >= 5) {
        return Extract(argv[2], argv[3], argc - 4, argv + 4);
    }
    return Fail(
        "usage: picture_tool build OUT.epf PALETTE.txt FRAME.png... | picture_tool "
        "extract IN.epf PALETTE.txt FRAME.png...");
}
