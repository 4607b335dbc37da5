/*
 * Turns a page key event into the BIOS character and scan code by trying its cases in a fixed
 * order; NamedKeys and LetterScan are tables it searches. IsModifierKey and KeyIdentity answer
 * separate questions for the held key.
 */
#include "platform/web/key_map.h"

namespace platform::web {
namespace {

struct KeyEntry {
    std::string_view key;
    BiosKey value;
};

// The extended keys (0, then the scan code) and the keys with a control character of their
// own. The keypad without Num Lock names its keys as these.
constexpr KeyEntry NamedKeys[] = {
    {"F1", {0, 59}},        {"F2", {0, 60}},        {"F3", {0, 61}},         {"F4", {0, 62}},
    {"F5", {0, 63}},        {"F6", {0, 64}},        {"F7", {0, 65}},         {"F8", {0, 66}},
    {"F9", {0, 67}},        {"F10", {0, 68}},       {"Home", {0, 71}},       {"ArrowUp", {0, 72}},
    {"PageUp", {0, 73}},    {"ArrowLeft", {0, 75}}, {"ArrowRight", {0, 77}}, {"End", {0, 79}},
    {"ArrowDown", {0, 80}}, {"PageDown", {0, 81}},  {"Insert", {0, 82}},     {"Delete", {0, 83}},
    {"Escape", {27, 1}},    {"Enter", {13, 28}},    {"Backspace", {8, 14}},  {"Tab", {9, 15}},
};

constexpr std::string_view ModifierKeys[] = {
    "Shift",      "Control", "Alt",    "AltGraph", "Meta",  "OS",     "CapsLock",   "NumLock",
    "ScrollLock", "Fn",      "FnLock", "Hyper",    "Super", "Symbol", "SymbolLock",
};

// The letters' scan codes, a to z, for the control characters Ctrl+A to Ctrl+Z.
constexpr uint8_t LetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The index 0 to 25 of a single letter in either case; anything else gives nothing.
std::optional<int> Letter(std::string_view key) {
    if (key.size() != 1) {
        return std::nullopt;
    }
    char c = key[0];
    if (c >= 'a' && c <= 'z') {
        return c - 'a';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    return std::nullopt;
}

}  // namespace

std::optional<BiosKey> KeyValue(std::string_view key, uint8_t modifiers) {
    if ((modifiers & ModLeftAlt) != 0) {
        return std::nullopt;
    }
    // Checked before the table, which would give Tab's own character 9.
    if (key == "Tab" && (modifiers & ModShift) != 0) {
        return BiosKey{0, 15};  // back tab
    }
    // Named keys come before the Ctrl test, so Ctrl with one of them gives the same value as
    // without.
    for (const KeyEntry& entry : NamedKeys) {
        if (entry.key == key) {
            return entry.value;
        }
    }
    if ((modifiers & ModCtrl) != 0) {
        if (auto letter = Letter(key)) {
            // For example, Ctrl+C is letter 2, which gives character 3 and scan code 46.
            return BiosKey{static_cast<uint8_t>(*letter + 1), LetterScan[*letter]};
        }
        return std::nullopt;
    }
    // Only a single printable ASCII byte is left to match here; its scan code is 0.
    if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F) {
        return BiosKey{static_cast<uint8_t>(key[0]), 0};
    }
    return std::nullopt;
}

bool IsModifierKey(std::string_view key) {
    for (std::string_view modifier : ModifierKeys) {
        if (modifier == key) {
            return true;
        }
    }
    return false;
}

int KeyIdentity(std::string_view code) {
    // 32-bit FNV-1a over the code's bytes, cut to 31 bits so the int is never negative; two codes
    // can give the same number.
    uint32_t hash = 2166136261u;
    for (char c : code) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return static_cast<int>(hash & 0x7FFFFFFF);
}

}  // namespace platform::web
