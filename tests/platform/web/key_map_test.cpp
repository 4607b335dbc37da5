/*
 * Checks the browser keyboard mapping. KeyValue turns a key value plus modifier bits into the BIOS
 * character and scan code, or gives nothing for keys that cannot be typed. IsModifierKey picks out
 * modifier and lock keys, and KeyIdentity gives each physical key code its own number. The Cases
 * table drives the first test, one row per key and modifier combination.
 */
#include "platform/web/key_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform::web;

// When typed is false, KeyValue must return no value, and character and scan are not checked.
struct KeyCase {
    const char* key;
    uint8_t modifiers;
    bool typed;
    uint8_t character;
    uint8_t scan;
};

// Key values as the browser names them, against what the BIOS gives for the same key.
const KeyCase Cases[] = {
    {"ArrowUp", 0, true, 0, 72},
    {"ArrowDown", ModShift, true, 0, 80},
    {"ArrowLeft", 0, true, 0, 75},
    {"ArrowRight", ModCtrl, true, 0, 77},
    {"F1", 0, true, 0, 59},
    {"F10", 0, true, 0, 68},
    {"Delete", 0, true, 0, 83},
    {"Escape", 0, true, 27, 1},
    {"Enter", 0, true, 13, 28},
    {"Backspace", 0, true, 8, 14},
    {"Tab", 0, true, 9, 15},
    {"Tab", ModShift, true, 0, 15},  // back tab
    {"a", 0, true, 'a', 0},
    {"Y", ModShift, true, 'Y', 0},
    {" ", 0, true, ' ', 0},
    {"~", ModShift, true, '~', 0},
    {"c", ModCtrl, true, 3, 46},  // control characters carry the letter's scan code
    {"Z", ModCtrl | ModShift, true, 26, 44},
    {"1", ModCtrl, false, 0, 0},
    {"y", ModLeftAlt, false, 0, 0},
    {"Enter", ModLeftAlt, false, 0, 0},
    {"é", 0, false, 0, 0},  // outside ASCII: not on this keyboard
    {"Dead", 0, false, 0, 0},
    {"F11", 0, false, 0, 0},
    {"Shift", ModShift, false, 0, 0},
    {"Unidentified", 0, false, 0, 0},
};

TEST(WebKeyMap, KeysGiveTheirBiosValues) {
    for (const KeyCase& c : Cases) {
        SCOPED_TRACE(std::string(c.key) + " with modifiers " + std::to_string(c.modifiers));
        auto value = KeyValue(c.key, c.modifiers);
        // ASSERT ends the test at the first wrong presence, so value-> below is reached only when
        // a value exists.
        ASSERT_EQ(value.has_value(), c.typed);
        if (c.typed) {
            EXPECT_EQ(value->character, c.character);
            EXPECT_EQ(value->scan, c.scan);
        }
    }
}

TEST(WebKeyMap, ModifiersAndLocksNeverBecomeTheHeldKey) {
    for (const char* key : {"Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock"}) {
        EXPECT_TRUE(IsModifierKey(key)) << key;
    }
    for (const char* key : {"a", "Enter", "ArrowUp", " ", "Escape"}) {
        EXPECT_FALSE(IsModifierKey(key)) << key;
    }
}

// KeyIdentity takes physical code names such as KeyA and Numpad4, not the key values that KeyValue
// takes.
TEST(WebKeyMap, EachPhysicalKeyHasItsOwnIdentity) {
    EXPECT_EQ(KeyIdentity("ArrowLeft"), KeyIdentity("ArrowLeft"));
    EXPECT_NE(KeyIdentity("ArrowLeft"), KeyIdentity("ArrowRight"));
    EXPECT_NE(KeyIdentity("KeyA"), KeyIdentity("KeyB"));
    EXPECT_GE(KeyIdentity("Numpad4"), 0);
}

}  // namespace
