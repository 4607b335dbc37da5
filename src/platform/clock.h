// DOS time of day and the run-time's pause.
#pragma once

#include <cstdint>

namespace platform::clock {

struct TimeOfDay {
    uint8_t hours;
    uint8_t minutes;
    uint8_t seconds;
    uint8_t hundredths;
};

TimeOfDay GetTime();
void Delay(uint32_t millis);

}  // namespace platform::clock
