// Controllers plugged in and out, through SDL's virtual devices: no hardware needed.
#include "platform/sdl/gamepads.h"

#include "machine_fixture.h"
#include "platform/keyboard.h"
#include "platform/sdl/bindings.h"
#include "platform/sdl/typematic.h"

namespace {

using namespace platform;
using namespace platform::sdl;

constexpr int DpadUp = 11;    // the virtual controller's buttons: a, b, x, y, back, guide,
constexpr int DpadLeft = 13;  // start, the sticks, the shoulders, then the d-pad

class GamepadsTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) {
            GTEST_SKIP() << "a real joystick is attached";
        }
    }
    void TearDown() override {
        ClosePads();
        SDL_Quit();
    }

    // Plugs in a virtual device; returns its joystick once the game has taken it.
    SDL_Joystick* Plug(SDL_JoystickType type) {
        int index = SDL_JoystickAttachVirtual(type, 6, 15, 1);
        SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        Pump();
        return SDL_JoystickFromInstanceID(instance);
    }
    void Unplug(SDL_Joystick* joystick) {
        SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
                SDL_JoystickDetachVirtual(i);
            }
        }
        Pump();
    }
    // The desktop backend's dispatch of device events.
    static void Pump() {
        SDL_JoystickUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_JOYDEVICEADDED) {
                HandleDeviceAdded(event.jdevice.which);
            } else if (event.type == SDL_JOYDEVICEREMOVED) {
                HandleDeviceRemoved(event.jdevice.which);
            } else if (event.type == SDL_CONTROLLERBUTTONDOWN ||
                       event.type == SDL_CONTROLLERBUTTONUP) {
                lastAction = HandleControllerButton(event.cbutton, SDL_GetTicks64());
            }
        }
    }
    static inline std::optional<settings::Action> lastAction;

    static void Set(SDL_Joystick* joystick, int axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        Pump();
    }
    static void Press(SDL_Joystick* joystick, int button, bool down = true) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        Pump();
    }
};

TEST_F(GamepadsTest, WithoutControllersJoystickOneReadsZero) {
    JoystickReading r = ReadPads();
    EXPECT_EQ(r.axes[0], 0);
    EXPECT_EQ(r.axes[1], 0);
    EXPECT_EQ(r.axes[2], 200);
    EXPECT_EQ(r.axes[3], 200);
    EXPECT_EQ(r.switches, 0xF0);
}

