/*
 * Draws the play screen's texts. DrawStatusFields formats the three counters with StatusFieldText,
 * which pads them through ZeroFill. ShowMessage restores the message rows from the mapped layer
 * page, draws the text and copies those rows to the display page. ShowBanner and DrawLevelTitle
 * split the width into equal boxes, one large glyph per character. The module state holds the last
 * message drawn, so repeated messages are skipped, and the level title; ResetStatusLine clears
 * both.
 */
#include "game/status_line.h"

#include "game/play_variables.h"
#include "screen/pages.h"
#include "support/number_text.h"
#include "text/font.h"

namespace game {
namespace {

constexpr int16_t NoPaper = 255;
constexpr int16_t DiamondsFieldX = 15;
constexpr int16_t TimeFieldX = 145;
constexpr int16_t ScoreFieldX = 261;

// Byte offset of the message row in a page, given PageWidth bytes per row; CopySpan copies from
// here in both directions.
constexpr uint16_t MessageOffset = MessageRow * screen::PageWidth;  // rows 185 to 197
constexpr uint16_t MessageBytes = 13 * screen::PageWidth;
constexpr uint16_t TitleBytes = 25 * screen::PageWidth;  // rows 0 to 24

constexpr int16_t BannerTop = 33;
constexpr int16_t BannerHeight = 50;
constexpr int16_t TitleTop = 5;
constexpr int16_t TitleHeight = 15;

// The module's only state. ShowMessage reads and writes LastMessage and DrawLevelTitle reads
// LevelTitle; ResetStatusLine replaces the whole of it.
StatusLineState statusLine;

// Boxes of equal width across the screen, the first one box-width in from the left edge.
int16_t BoxWidth(std::string_view text) {
    // Integer division by the text's length, so callers must pass a non-empty text. Glyph i
    // (1-based) is drawn at w * i; with a 320-wide page and 8 characters, w is 40 and the glyphs
    // start at 40, 80, … 320.
    return static_cast<int16_t>(screen::PageWidth / static_cast<int>(text.size()));
}

}  // namespace

support::Text ZeroFill(int count, char character) {
    if (count < 0) {
        return {};
    }
    // A count of 2 gives "000", 0 gives "0", and -1 gives nothing.
    return support::Text(static_cast<size_t>(count) + 1, character);
}

support::Text StatusFieldText(std::string_view label, int32_t number) {
    support::Text digits = support::IntToText(number);
    // Traced: number 7 gives digits "7" and a count of 2, so the result is "d-0007"; 123 gives a
    // count of 0 and "0123"; 1234 gives -1, no zeros and "1234".
    return support::Concat({label, ZeroFill(3 - static_cast<int>(digits.size()), '0'), digits});
}

void DrawStatusFields() {
    // The first field shows the diamonds still needed: DiamondsNeeded minus DiamondsTaken.
    text::DrawText(DiamondsFieldX, StatusRow, NoPaper, StatusInk,
                   StatusFieldText("d-", Play().DiamondsNeeded - Play().DiamondsTaken));
    text::DrawText(TimeFieldX, StatusRow, NoPaper, StatusInk,
                   StatusFieldText("t-", Play().TimeLeft));
    text::DrawText(ScoreFieldX, StatusRow, NoPaper, StatusInk, StatusFieldText("s-", Play().Score));
}

void ShowMessage(std::string_view message) {
    // The same text asked for twice costs nothing. Because LastMessage is only updated below, a
    // message that was never drawn is never skipped.
    if (message == statusLine.LastMessage) {
        return;
    }
    const int16_t height = static_cast<int16_t>(text::LineHeight() + 1);
    screen::ResetSceneRect(0, MessageRow, screen::PageWidth, height);
    // The message rows are copied from the mapped layer page over the BackBuffer first, so the old
    // message is erased before the new one is drawn on top.
    screen::CopySpan(screen::MappedLayerPage, screen::BackBufferPage, MessageOffset, MessageBytes);
    text::DrawText(text::CentredTextX(message), MessageRow, NoPaper, MessageInk, message);
    // Copying the rows straight into the DisplayPage shows the message at once, without waiting
    // for the next full present.
    screen::CopySpan(screen::BackBufferPage, screen::DisplayPage, MessageOffset, MessageBytes);
    screen::CommitRect(0, MessageRow, screen::PageWidth, height);
    statusLine.LastMessage = support::Text(message);
}

void ShowBanner(std::string_view banner) {
    if (banner.empty()) {
        return;
    }
    const int16_t w = BoxWidth(banner);
    for (size_t i = 1; i <= banner.size(); ++i) {
        const auto x = static_cast<int16_t>(w * static_cast<int>(i));
        const auto c = static_cast<uint8_t>(banner[i - 1]);
        // The shadow is drawn first, 2 pixels left of the letter. The letter that follows is 2
        // pixels lower and covers it, so the shadow shows down and to the left.
        text::DrawLargeGlyph(static_cast<int16_t>(x - 2), BannerTop, w, BannerHeight,
                             BannerShadowInk, c);
        text::DrawLargeGlyph(x, static_cast<int16_t>(BannerTop + 2), w, BannerHeight, BannerInk, c);
    }
}

void DrawLevelTitle() {
    const support::Text& title = statusLine.LevelTitle;
    if (!title.empty()) {
        const int16_t w = BoxWidth(title);
        for (size_t i = 1; i <= title.size(); ++i) {
            text::DrawLargeGlyph(static_cast<int16_t>(w * static_cast<int>(i)), TitleTop, w,
                                 TitleHeight, TitleInk, static_cast<uint8_t>(title[i - 1]));
        }
    }
    // The title rows are committed and copied to the display even when the title is empty. An
    // empty title therefore shows the top 25 rows as the BackBuffer holds them.
    screen::CommitRect(0, 0, screen::PageWidth, 25);
    screen::CopySpan(screen::BackBufferPage, screen::DisplayPage, 0, TitleBytes);
}

StatusLineState& StatusLine() { return statusLine; }

void ResetStatusLine() { statusLine = StatusLineState{}; }

}  // namespace game
