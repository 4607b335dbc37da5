/*
 * Turns key numbers into names and back, and controller button numbers into names and back.
 * Letters and digits get computed names; the other keys come from a table. KeyCount and KeyCodeAt
 * list every named key in one order, and KeyCode searches that list by comparing names without
 * regard to letter case.
 */
#include "platform/input_names.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace platform::input_names {
namespace {

// Pairs one key number with its name for the keys whose names are not a single letter or digit.
struct NamedKey {
    int code;
    const char* name;
};

// The keys a player can name: letters 4-29 and digits 30-39 are filled in by KeyName.
constexpr NamedKey OtherKeys[] = {
    {40, "Return"},      {41, "Escape"},
    {42, "Backspace"},   {43, "Tab"},
    {44, "Space"},       {45, "-"},
    {46, "="},           {47, "["},
    {48, "]"},           {49, "\\"},
    {51, ";"},           {52, "'"},
    {53, "`"},           {54, ","},
    {55, "."},           {56, "/"},
    {58, "F1"},          {59, "F2"},
    {60, "F3"},          {61, "F4"},
    {62, "F5"},          {63, "F6"},
    {64, "F7"},          {65, "F8"},
    {66, "F9"},          {67, "F10"},
    {68, "F11"},         {69, "F12"},
    {70, "PrintScreen"}, {71, "ScrollLock"},
    {72, "Pause"},       {73, "Insert"},
    {74, "Home"},        {75, "PageUp"},
    {76, "Delete"},      {77, "End"},
    {78, "PageDown"},    {79, "Right"},
    {80, "Left"},        {81, "Down"},
    {82, "Up"},          {84, "Keypad /"},
    {85, "Keypad *"},    {86, "Keypad -"},
    {87, "Keypad +"},    {88, "Keypad Enter"},
    {89, "Keypad 1"},    {90, "Keypad 2"},
    {91, "Keypad 3"},    {92, "Keypad 4"},
    {93, "Keypad 5"},    {94, "Keypad 6"},
    {95, "Keypad 7"},    {96, "Keypad 8"},
    {97, "Keypad 9"},    {98, "Keypad 0"},
    {99, "Keypad ."},    {224, "Left Ctrl"},
    {225, "Left Shift"}, {226, "Left Alt"},
    {228, "Right Ctrl"}, {229, "Right Shift"},
    {230, "Right Alt"},
};

constexpr int FirstLetter = 4;
constexpr int FirstDigit = 30;  // 1 to 9, then 0
constexpr int Letters = 26;
constexpr int Digits = 10;

constexpr const char* PadButtons[] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};

// Both characters go through unsigned char because tolower of a negative char value is undefined.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string KeyName(int code) {
    if (code >= FirstLetter && code < FirstLetter + Letters) {
        return std::string(1, static_cast<char>('A' + code - FirstLetter));
    }
    if (code >= FirstDigit && code < FirstDigit + Digits) {
        // The digit keys run from 1 to 9 and end with 0, so code 30 gives (0 + 1) % 10 = 1, and
        // code 39 gives 10 % 10 = 0.
        return std::string(1, static_cast<char>('0' + (code - FirstDigit + 1) % 10));
    }
    for (const NamedKey& key : OtherKeys) {
        if (key.code == code) {
            return key.name;
        }
    }
    return {};
}

// 26 letters, 10 digits and every table entry.
int KeyCount() { return Letters + Digits + static_cast<int>(std::size(OtherKeys)); }

// Expects an index from 0 to KeyCount() - 1: indexes 0 to 35 give codes 4 to 39, and each later
// index reads the table from its start.
int KeyCodeAt(int index) {
    if (index < Letters + Digits) {
        return FirstLetter + index;  // the letters and digits are one run of numbers
    }
    return OtherKeys[index - Letters - Digits].code;
}

// Compares the name with each listed key's name in turn, so "a" and "A" both give code 4. Unknown
// names give None.
int KeyCode(const std::string& name) {
    for (int i = 0; i < KeyCount(); ++i) {
        if (SameName(name, KeyName(KeyCodeAt(i)))) {
            return KeyCodeAt(i);
        }
    }
    return None;
}

int PadButtonCount() { return static_cast<int>(std::size(PadButtons)); }

// The button's number is its position in PadButtons, so "A" gives 0 and "dpup" gives 11.
int PadButton(const std::string& name) {
    for (int i = 0; i < PadButtonCount(); ++i) {
        if (SameName(name, PadButtons[i])) {
            return i;
        }
    }
    return None;
}

std::string PadButtonName(int button) {
    // A number outside 0 to PadButtonCount() - 1 gives an empty name.
    return button >= 0 && button < PadButtonCount() ? PadButtons[button] : "";
}

}  // namespace platform::input_names
