// The title screen and the choice of the level to play: after a completed level the next one
// (or the completion screen after the last), otherwise the title with its legend, where any key
// or joystick button 1 begins at level 1, p lets the player type a level's password, and Esc or
// joystick button 2 asks whether to leave.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/text.h"

namespace game {

constexpr size_t PasswordLimit = 12;   // password entry ends by itself at this length
constexpr size_t MaxInputLength = 80;  // the longest text ReadLineStep builds
constexpr int16_t EntryEnded = -1;     // the input position once entry has ended

constexpr int CompletionLineCount = 10;
extern const std::string_view CompletionLines[CompletionLineCount];

// Chooses the level, reads its record and sets it up; the BackBuffer holds the screen last
// shown. May end the program (a confirmed quit, or a level file that cannot be used).
void SelectLevel();

// Draws and shows the title screen with its legend; nothing after a completed level.
void ShowTitle();

// Asks "exit to dos (Y/N)" and waits for Y or N; Y ends the program through ShutDown.
void AskQuit();

// One step of line input that never waits: takes at most one waiting key. The position is 0
// before the first step, one more than the text's length while typing, -1 once entry ended
// (Enter, or Esc, which empties the text).
void ReadLineStep(support::Text& text, int16_t& position);

// The characters line input takes (after upper-casing).
bool IsInputCharacter(uint8_t character);

// The prompt and the echo, step by step, until Enter, Esc or the twelfth character.
void EnterPassword(support::Text& text);

// LevelIndex becomes the last record whose password is the text exactly; 0 with no match.
void MatchPassword(std::string_view text);

// Ends the program on a level file that cannot be used: the message alone on the text screen,
// exit code 0. The expanded memory is given back first.
[[noreturn]] void LevelFileMessage(std::string_view message);

}  // namespace game
