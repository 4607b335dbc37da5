#include "platform/sdl/keys.h"

#include <iterator>

#include "platform/keyboard.h"
#include "platform/sdl/bindings.h"
#include "platform/sdl/frame_log.h"
#include "platform/sdl/typematic.h"

namespace platform::sdl {
namespace {

struct KeyEntry {
    SDL_Keycode key;
    BiosKey value;
};

// The extended keys: 0, then the scan code.
constexpr KeyEntry ExtendedKeys[] = {
    {SDLK_F1, {0, 59}},     {SDLK_F2, {0, 60}},     {SDLK_F3, {0, 61}},
    {SDLK_F4, {0, 62}},     {SDLK_F5, {0, 63}},     {SDLK_F6, {0, 64}},
    {SDLK_F7, {0, 65}},     {SDLK_F8, {0, 66}},     {SDLK_F9, {0, 67}},
    {SDLK_F10, {0, 68}},    {SDLK_HOME, {0, 71}},   {SDLK_UP, {0, 72}},
    {SDLK_PAGEUP, {0, 73}}, {SDLK_LEFT, {0, 75}},   {SDLK_RIGHT, {0, 77}},
    {SDLK_END, {0, 79}},    {SDLK_DOWN, {0, 80}},   {SDLK_PAGEDOWN, {0, 81}},
    {SDLK_INSERT, {0, 82}}, {SDLK_DELETE, {0, 83}},
};

// Keys that give a control character of their own.
constexpr KeyEntry ControlKeys[] = {
    {SDLK_ESCAPE, {27, 1}},    {SDLK_RETURN, {13, 28}}, {SDLK_KP_ENTER, {13, 28}},
    {SDLK_BACKSPACE, {8, 14}}, {SDLK_TAB, {9, 15}},
};

// The keypad without Num Lock: the extended keys printed on it.
struct KeypadEntry {
    SDL_Scancode scan;
    SDL_Keycode key;
};
constexpr KeypadEntry KeypadKeys[] = {
    {SDL_SCANCODE_KP_7, SDLK_HOME},   {SDL_SCANCODE_KP_8, SDLK_UP},
    {SDL_SCANCODE_KP_9, SDLK_PAGEUP}, {SDL_SCANCODE_KP_4, SDLK_LEFT},
    {SDL_SCANCODE_KP_6, SDLK_RIGHT},  {SDL_SCANCODE_KP_1, SDLK_END},
    {SDL_SCANCODE_KP_2, SDLK_DOWN},   {SDL_SCANCODE_KP_3, SDLK_PAGEDOWN},
    {SDL_SCANCODE_KP_0, SDLK_INSERT}, {SDL_SCANCODE_KP_PERIOD, SDLK_DELETE},
};

// The letters' scan codes, a to z, for the control characters Ctrl+A to Ctrl+Z.
constexpr uint8_t LetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct KeysState {
    bool textFollows = false;  // the last key down is the held key and its text is to come
};

KeysState keys;

std::optional<BiosKey> Lookup(const KeyEntry* table, size_t count, SDL_Keycode key) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].key == key) {
            return table[i].value;
        }
    }
    return std::nullopt;
}

SDL_Keycode KeypadAsExtended(SDL_Keycode key, SDL_Scancode scan, uint16_t modifiers) {
    if (modifiers & KMOD_NUM) {
        return key;
    }
    for (const KeypadEntry& entry : KeypadKeys) {
        if (entry.scan == scan) {
            return entry.key;
        }
    }
    return key;
}

bool Ctrl(uint16_t modifiers) { return (modifiers & KMOD_CTRL) != 0; }
bool LeftAlt(uint16_t modifiers) { return (modifiers & KMOD_LALT) != 0; }

