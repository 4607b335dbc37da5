/*
 * Reads the time of day and pauses through the replay layer, which is given the backend's clock
 * and pause as callbacks.
 */
#include "platform/clock.h"

#include "platform/machine.h"
#include "platform/replay/replay.h"

namespace platform::clock {

TimeOfDay GetTime() {
    uint32_t t = static_cast<uint32_t>(replay::Reading(replay::Call::Clock, [] {
        return uint64_t{CurrentBackend().ReadClock() % replay::HundredthsPerDay};
    }));
    TimeOfDay time{};
    // t counts hundredths since midnight, so 4523456 splits into 12 hours, 33 minutes, 54 seconds
    // and 56 hundredths. The hours take no modulus.
    time.hundredths = static_cast<uint8_t>(t % 100);
    time.seconds = static_cast<uint8_t>(t / 100 % 60);
    time.minutes = static_cast<uint8_t>(t / 6000 % 60);
    time.hours = static_cast<uint8_t>(t / 360000);
    return time;
}

void Delay(uint32_t millis) {
    replay::Pause(millis, [](uint32_t pause) { CurrentBackend().Pause(pause); });
}

}  // namespace platform::clock
