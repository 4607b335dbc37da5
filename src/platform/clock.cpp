#include "platform/clock.h"

#include "platform/machine.h"

namespace platform::clock {

TimeOfDay GetTime() {
    uint32_t t = CurrentBackend().ReadClock() % (24u * 3600u * 100u);
    TimeOfDay time{};
    time.hundredths = static_cast<uint8_t>(t % 100);
    time.seconds = static_cast<uint8_t>(t / 100 % 60);
    time.minutes = static_cast<uint8_t>(t / 6000 % 60);
    time.hours = static_cast<uint8_t>(t / 360000);
    return time;
}

void Delay(uint32_t millis) { CurrentBackend().Pause(millis); }

}  // namespace platform::clock
