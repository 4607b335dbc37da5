#include "platform/sdl/gamepads.h"

#include <algorithm>
#include <vector>

#include "platform/keyboard.h"
#include "platform/sdl/bindings.h"
#include "platform/sdl/pad_reading.h"
#include "platform/sdl/typematic.h"

namespace platform::sdl {
namespace {

struct Pad {
    SDL_JoystickID instance = -1;
    SDL_GameController* controller = nullptr;  // with a mapping
    SDL_Joystick* joystick = nullptr;          // without one
};

// A pad unplugged leaves its place empty for this many readings, so that the program sees
// joystick 1 stop answering (both axes 0), and then ignores the stick until it calibrates it
// again, instead of finding the next pad in its place at once. A reading of the buttons takes
// two: the switches, then the axes.
constexpr int ReadingsOfAGap = 2;

// The typematic knows a held button by this plus its number, apart from every key.
constexpr int PadKeyIds = 0x10000;

struct GamepadsState {
    std::vector<Pad> pads;  // in the order they were attached; an empty one is a gap
    int gapReadings = 0;    // readings left before the gaps close
};

GamepadsState gamepads;

bool Pressed(SDL_GameController* controller, SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(controller, button) != 0;
}

bool AnyPressed(SDL_GameController* controller, bindings::Action action) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        if (bindings::ButtonDoes(button, action) &&
            Pressed(controller, static_cast<SDL_GameControllerButton>(button))) {
            return true;
        }
    }
    return false;
}

PadState ControllerState(SDL_GameController* controller) {
    PadState state;
    state.attached = true;
    state.stickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    state.stickY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    state.up = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_UP);
    state.down = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    state.left = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    state.right = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    state.button1 = AnyPressed(controller, bindings::Action::Button1);
    state.button2 = AnyPressed(controller, bindings::Action::Button2);
    return state;
}

PadState JoystickState(SDL_Joystick* joystick) {
    PadState state;
    state.attached = true;
    if (SDL_JoystickNumAxes(joystick) >= 2) {
        state.stickX = SDL_JoystickGetAxis(joystick, 0);
        state.stickY = SDL_JoystickGetAxis(joystick, 1);
    }
    if (SDL_JoystickNumHats(joystick) >= 1) {
        Uint8 hat = SDL_JoystickGetHat(joystick, 0);
        state.up = (hat & SDL_HAT_UP) != 0;
        state.down = (hat & SDL_HAT_DOWN) != 0;
        state.left = (hat & SDL_HAT_LEFT) != 0;
        state.right = (hat & SDL_HAT_RIGHT) != 0;
    }
    state.button1 = SDL_JoystickGetButton(joystick, 0) != 0;
    state.button2 = SDL_JoystickGetButton(joystick, 1) != 0;
    return state;
}

bool Empty(const Pad& pad) { return pad.controller == nullptr && pad.joystick == nullptr; }

PadState StateOf(size_t slot) {
    if (slot >= gamepads.pads.size() || Empty(gamepads.pads[slot])) {
        return PadState{};
    }
    const Pad& pad = gamepads.pads[slot];
    return pad.controller ? ControllerState(pad.controller) : JoystickState(pad.joystick);
}

void Close(Pad& pad) {
    if (pad.controller) {
        SDL_GameControllerClose(pad.controller);
    } else if (pad.joystick) {
        SDL_JoystickClose(pad.joystick);
    }
}

}  // namespace

void HandleDeviceAdded(int deviceIndex) {
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Pad& pad : gamepads.pads) {
        if (pad.instance == instance) {
            return;  // announced both as a joystick and as a controller
        }
    }
    Pad pad;
    pad.instance = instance;
    if (SDL_IsGameController(deviceIndex)) {
        pad.controller = SDL_GameControllerOpen(deviceIndex);
    } else {
        pad.joystick = SDL_JoystickOpen(deviceIndex);
    }
    if (pad.controller || pad.joystick) {
        gamepads.pads.push_back(pad);
    }
}

void HandleDeviceRemoved(SDL_JoystickID instance) {
    for (Pad& pad : gamepads.pads) {
        if (pad.instance == instance && !Empty(pad)) {
            Close(pad);
            pad = Pad{};
            gamepads.gapReadings = ReadingsOfAGap;
            return;
        }
    }
}

std::optional<settings::Action> HandleControllerButton(const SDL_ControllerButtonEvent& event,
                                                       uint64_t now) {
    int id = PadKeyIds + event.button;
    if (event.type == SDL_CONTROLLERBUTTONUP) {
        typematic::KeyUp(id);
        return std::nullopt;
    }
    auto action = bindings::ButtonAction(event.button);
    if (!action || bindings::IsWindowAction(*action)) {
        return action;
    }
    // Y and N as capitals, as the keyboard gives them with Shift; p as the small letter.
    bool capital = *action == settings::Action::Yes || *action == settings::Action::No;
    if (auto key = bindings::GameKey(*action, capital ? KMOD_LSHIFT : 0)) {
        typematic::KeyDown(id, now);
        keyboard::Press(key->character, key->scan);
        typematic::SetValue(key->character, key->scan);
    }
    return std::nullopt;
}

JoystickReading ReadPads() {
    JoystickReading reading = ReadingOf(StateOf(0), StateOf(1));
    if (gamepads.gapReadings > 0 && --gamepads.gapReadings == 0) {
        std::erase_if(gamepads.pads, Empty);
    }
    return reading;
}

int AttachedPads() {
    return static_cast<int>(std::count_if(gamepads.pads.begin(), gamepads.pads.end(),
                                          [](const Pad& pad) { return !Empty(pad); }));
}

void ClosePads() {
    for (Pad& pad : gamepads.pads) {
        Close(pad);
    }
    gamepads = GamepadsState{};
}

}  // namespace platform::sdl
