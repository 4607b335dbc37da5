#include "platform/sdl/bindings.h"

#include <algorithm>

namespace platform::sdl::bindings {
namespace {

struct BindingsState {
    settings::Settings settings = settings::Defaults();
};

BindingsState bindings;

// The keyboard's values of the game's keys; the letters in lower case.
constexpr BiosKey GameKeys[] = {
    {0, 72},   {0, 80},   {0, 75},   {0, 77},  // the arrows
    {27, 1},   {13, 28},                       // Esc, Enter
    {'y', 21}, {'n', 49}, {'p', 25},           // Y, N, p
};

// The keys whose own value is the action's: bound to it, they work as they always have.
struct OwnKey {
    Action action;
    int number;
};
constexpr OwnKey OwnKeys[] = {
    {Action::Up, 82},     {Action::Down, 81},        {Action::Left, 80},  {Action::Right, 79},
    {Action::Escape, 41}, {Action::Enter, 40},       {Action::Enter, 88}, {Action::Yes, 28},
    {Action::No, 17},     {Action::PasswordKey, 19},
};

constexpr int FirstLetter = 4;
constexpr int LastLetter = 29;
constexpr int FirstDigit = 30;  // 1 to 9, then 0
constexpr int LastDigit = 39;

// Letters and digits are the keys that type them in the desktop's layout; the other keys are
// known by their place.
bool Matches(int number, SDL_Scancode scan, SDL_Keycode key) {
    if (number >= FirstLetter && number <= LastLetter) {
        return key == SDLK_a + (number - FirstLetter);
    }
    if (number >= FirstDigit && number <= LastDigit) {
        return key == (number == LastDigit ? SDLK_0 : SDLK_1 + (number - FirstDigit));
    }
    return static_cast<int>(scan) == number;
}

bool Capital(uint16_t modifiers) {
    return ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
}

}  // namespace

void Set(const settings::Settings& settings) { bindings.settings = settings; }

std::optional<Action> KeyAction(SDL_Scancode scan, SDL_Keycode key) {
    for (int i = 0; i < settings::ActionCount; ++i) {
        for (int number : bindings.settings.keys[i]) {
            if (Matches(number, scan, key)) {
                return static_cast<Action>(i);
            }
        }
    }
    return std::nullopt;
}

bool IsOwnKey(Action action, SDL_Scancode scan, SDL_Keycode key) {
    return std::any_of(std::begin(OwnKeys), std::end(OwnKeys), [&](const OwnKey& own) {
        return own.action == action && Matches(own.number, scan, key);
    });
}

bool ButtonDoes(int button, Action action) {
    const std::vector<int>& buttons = bindings.settings.padButtons[static_cast<int>(action)];
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

std::optional<Action> ButtonAction(int button) {
    for (int i = 0; i < settings::ActionCount; ++i) {
        if (ButtonDoes(button, static_cast<Action>(i))) {
            return static_cast<Action>(i);
        }
    }
    return std::nullopt;
}

std::optional<BiosKey> GameKey(Action action, uint16_t modifiers) {
    auto index = static_cast<size_t>(action);
    if (index >= std::size(GameKeys)) {
        return std::nullopt;
    }
    BiosKey key = GameKeys[index];
    if (key.character >= 'a' && key.character <= 'z' && Capital(modifiers)) {
        key.character = static_cast<uint8_t>(key.character - 'a' + 'A');
    }
    return key;
}

bool IsWindowAction(Action action) {
    return action == Action::Fullscreen || action == Action::Screenshot || action == Action::Pause;
}

}  // namespace platform::sdl::bindings
