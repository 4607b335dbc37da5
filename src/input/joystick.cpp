#include "input/joystick.h"

#include "platform/joystick.h"
#include "support/status.h"

namespace input {
namespace {

constexpr int DeadZone = 10;        // units either side of the centre that still count as centre
constexpr int16_t LowReading = 10;  // joystick 2 readings below this set bits 16 and 32

struct JoystickState {
    int16_t centreX = 0;
    int16_t centreY = 0;
    bool present = false;
};

JoystickState state;

// Joystick 1 reads 0 on both axes when no stick answers. One that answered at its calibration
// and no longer does has gone (a controller unplugged): it is no longer present, so its
// directions and buttons count for nothing until a calibration finds a stick again. Without
// this its centre would stay, and the 0 readings would push up and left on every tick.
platform::joystick::Axes ReadAxesNotingLoss() {
    platform::joystick::Axes axes = platform::joystick::ReadAxes();
    if (axes.ax == 0 && axes.bx == 0) {
        state.present = false;
    }
    return axes;
}

}  // namespace

bool CalibrateJoystick() {
    platform::joystick::Axes axes = platform::joystick::ReadAxes();
    state.centreX = axes.ax;
    state.centreY = axes.bx;
    // A stick that reads 0 on one axis only still counts as present.
    state.present = state.centreX != 0 || state.centreY != 0;
    if (state.present) {
        support::ShowStatus("JOYSTICK", "Joystick 1 calibrated");
    } else {
        support::ShowStatus("JOYSTICK", "Failed to initialise joystick 1");
    }
    return state.present;
}

uint16_t ReadJoystickDirections() {
    platform::joystick::Axes axes = ReadAxesNotingLoss();
    if (axes.ax == 0 && axes.bx == 0) {
        return 0;  // no stick answers: no direction, whatever the centre
    }
    int x = axes.ax;
    int y = axes.bx;
    uint16_t r = 0;
    if (x < state.centreX - DeadZone) {
        r = JoyLeft;
    }
    if (x > state.centreX + DeadZone) {
        r = JoyRight;
    }
    if (y < state.centreY - DeadZone) {
        r |= JoyUp;
    }
    if (y > state.centreY + DeadZone) {
        r |= JoyDown;
    }
    return r;
}

uint16_t ReadJoystickButtons() {
    // The service reads a pressed button as 0 in bits 4 to 7; turned over, pressed is 1.
    uint16_t r = static_cast<uint16_t>((platform::joystick::ReadSwitches() >> 4) ^ 15);
    platform::joystick::Axes axes = ReadAxesNotingLoss();
    if (axes.cx < LowReading) {
        r |= 16;
    }
    if (axes.dx < LowReading) {
        r |= 32;
    }
    return r;
}

int16_t JoyCentreX() { return state.centreX; }
int16_t JoyCentreY() { return state.centreY; }
bool JoystickPresent() { return state.present; }

void ResetJoystick() { state = JoystickState{}; }

}  // namespace input
