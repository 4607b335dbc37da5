// The player's settings: how the window shows the picture, and which keys and controller
// buttons do what. They are read from plain "key = value" lines (a line starting with # is a
// comment); a line that cannot be used is a problem, and its setting keeps its default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::settings {

enum class Scaling : uint8_t {
    Sharp,    // a whole multiple, nearest neighbour, then smoothly to the size that fits
    Integer,  // whole multiples only, with borders
    Nearest,  // each window pixel the nearest display pixel
    Smooth,   // smoothly, straight from the display
};

enum class Renderer : uint8_t { Auto, Hardware, Processor };

// What a key or a controller button can do: the game's keys (each gives the value its key on the
// keyboard gives), the window's own keys, and the joystick's buttons.
enum class Action : uint8_t {
    Up,
    Down,
    Left,
    Right,
    Escape,
    Enter,
    Yes,
    No,
    PasswordKey,
    Fullscreen,
    Screenshot,
    Pause,
    Button1,
    Button2,
};
constexpr int ActionCount = 14;

struct Settings {
    Scaling scaling = Scaling::Sharp;
    bool squarePixels = false;  // the picture 16:10 with square pixels instead of 4:3
    bool fullscreen = false;
    int windowWidth = 0;  // 0: as large a whole multiple of the picture as fits the desktop
    int windowHeight = 0;
    Renderer renderer = Renderer::Auto;
    bool vsync = true;
    bool pauseUnfocused = true;
    bool record = true;  // every session in a window recorded into the game directory
    std::vector<int> keys[ActionCount];        // physical keys (input_names numbers)
    std::vector<int> padButtons[ActionCount];  // controller buttons (input_names numbers)
};

// Every setting at its default, the keys and buttons as they have always been.
Settings Defaults();

struct Problem {
    int line = 0;  // 1 for the first line
    std::string what;
};

struct Parsed {
    Settings settings = Defaults();    // the defaults, with what the lines set
    std::vector<std::string> present;  // each setting a line sets (or tries to), once
    std::vector<Problem> problems;     // each line that cannot be used
};

Parsed Parse(const std::string& text);

// Sets one setting from its key and value text; false, with what is wrong, when it cannot.
bool Apply(const std::string& key, const std::string& value, Settings& settings,
           std::string& error);

// The whole file with every setting at its default, each after a line that explains it.
std::string DefaultText();
// The text with the settings it lacks added at the end, at their defaults and explained; every
// line it had is kept.
std::string WithMissing(const std::string& text, const std::vector<std::string>& present);
// The text with the setting's line given this value (added at the end when there is none); every
// other line is kept.
std::string WithValue(const std::string& text, const std::string& key, const std::string& value);

// The window size as its setting writes it: WIDTHxHEIGHT.
std::string WindowSizeText(int width, int height);

// Every setting's key, in the order the file lists them.
std::vector<std::string> Keys();

}  // namespace platform::settings
