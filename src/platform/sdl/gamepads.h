// Game controllers and joysticks: joystick 1 is the first one attached, joystick 2 the second;
// they come and go while the game runs. One unplugged leaves its place empty for a reading of
// the buttons before the pads after it move up. Controllers are read through SDL's controller
// mapping (left stick and d-pad, south and east buttons); a device without a mapping by its first
// two axes, its first hat and its first two buttons.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/machine.h"
#include "platform/settings.h"

namespace platform::sdl {

void HandleDeviceAdded(int deviceIndex);
void HandleDeviceRemoved(SDL_JoystickID instance);
// A controller button pressed or released. A button the settings bind to a game key gives that
// key's value, repeating while it is held (by default Start is Enter, Back is Esc, the north
// face button answers Y and the west one N); the window's action of a button pressed is given
// back for the window to do.
std::optional<settings::Action> HandleControllerButton(const SDL_ControllerButtonEvent& event,
                                                       uint64_t now);

JoystickReading ReadPads();
int AttachedPads();
void ClosePads();

}  // namespace platform::sdl
