// What a game controller reads as through the BIOS joystick service. An axis reads 1 to 399
// with its centre at 200; a stick within the dead zone reads exactly the centre, and the d-pad
// pushes its axis to the end. Joystick 1 absent reads 0 on both axes (no stick answers), which
// an attached one never does, even pushed up and left; joystick 2 absent reads as a stick at
// rest.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform::sdl {

constexpr int16_t AxisCentre = 200;
constexpr int16_t AxisReach = 199;   // from the centre to either end
constexpr int StickDeadZone = 8000;  // of the controller's 32767

struct PadState {
    bool attached = false;
    int16_t stickX = 0;  // the controller's -32768 (left, up) to 32767 (right, down)
    int16_t stickY = 0;
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool button1 = false;  // the south face button
    bool button2 = false;  // the east face button
};

int16_t AxisReading(int16_t stick, bool towardsLow, bool towardsHigh);
JoystickReading ReadingOf(const PadState& first, const PadState& second);

}  // namespace platform::sdl
