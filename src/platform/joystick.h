// The BIOS joystick service (interrupt 15h, function 84h).
#pragma once

#include <cstdint>

namespace platform::joystick {

uint8_t ReadSwitches();  // DX = 0: bits 4-7, a pressed button reads 0

struct Axes {
    int16_t ax;  // joystick 1 x
    int16_t bx;  // joystick 1 y
    int16_t cx;  // joystick 2 x
    int16_t dx;  // joystick 2 y
};
Axes ReadAxes();  // DX = 1

}  // namespace platform::joystick
