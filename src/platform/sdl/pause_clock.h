// The machine's pause: the time of day the program reads stops while it is paused and goes on
// from there afterwards, and the controller buttons that ended a pause reach the program only
// once they have been let go and pressed again.
#pragma once

#include <cstdint>

namespace platform::sdl {

constexpr uint32_t DayMillis = 24u * 60 * 60 * 1000;

// The desktop's time of day, less every pause so far.
struct PauseClock {
    uint32_t behind = 0;  // milliseconds spent paused, modulo a day
    bool stopped = false;
    uint32_t stoppedAt = 0;  // the desktop's time of day when it stopped
};

// Milliseconds since midnight as the program reads them, from the desktop's.
uint32_t ReadPauseClock(const PauseClock& clock, uint32_t desktopMillis);
void StopPauseClock(PauseClock& clock, uint32_t desktopMillis);
void StartPauseClock(PauseClock& clock, uint32_t desktopMillis);

// The joystick switches (bits 4 to 7, 0 while pressed) with the held ones shown released; a
// held switch that reads released is no longer held.
uint8_t MaskHeldSwitches(uint8_t& held, uint8_t switches);

// The switches pressed in a reading: those to hold back once a pause ends.
uint8_t PressedSwitches(uint8_t switches);

}  // namespace platform::sdl
