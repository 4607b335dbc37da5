// The keyboard and the clock: the fastest key repeat, an emptied type-ahead buffer, key reads
// that never wait, and the time of day in hundredths of a second that paces the game.
#pragma once

#include <cstdint>

namespace input {

// Key values: the character, or the second code of an extended key.
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeyUp = 72;
constexpr uint8_t KeyLeft = 75;
constexpr uint8_t KeyRight = 77;
constexpr uint8_t KeyDown = 80;

// The typematic rate and delay in the keyboard BIOS's coding: rate 0 (30 a second) to 31
// (2 a second), delay 0 to 3 (250 to 1000 ms).
void SetKeyRepeat(uint8_t rate, uint8_t delay);

// Throws away every key waiting in the type-ahead buffer.
void FlushKeys();

// True when a key is waiting; does not wait and does not take the key.
bool KeyWaiting();

// Waits for a key and gives its first code: 0 for an extended key, whose second code the next
// read gives.
uint8_t ReadKey();

// The next key value without waiting; 0 when no key is waiting.
uint8_t ReadKeyCode();

// True when (seconds * 100 + hundredths) div step has changed since the last call that gave
// true. Hours and minutes are not looked at.
bool ClockAdvanced(uint16_t step);

// The clock value stored by the last ClockAdvanced that gave true; 0 at program start.
uint16_t LastClock();

// The tenths of a second within the minute (0 to 599): the main loop's tick clock.
uint16_t ReadCurrentTick();

// Back to the state of program start.
void ResetKeyboard();

}  // namespace input
