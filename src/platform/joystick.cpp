#include "platform/joystick.h"

#include "platform/machine.h"

namespace platform::joystick {

uint8_t ReadSwitches() { return CurrentBackend().ReadJoystick().switches; }

Axes ReadAxes() {
    JoystickReading reading = CurrentBackend().ReadJoystick();
    return Axes{reading.axes[0], reading.axes[1], reading.axes[2], reading.axes[3]};
}

}  // namespace platform::joystick
