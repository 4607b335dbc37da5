// Builds a sprite or font file from its pixel-map source, and writes a file's source back out.
//   pixmap_tool build SOURCE.txt OUT
//   pixmap_tool extract IN OUT.txt [LIKE.txt]   (LIKE gives the colour characters and labels)
#include <cstdio>
#include <string>

#include "lib/pixmap_source.h"
#include "lib/tool_io.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "pixmap_tool: %s\n", message.c_str());
    return 1;
}

// Reads and parses one source file; a failure at either step leaves its message in error.
bool Load(const std::string& path, tools::PixmapSource& source, std::string& error) {
    std::string text;
    return tools::ReadFile(path, text, error) &&
           tools::ParsePixmapSource(path, text, source, error);
}

int Build(const std::string& in, const std::string& out) {
    tools::PixmapSource source;
    std::string error;
    if (!Load(in, source, error)) {
        return Fail(error);
    }
    // A source with no frame lines would give a file holding only the header, so it is refused.
    if (source.frames.empty()) {
        return Fail(in + ": holds no frame");
    }
    return tools::WriteFile(out, tools::EncodePixmapFile(source), error) ? 0 : Fail(error);
}

int Extract(const std::string& in, const std::string& out, const std::string& like) {
    std::string bytes, error, text;
    tools::PixmapSource source, model;
    if (!tools::ReadFile(in, bytes, error) || !tools::DecodePixmapFile(in, bytes, source, error) ||
        (!like.empty() && !Load(like, model, error))) {
        return Fail(error);
    }
    // Without LIKE, model stays empty, so every colour gets a free character and no frame gets a
    // label. With LIKE, its legend is used as given and labels are copied by frame position,
    // ignoring any extra frames on either side.
    source.legend = model.legend;
    for (size_t f = 0; f < source.frames.size() && f < model.frames.size(); ++f) {
        source.frames[f].label = model.frames[f].label;
    }
    if (!tools::FormatPixmapSource(source, text, error)) {
        // Errors from FormatPixmapSource do not name a file, so the input path is put in front.
        return Fail(in + ": " + error);
    }
    return tools::WriteFile(out, text, error) ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "build" && argc == 4) {
        return Build(argv[2], argv[3]);
    }
    // The LIKE path is optional, and an empty string means none was given.
    if (mode == "extract" && (argc == 4 || argc == 5)) {
        return Extract(argv[2], argv[3], argc == 5 ? argv[4] : "");
    }
    return Fail(
        "usage: pixmap_tool build SOURCE.txt OUT | pixmap_tool extract IN OUT.txt "
        "[LIKE.txt]");
}