bool IsModifier(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

// Keypad keys that type their character: the marks always, the digits and the point with Num
// Lock (without it they are the extended keys printed on them). Their key values carry the
// scan-code mask, as no other text key's does.
bool KeypadText(SDL_Keycode key, uint16_t modifiers) {
    switch (key) {
        case SDLK_KP_DIVIDE:
        case SDLK_KP_MULTIPLY:
        case SDLK_KP_MINUS:
        case SDLK_KP_PLUS:
            return true;
        default:
            return key >= SDLK_KP_1 && key <= SDLK_KP_PERIOD && (modifiers & KMOD_NUM) != 0;
    }
}

uint64_t Now() { return SDL_GetTicks64(); }

}  // namespace

std::optional<BiosKey> MappedKey(SDL_Keycode key, SDL_Scancode scan, uint16_t modifiers) {
    key = KeypadAsExtended(key, scan, modifiers);
    if (key == SDLK_TAB && (modifiers & KMOD_SHIFT)) {
        return BiosKey{0, 15};  // back tab
    }
    if (auto value = Lookup(ExtendedKeys, std::size(ExtendedKeys), key)) {
        return value;
    }
    if (auto value = Lookup(ControlKeys, std::size(ControlKeys), key)) {
        return value;
    }
    if (Ctrl(modifiers) && key >= SDLK_a && key <= SDLK_z) {
        int letter = key - SDLK_a;
        return BiosKey{static_cast<uint8_t>(letter + 1), LetterScan[letter]};
    }
    return std::nullopt;
}

bool TypesText(SDL_Keycode key, uint16_t modifiers) {
    if (IsModifier(key) || Ctrl(modifiers) || LeftAlt(modifiers)) {
        return false;
    }
    return KeypadText(key, modifiers) ||
           ((key & SDLK_SCANCODE_MASK) == 0 && key >= SDLK_SPACE && key != SDLK_DELETE);
}

void HandleKeyDown(const SDL_KeyboardEvent& event) {
    keys.textFollows = false;
    if (event.repeat != 0) {
        return;  // the desktop's repeat; the typematic makes our own
    }
    const SDL_Keysym& sym = event.keysym;
    auto action = bindings::KeyAction(sym.scancode, sym.sym);
    auto bound = action && !bindings::IsOwnKey(*action, sym.scancode, sym.sym)
                     ? bindings::GameKey(*action, sym.mod)
                     : std::nullopt;
    if (bound) {
        frame_log::Line("key", sym.scancode);
        typematic::KeyDown(sym.scancode, Now());
        keyboard::Press(bound->character, bound->scan);
        typematic::SetValue(bound->character, bound->scan);
        return;
    }
    if (IsModifier(sym.sym)) {
        return;
    }
    if (LeftAlt(sym.mod)) {
        typematic::ReleaseAll();
        return;  // Alt combinations type nothing here
    }
    frame_log::Line("key", sym.scancode);
    typematic::KeyDown(sym.scancode, Now());
    if (auto value = MappedKey(sym.sym, sym.scancode, sym.mod)) {
        keyboard::Press(value->character, value->scan);
        typematic::SetValue(value->character, value->scan);
    } else if (TypesText(sym.sym, sym.mod)) {
        keys.textFollows = true;
    }
}

void HandleKeyUp(const SDL_KeyboardEvent& event) { typematic::KeyUp(event.keysym.scancode); }

void HandleText(const SDL_TextInputEvent& event) {
    if (!keys.textFollows) {
        return;  // the text of a desktop repeat, or of a key that already gave its value
    }
    keys.textFollows = false;
    auto character = static_cast<unsigned char>(event.text[0]);
    if (character < 0x20 || character >= 0x7F || event.text[1] != 0) {
        return;  // only plain ASCII characters exist on this keyboard
    }
    keyboard::Press(character, 0);
    typematic::SetValue(character, 0);
}

void ReleaseKeys() {
    typematic::ReleaseAll();
    keys.textFollows = false;
}

void PressRepeats() { typematic::PressDue(Now()); }

uint64_t NextRepeatMillis() { return typematic::NextDue(); }

void ResetKeys() {
    keys = KeysState{};
    typematic::Reset();
}

}  // namespace platform::sdl
