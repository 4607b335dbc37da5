// The font file: the input is the whole file. Its glyphs are loaded, then every character the
// font has is measured and drawn as text, outlined, across the page's edges and in large
// letters.
#include <string>

#include "harness.h"
#include "support/data_files.h"
#include "support/runtime.h"
#include "support/status.h"
#include "text/font.h"

namespace {

const std::string Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?!*-+=/()%@;><\\:' \x9C abc~";

// Each input starts from the empty table that start-up leaves; the game loads the font once.
void LoadAndDraw(const std::string& path) {
    text::Font().glyphTable.fill(text::GlyphSize{});
    text::LoadFont(path);
    text::Font().textOutlineColour = text::NoColour;
    text::DrawText(text::CentredTextX(Characters), 90, 0, 15, Characters);
    text::Font().textOutlineColour = 4;
    text::DrawText(-20, -3, text::NoColour, 15, Characters);
    text::DrawText(300, 195, 7, 15, Characters);
    for (char c : std::string("A0%\x9C")) {
        auto character = static_cast<uint8_t>(c);
        text::DrawLargeGlyph(10, 10, 40, 60, 15, character);
        text::DrawLargeGlyph(300, 180, 1000, 1000, 15, character);
        text::DrawLargeGlyph(-5, -5, 0, 3, 15, character);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareProcess();
    fuzz::PrepareScreen();
    std::string path = fuzz::WriteInput(support::FontFileName, data, size);
    // Too many glyphs or pixels: an error line; a glyph cut short: the read error stop.
    fuzz::Run([&] { LoadAndDraw(path); }, {support::FatalExitCode, support::DiskReadError});
    fuzz::CloseLeftovers();
    return 0;
}
