// The texts of the play screen besides the cave view: the status line (diamonds still needed,
// time left, score), the message line under it, the large-letter banner across the middle and
// the level title across the top.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/text.h"

namespace game {

// Inks of the play screen's texts.
constexpr uint8_t StatusInk = 69;
constexpr uint8_t MessageInk = 15;
constexpr uint8_t TitleInk = 15;
constexpr uint8_t BannerShadowInk = 170;
constexpr uint8_t BannerInk = 178;

constexpr int16_t StatusRow = 168;
constexpr int16_t MessageRow = 185;

struct StatusLineState {
    support::Text LastMessage;  // the message as last drawn
    support::Text LevelTitle;
};

// count + 1 copies of the character; the empty text for a negative count.
support::Text ZeroFill(int count, char character);

// The text of one status field: the label, leading zeros to four digits at least, the number.
support::Text StatusFieldText(std::string_view label, int32_t number);

// Draws the three fields into the BackBuffer; the caller has erased the area first.
void DrawStatusFields();

// Draws the text centred on the message line, only when it differs from the one shown.
void ShowMessage(std::string_view text);

// Draws the text in large letters over the view, in the BackBuffer only.
void ShowBanner(std::string_view text);

// Draws LevelTitle in large letters into the top 25 rows, keeps it in every ScenePage and shows
// those rows.
void DrawLevelTitle();

StatusLineState& StatusLine();
void ResetStatusLine();

}  // namespace game
