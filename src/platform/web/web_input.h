// Keys and game controllers of the page into the BIOS keyboard and joystick, with the
// keyboard's typematic repeat as on the desktop. Times are milliseconds of the monotonic clock.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform::web::input {

// Takes the page's waiting events and the controllers' key buttons, then the repeats due.
void TakeEvents(uint64_t now);
void PressRepeats(uint64_t now);
uint64_t NextRepeat();  // UINT64_MAX when nothing repeats
JoystickReading ReadPads();
void Reset();

}  // namespace platform::web::input
