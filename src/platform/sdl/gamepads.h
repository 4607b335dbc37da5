// Game controllers and joysticks: joystick 1 is the first one attached, joystick 2 the second;
// they come and go while the game runs. One unplugged leaves its place empty for a reading of
// the buttons before the pads after it move up. Controllers are read through SDL's controller
// mapping (left stick and d-pad, south and east buttons); a device without a mapping by its first
// two axes, its first hat and its first two buttons.
#pragma once

#include <SDL.h>

#include "platform/machine.h"

namespace platform::sdl {

void HandleDeviceAdded(int deviceIndex);
void HandleDeviceRemoved(SDL_JoystickID instance);
// The controller buttons that stand for keys: Start is Enter, Back is Esc, the north face button
// answers Y and the west one N.
void HandleControllerButton(const SDL_ControllerButtonEvent& event);

JoystickReading ReadPads();
int AttachedPads();
void ClosePads();

}  // namespace platform::sdl