TEST_F(GamepadsTest, AControllerIsJoystickOneThroughItsMapping) {
    SDL_Joystick* pad = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(AttachedPads(), 1);
    JoystickReading r = ReadPads();
    EXPECT_EQ(r.axes[0], 200);  // at rest: exactly the centre
    EXPECT_EQ(r.axes[1], 200);
    Set(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Press(pad, DpadUp);
    r = ReadPads();
    EXPECT_EQ(r.axes[0], 399);
    EXPECT_EQ(r.axes[1], 1);
    Press(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(ReadPads().switches, 0xE0);  // button 1 pressed reads 0
    Press(pad, SDL_CONTROLLER_BUTTON_A, false);
    Press(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(ReadPads().switches, 0xD0);
}

// An unplugged pad leaves its place empty for a reading of the buttons (the switches, then the
// axes), so that the program sees joystick 1 stop answering; then the pads after it move up.
TEST_F(GamepadsTest, TheSecondIsJoystickTwoAndMovesUpOnceTheFirstWasSeenGone) {
    SDL_Joystick* first = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    SDL_Joystick* second = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_NE(second, nullptr);
    Press(first, DpadUp);
    Press(first, SDL_CONTROLLER_BUTTON_B);
    Press(second, DpadLeft);
    Press(second, SDL_CONTROLLER_BUTTON_A);
    JoystickReading r = ReadPads();
    EXPECT_EQ(r.axes[1], 1);
    EXPECT_EQ(r.axes[2], 1);
    EXPECT_EQ(r.switches, 0x90);  // joystick 1's button 2, joystick 2's button 1
    Unplug(first);
    EXPECT_EQ(AttachedPads(), 1);
    for (int reading = 0; reading < 2; ++reading) {
        r = ReadPads();
        EXPECT_EQ(r.axes[0], 0) << reading;  // no stick answers
        EXPECT_EQ(r.axes[1], 0) << reading;
        EXPECT_EQ(r.axes[2], 1) << reading;  // joystick 2 as it was
        EXPECT_EQ(r.switches, 0xB0) << reading;
    }
    r = ReadPads();
    EXPECT_EQ(r.axes[0], 1);  // now joystick 1, pushed left
    EXPECT_EQ(r.axes[2], 200);
    EXPECT_EQ(r.switches, 0xE0);
    Unplug(second);
    EXPECT_EQ(ReadPads().axes[0], 0);
    EXPECT_EQ(ReadPads().axes[1], 0);
}

TEST_F(GamepadsTest, JoystickTwoUnpluggedRestsAndLetsGoOfItsButtons) {
    SDL_Joystick* first = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    SDL_Joystick* second = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_NE(second, nullptr);
    Press(first, SDL_CONTROLLER_BUTTON_A);
    Press(second, DpadUp);
    Press(second, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(ReadPads().switches, 0x60);
    Unplug(second);
    for (int reading = 0; reading < 3; ++reading) {
        JoystickReading r = ReadPads();
        EXPECT_EQ(r.axes[0], 200) << reading;  // joystick 1 goes on as it was
        EXPECT_EQ(r.axes[2], 200) << reading;
        EXPECT_EQ(r.axes[3], 200) << reading;
        EXPECT_EQ(r.switches, 0xE0) << reading;
    }
    // A pad plugged in again takes the free place.
    SDL_Joystick* again = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_NE(again, nullptr);
    Press(again, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(ReadPads().switches, 0xA0);
}

TEST_F(GamepadsTest, AJoystickWithoutAMappingByItsFirstAxesHatAndButtons) {
    SDL_Joystick* stick = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK);
    ASSERT_NE(stick, nullptr);
    Set(stick, 1, -32768);
    Press(stick, 1);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHT);
    Pump();
    JoystickReading r = ReadPads();
    EXPECT_EQ(r.axes[0], 399);
    EXPECT_EQ(r.axes[1], 1);
    EXPECT_EQ(r.switches, 0xD0);
}

TEST_F(GamepadsTest, StartBackAndTheUpperFaceButtonsAreKeys) {
    SDL_Joystick* pad = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_NE(pad, nullptr);
    SDL_GameControllerEventState(SDL_ENABLE);
    for (int button : {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK,
                       SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_A}) {
        Press(pad, button);
        Press(pad, button, false);
    }
    std::string keys;
    while (keyboard::KeyPressed()) {
        keys += std::to_string(keyboard::ReadKey()) + " ";
    }
    EXPECT_EQ(keys, "13 27 89 78 ");  // Enter, Esc, Y, N; button 1 is no key
}

// Buttons bound by the settings: to the joystick's buttons, to the game's keys (repeating while
// held) and to the window's actions, which are handed back.
TEST_F(GamepadsTest, BoundButtonsDoWhatTheSettingsSay) {
    settings::Settings bound = settings::Defaults();
    std::string error;
    ASSERT_TRUE(settings::Apply("pad.button1", "x, rightshoulder", bound, error)) << error;
    ASSERT_TRUE(settings::Apply("pad.up", "leftshoulder", bound, error)) << error;
    ASSERT_TRUE(settings::Apply("pad.p", "a", bound, error)) << error;
    ASSERT_TRUE(settings::Apply("pad.screenshot", "guide", bound, error)) << error;
    bindings::Set(bound);
    keyboard::SetTypematic(0, 0);
    SDL_Joystick* pad = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_NE(pad, nullptr);
    Press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(ReadPads().switches, 0xE0);  // button 1
    Press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    Press(pad, SDL_CONTROLLER_BUTTON_A);  // no longer button 1: the key p
    EXPECT_EQ(ReadPads().switches, 0xF0);
    Press(pad, SDL_CONTROLLER_BUTTON_A, false);
    Press(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    typematic::PressDue(typematic::NextDue());  // held: the key repeats
    Press(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    EXPECT_EQ(typematic::NextDue(), typematic::Never);
    Press(pad, SDL_CONTROLLER_BUTTON_Y);  // as by default
    std::string keys;
    while (keyboard::KeyPressed()) {
        keys += std::to_string(keyboard::ReadKey()) + " ";
    }
    EXPECT_EQ(keys, "112 0 72 0 72 89 ");
    Press(pad, SDL_CONTROLLER_BUTTON_GUIDE);
    EXPECT_EQ(lastAction, settings::Action::Screenshot);
    bindings::Set(settings::Defaults());
}

}  // namespace
