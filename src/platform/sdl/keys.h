// Keys of the desktop keyboard as the BIOS gives them: a character, or 0 and the scan code for
// the extended keys. Characters come from the desktop's text input (so Shift, Caps Lock and the
// keyboard layout give them their case); the other keys are mapped here. The key the program
// reads repeats as the keyboard's typematic would, whatever the desktop's own repeat.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace platform::sdl {

struct BiosKey {
    uint8_t character;
    uint8_t scan;
};

// The BIOS value of a key that does not type text (extended keys, Esc, Enter, Backspace, Tab,
// control letters); nothing for keys whose value is the text they type, and for the keys the
// BIOS passes over (Shift, Alt, the keypad's 5 without Num Lock, ...).
std::optional<BiosKey> MappedKey(SDL_Keycode key, SDL_Scancode scan, uint16_t modifiers);

// Does the key type text (its value comes as text input)?
bool TypesText(SDL_Keycode key, uint16_t modifiers);

// Keyboard events into the buffer, with the typematic repeat. A key the settings bind to a game
// key gives that key's value (bindings.h). The backend calls these from its
// event loop; PressRepeats at every look at the keyboard.
void HandleKeyDown(const SDL_KeyboardEvent& event);
void HandleKeyUp(const SDL_KeyboardEvent& event);
void HandleText(const SDL_TextInputEvent& event);
void ReleaseKeys();
void PressRepeats();
uint64_t NextRepeatMillis();  // SDL ticks; UINT64_MAX when nothing repeats

void ResetKeys();

}  // namespace platform::sdl
