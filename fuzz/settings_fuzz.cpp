// The settings file: the input is its text. Whatever it holds, each problem names a line of it;
// adding the missing settings keeps every byte it had and leaves nothing missing; writing the
// window's size changes that setting only.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace {

using namespace platform::settings;

// Compares the eight plain setting fields one by one, so the checks below can show that adding the
// missing settings, or rewriting the window size, leaves every other parsed value as it was.
bool SamePlain(const Settings& a, const Settings& b) {
    return a.scaling == b.scaling && a.squarePixels == b.squarePixels &&
           a.fullscreen == b.fullscreen && a.windowWidth == b.windowWidth &&
           a.windowHeight == b.windowHeight && a.renderer == b.renderer && a.vsync == b.vsync &&
           a.pauseUnfocused == b.pauseUnfocused;
}

// False as soon as Parse reported a problem whose text is exactly "not a line of text"; only then
// is the window-size rewrite below skipped.
bool AllText(const Parsed& read) {
    for (const Problem& problem : read.problems) {
        if (problem.what == "not a line of text") {
            return false;
        }
    }
    return true;
}

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Parsed read = Parse(text);
    // Counts lines as one per newline, plus one for a last line without its newline: "a\nb" gives
    // 2, "a\n" gives 1 and empty text gives 0.
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    lines += text.empty() || text.back() == '\n' ? 0 : 1;
    for (const Problem& problem : read.problems) {
        Check(problem.line >= 1 && problem.line <= lines && !problem.what.empty());
    }

    std::string fuller = WithMissing(text, read.present);
    // Blank text with no settings present must turn into exactly DefaultText(); any other text
    // must survive unchanged as a prefix of the fuller one.
    bool blank = read.present.empty() && text.find_first_not_of(" \t\r\n") == std::string::npos;
    Check(blank ? fuller == DefaultText() : fuller.compare(0, text.size(), text) == 0);
    Parsed again = Parse(fuller);
    Check(again.present.size() == Keys().size());
    Check(SamePlain(again.settings, read.settings));

    if (AllText(read)) {
        Parsed sized = Parse(WithValue(text, "window", WindowSizeText(640, 480)));
        Check(sized.settings.windowWidth == 640 && sized.settings.windowHeight == 480);
        // The parsed size is put back so that SamePlain only checks that nothing else changed.
        sized.settings.windowWidth = read.settings.windowWidth;
        sized.settings.windowHeight = read.settings.windowHeight;
        Check(SamePlain(sized.settings, read.settings));
    }
    return 0;
}
