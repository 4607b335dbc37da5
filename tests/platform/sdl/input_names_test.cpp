// The settings file's names of keys and buttons are SDL's: a player can take them from SDL's
// tools and from controller mappings.
#include "platform/input_names.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using namespace platform;

// For each key in the table, the name must equal SDL's scancode name and convert back to the same
// code. Lookup ignores case ("keypad enter", "w"), and an unknown or empty name gives None.
TEST(InputNames, KeysAreNamedAsSdlNamesThem) {
    for (int i = 0; i < input_names::KeyCount(); ++i) {
        int code = input_names::KeyCodeAt(i);
        std::string name = input_names::KeyName(code);
        EXPECT_EQ(name, SDL_GetScancodeName(static_cast<SDL_Scancode>(code))) << code;
        EXPECT_EQ(input_names::KeyCode(name), code) << name;
    }
    EXPECT_EQ(input_names::KeyCode("keypad enter"), SDL_SCANCODE_KP_ENTER);
    EXPECT_EQ(input_names::KeyCode("w"), SDL_SCANCODE_W);
    EXPECT_EQ(input_names::KeyCode("Wheel"), input_names::None);
    EXPECT_EQ(input_names::KeyCode(""), input_names::None);
}

// The button table has exactly SDL's controller button count, with indexes matching SDL's button
// values. "Start" matches despite its capital, and "select", which is not one of SDL's names,
// gives None.
TEST(InputNames, ButtonsAreNamedAsControllerMappingsNameThem) {
    ASSERT_EQ(input_names::PadButtonCount(), SDL_CONTROLLER_BUTTON_MAX);
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        std::string name = input_names::PadButtonName(button);
        EXPECT_EQ(name, SDL_GameControllerGetStringForButton(
                            static_cast<SDL_GameControllerButton>(button)));
        EXPECT_EQ(input_names::PadButton(name), button);
    }
    EXPECT_EQ(input_names::PadButton("Start"), SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(input_names::PadButton("select"), input_names::None);
}

}  // namespace
