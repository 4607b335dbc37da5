// The keyboard's own repeat, emulated: the last key pressed repeats while it is held, after the
// delay and at the rate the program set with SetTypematic. The desktop's repeat is not used.
// Times are milliseconds of a steady clock; keys are any number that names a physical key.
#pragma once

#include <cstdint>

namespace platform::sdl::typematic {

constexpr uint64_t Never = UINT64_MAX;

// A key went down: it becomes the held key, whose value is not known yet.
void KeyDown(int key, uint64_t now);
// The value the held key types (known once its character has arrived).
void SetValue(uint8_t character, uint8_t scan);
void KeyUp(int key);
void ReleaseAll();

// Puts the repeats due by now into the keyboard buffer.
void PressDue(uint64_t now);
// When the next repeat is due; Never when no key repeats.
uint64_t NextDue();

void Reset();

}  // namespace platform::sdl::typematic
