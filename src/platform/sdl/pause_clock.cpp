/*
 * Keeps the program's time of day as the desktop's minus all the time spent paused, modulo a day.
 * It also hides the switches held since a pause ended.
 */
#include "platform/sdl/pause_clock.h"

namespace platform::sdl {
namespace {

constexpr uint8_t SwitchBits = 0xF0;

uint32_t DayDifference(uint32_t later, uint32_t earlier) {
    // Adding a day first keeps the difference positive across midnight: later 1000 and earlier
    // DayMillis - 500 give 1500.
    return (later + DayMillis - earlier) % DayMillis;
}

}  // namespace

uint32_t ReadPauseClock(const PauseClock& clock, uint32_t desktopMillis) {
    return DayDifference(clock.stopped ? clock.stoppedAt : desktopMillis, clock.behind);
}

void StopPauseClock(PauseClock& clock, uint32_t desktopMillis) {
    if (!clock.stopped) {
        clock.stopped = true;
        clock.stoppedAt = desktopMillis;
    }
}

void StartPauseClock(PauseClock& clock, uint32_t desktopMillis) {
    // Stopping twice, or starting while running, changes nothing. Each stop adds the time stopped
    // to behind.
    if (clock.stopped) {
        clock.behind = (clock.behind + DayDifference(desktopMillis, clock.stoppedAt)) % DayMillis;
        clock.stopped = false;
    }
}

uint8_t MaskHeldSwitches(uint8_t& held, uint8_t switches) {
    // A held bit stays only while it still reads pressed, and OR sets it, so the switch reads as
    // released.
    held &= PressedSwitches(switches);
    return static_cast<uint8_t>(switches | held);
}

uint8_t PressedSwitches(uint8_t switches) { return static_cast<uint8_t>(~switches & SwitchBits); }

}  // namespace platform::sdl
