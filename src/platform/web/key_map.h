// Keys of a web page's keyboard events as the BIOS gives them: a character, or 0 and the scan
// code for the extended keys. A key is named by the event's key value ("a", "A", "ArrowUp",
// "Enter"), which carries the layout, Shift and Num Lock; the modifiers held come as bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::web {

constexpr uint8_t ModShift = 1;
constexpr uint8_t ModCtrl = 2;
constexpr uint8_t ModLeftAlt = 4;  // the right Alt (AltGr) types characters and is not one

struct BiosKey {
    uint8_t character;
    uint8_t scan;
};

// The BIOS value of the key; nothing for keys the BIOS passes over (modifiers, dead keys,
// characters outside ASCII, anything with the left Alt held).
std::optional<BiosKey> KeyValue(std::string_view key, uint8_t modifiers);

// Shift, Ctrl, Alt, the locks and their kin: they never become the held key.
bool IsModifierKey(std::string_view key);

// A number that names a physical key (the event's code), for the typematic's held key.
int KeyIdentity(std::string_view code);

}  // namespace platform::web
