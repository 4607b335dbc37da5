// Joystick 1 through the BIOS joystick service: calibration takes the stick's present position
// as its centre, and a deflection of more than 10 units from it on an axis is a direction.
#pragma once

#include <cstdint>

namespace input {

// Direction bits of ReadJoystickDirections.
constexpr uint16_t JoyUp = 1;
constexpr uint16_t JoyDown = 2;
constexpr uint16_t JoyLeft = 4;
constexpr uint16_t JoyRight = 8;

// Button bits of ReadJoystickButtons: 1 and 2 joystick 1's buttons, 4 and 8 joystick 2's,
// 16 and 32 joystick 2's x and y readings below 10.
constexpr uint16_t JoyButton1 = 1;
constexpr uint16_t JoyButton2 = 2;

// Takes the centre, reports the outcome as a "JOYSTICK" status line and stores it as
// JoystickPresent: true unless both readings of joystick 1 are 0.
bool CalibrateJoystick();

// Both read the axes; a joystick 1 that reads 0 on both (no stick answers) is from then on not
// present, until the next calibration. Its directions are then 0.
uint16_t ReadJoystickDirections();
uint16_t ReadJoystickButtons();

int16_t JoyCentreX();
int16_t JoyCentreY();
// The result of the last calibration, false before the first, and false once the stick stopped
// answering.
bool JoystickPresent();

// Back to the state of program start.
void ResetJoystick();

}  // namespace input
