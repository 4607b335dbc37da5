// The keys and controller buttons the settings bind to actions. A game key's action gives the
// value its key on the keyboard gives; the window's actions work the window.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/sdl/keys.h"
#include "platform/settings.h"

namespace platform::sdl::bindings {

using settings::Action;

void Set(const settings::Settings& settings);

// The action the key is bound to (the first, where several name it); nothing when none is.
// Letters and digits are the keys that type them in the desktop's layout; other keys are known
// by their place on the keyboard.
std::optional<Action> KeyAction(SDL_Scancode scan, SDL_Keycode key);
// Is the key the action's own (the arrow of an arrow, Y of Y)? Bound to it, it keeps working as
// the keyboard's key, with Ctrl, Alt and the text it types.
bool IsOwnKey(Action action, SDL_Scancode scan, SDL_Keycode key);
// Is the button bound to the action?
bool ButtonDoes(int button, Action action);
// The first action the button is bound to; nothing when none is.
std::optional<Action> ButtonAction(int button);

// The key value of a game key's action, with the Shift and Caps Lock of the modifiers for the
// letters; nothing for the window's actions and the joystick's buttons.
std::optional<BiosKey> GameKey(Action action, uint16_t modifiers);

bool IsWindowAction(Action action);

}  // namespace platform::sdl::bindings
