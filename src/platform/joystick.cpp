/*
 * Reads the joystick's buttons and axes through replay::Reading, so that a recording can store and
 * play back each reading as a single number.
 */
#include "platform/joystick.h"

#include "platform/machine.h"
#include "platform/replay/replay.h"

namespace platform::joystick {

uint8_t ReadSwitches() {
    return static_cast<uint8_t>(replay::Reading(
        replay::Call::Switches, [] { return uint64_t{CurrentBackend().ReadJoystick().switches}; }));
}

// The four readings travel through a recording as one 64-bit value, joystick 1 x lowest.
Axes ReadAxes() {
    uint64_t packed = replay::Reading(replay::Call::Axes, [] {
        JoystickReading reading = CurrentBackend().ReadJoystick();
        uint64_t value = 0;
        // Going from axis 3 down to axis 0 leaves axis 0 in the lowest 16 bits.
        for (int i = 3; i >= 0; --i) {
            value = value << 16 | static_cast<uint16_t>(reading.axes[i]);
        }
        return value;
    });
    // The cast back to int16_t restores negative readings: -1, stored as 0xFFFF, reads back as -1.
    auto axis = [packed](int i) { return static_cast<int16_t>(packed >> (16 * i) & 0xFFFF); };
    return Axes{axis(0), axis(1), axis(2), axis(3)};
}

}  // namespace platform::joystick
