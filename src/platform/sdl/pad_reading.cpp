/*
 * Combines two pads' states into one joystick reading. Each attached pad gives two axes, from its
 * stick or d-pad, and clears one switch bit for each pressed button. Joystick 2's axes are set to
 * the centre even when it is absent.
 */
#include "platform/sdl/pad_reading.h"

#include <algorithm>
#include <cstdlib>

namespace platform::sdl {
namespace {

constexpr int StickEnd = 32767;

// Switch bits 4 to 7 read 0 while their button is pressed.
constexpr uint8_t SwitchBit[4] = {0x10, 0x20, 0x40, 0x80};

void ReleaseSwitch(uint8_t& switches, bool pressed, int button) {
    if (pressed) {
        switches = static_cast<uint8_t>(switches & ~SwitchBit[button]);
    }
}

}  // namespace

int16_t AxisReading(int16_t stick, bool towardsLow, bool towardsHigh) {
    // One direction held on its own pushes the axis to its end, 1 or 399; both held, or neither,
    // leave the axis to the stick.
    if (towardsLow != towardsHigh) {
        return towardsLow ? AxisCentre - AxisReach : AxisCentre + AxisReach;
    }
    // The clamp lets -32768 read as the far end: offset 199, axis 1.
    int magnitude = std::min(std::abs(static_cast<int>(stick)), StickEnd);
    if (magnitude <= StickDeadZone) {
        return AxisCentre;
    }
    // Scaled from the edge of the dead zone, so stick 20000 gives 12000 * 199 / 24767 = 96, which
    // reads as axis 296.
    int offset = (magnitude - StickDeadZone) * AxisReach / (StickEnd - StickDeadZone);
    return static_cast<int16_t>(stick < 0 ? AxisCentre - offset : AxisCentre + offset);
}

JoystickReading ReadingOf(const PadState& first, const PadState& second) {
    JoystickReading reading;
    if (first.attached) {
        reading.axes[0] = AxisReading(first.stickX, first.left, first.right);
        reading.axes[1] = AxisReading(first.stickY, first.up, first.down);
        ReleaseSwitch(reading.switches, first.button1, 0);
        ReleaseSwitch(reading.switches, first.button2, 1);
    }
    reading.axes[2] = AxisCentre;
    reading.axes[3] = AxisCentre;
    if (second.attached) {
        reading.axes[2] = AxisReading(second.stickX, second.left, second.right);
        reading.axes[3] = AxisReading(second.stickY, second.up, second.down);
        ReleaseSwitch(reading.switches, second.button1, 2);
        ReleaseSwitch(reading.switches, second.button2, 3);
    }
    return reading;
}

}  // namespace platform::sdl
