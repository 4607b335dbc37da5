/*
 * Reads, checks and writes a settings file of "key = value" lines. One table of entries (the plain
 * settings, then key. entries for actions with default keys, then pad. entries for every action)
 * gives each key's default, its help and the order in the file. Defaults runs every entry's
 * default through Apply, and Parse runs the file's lines through it too, gathering problems by
 * line number and the keys present. WithMissing then appends what the file lacks, and WithValue
 * rewrites a single setting, such as the window's size, leaving every other line as it stood.
 */
#include "platform/settings.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/input_names.h"

namespace platform::settings {
namespace {

// Window sides outside 100 to 16384 are refused by WindowSize.
constexpr int SmallestWindow = 100;
constexpr int LargestWindow = 16384;

struct ActionName {
    Action action;
    const char* name;
    const char* keys;     // the default keys
    const char* buttons;  // the default controller buttons
};

// Looked up by name, and the index into the bindings comes from each row's action, so row order
// sets only the order in the file. A null keys marks an action with no key. setting at all.
constexpr ActionName Actions[] = {
    {Action::Up, "up", "Up", "none"},
    {Action::Down, "down", "Down", "none"},
    {Action::Left, "left", "Left", "none"},
    {Action::Right, "right", "Right", "none"},
    {Action::Escape, "escape", "Escape", "back"},
    {Action::Enter, "enter", "Return, Keypad Enter", "start"},
    {Action::Yes, "y", "Y", "y"},
    {Action::No, "n", "N", "x"},
    {Action::PasswordKey, "p", "P", "none"},
    {Action::Fullscreen, "fullscreen", "F11", "none"},
    {Action::Screenshot, "screenshot", "F12", "none"},
    {Action::Pause, "pause", "Pause", "none"},
    {Action::Button1, "button1", nullptr, "a"},
    {Action::Button2, "button2", nullptr, "b"},
};
static_assert(std::size(Actions) == ActionCount);

struct Choice {
    const char* name;
    int value;
};

constexpr Choice ScalingChoices[] = {{"sharp", static_cast<int>(Scaling::Sharp)},
                                     {"integer", static_cast<int>(Scaling::Integer)},
                                     {"nearest", static_cast<int>(Scaling::Nearest)},
                                     {"smooth", static_cast<int>(Scaling::Smooth)}};
// The value becomes squarePixels: 0 for 4:3, 1 for square.
constexpr Choice AspectChoices[] = {{"4:3", 0}, {"square", 1}};
constexpr Choice RendererChoices[] = {{"auto", static_cast<int>(Renderer::Auto)},
                                      {"hardware", static_cast<int>(Renderer::Hardware)},
                                      {"processor", static_cast<int>(Renderer::Processor)}};
// Several spellings for each side; matched after lowering, so "Yes" and "ON" are read too.
constexpr Choice YesNo[] = {{"yes", 1}, {"no", 0},  {"true", 1}, {"false", 0},
                            {"on", 1},  {"off", 0}, {"1", 1},    {"0", 0}};

// The settings of the file: key, default and the line that explains it (none for a key of a
// group explained before it).
struct Line {
    const char* key;
    const char* value;
    const char* help;
};

// The order here is the order written to the file. Help that goes on past a line carries its own
// "\n# " so that each line of it stays a comment.
constexpr Line Plain[] = {
    {"scaling", "sharp",
     "How the picture fills the window: sharp (a whole multiple, then smoothly to fit), integer\n"
     "# (whole multiples only, with borders), nearest (every pixel its nearest) or smooth."},
    {"aspect", "4:3", "The picture's shape: 4:3 as on the monitors of its day, or square pixels."},
    {"fullscreen", "no",
     "Start in full screen (yes or no); Alt+Enter and the full screen key switch."},
    {"window", "auto",
     "The window's size, WIDTHxHEIGHT, remembered when the game ends; auto: as large a whole\n"
     "# multiple of the picture as fits the desktop."},
    {"renderer", "auto",
     "Who draws: auto (the graphics hardware, else the processor), hardware or processor."},
    {"vsync", "yes", "Show each picture in step with the monitor's refresh (yes or no)."},
    {"pause-unfocused", "yes", "Pause the game when the window loses the keyboard (yes or no)."},
    {"record", "yes",
     "Record every session in a window into recordings/ in the game directory, the last 20\n"
     "# kept, to watch again (rombix3 --play last) or send (yes or no)."},
};

constexpr const char* KeysHelp =
    "Keys: the keys that do each thing, by name (A, 5, Space, Up, Return, Keypad 8, F11,\n"
    "# Left Ctrl, ...), separated by commas; none for no key. A key named here gives what the\n"
    "# key it stands for gives, repeat included; any other key types what it always does.";
constexpr const char* PadHelp =
    "Controller buttons: a b x y back guide start leftstick rightstick leftshoulder\n"
    "# rightshoulder dpup dpdown dpleft dpright misc1 paddle1-paddle4 touchpad, separated by\n"
    "# commas; none for no button. button1 and button2 are the joystick's buttons; the stick\n"
    "# and the d-pad always move.";
constexpr const char* Header =
    "# Rombix 3 settings: one \"key = value\" a line; a line starting with # is a comment.\n"
    "# A setting left out, or one that cannot be read, has its default. See rombix3(6).\n";

// Only spaces and tabs are taken off; an all-blank text gives an empty string.
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// ASCII letters only; other bytes are left as they are.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

template <size_t N>
bool Choose(const Choice (&choices)[N], const std::string& value, int& chosen, std::string& error) {
    // On failure chosen is left untouched, and the error lists every name in table order, e.g.
    // "'Fuzzy' is not one of sharp, integer, nearest, smooth".
    std::string wanted = Lower(value);
    std::string names;
    for (const Choice& choice : choices) {
        if (wanted == choice.name) {
            chosen = choice.value;
            return true;
        }
    }
    for (size_t i = 0; i < N; ++i) {
        names += (i == 0 ? "" : ", ") + std::string(choices[i].name);
    }
    error = "'" + value + "' is not one of " + names;
    return false;
}

bool ChooseFlag(const std::string& value, bool& flag, std::string& error) {
    int chosen = 0;
    // The listing error of Choose is replaced: the table holds eight spellings and the message
    // names only yes and no.
    if (!Choose(YesNo, value, chosen, error)) {
        error = "'" + value + "' is neither yes nor no";
        return false;
    }
    flag = chosen != 0;
    return true;
}

bool Number(const std::string& text, int& number) {
    const char* end = text.data() + text.size();
    auto [at, fault] = std::from_chars(text.data(), end, number);
    // The whole text must be a number: trailing characters, overflow, an empty text and a leading
    // minus (even "-0") are all refused.
    return fault == std::errc{} && at == end && !text.empty() && text[0] != '-';
}

bool WindowSize(const std::string& value, Settings& settings, std::string& error) {
    if (Lower(value) == "auto") {
        settings.windowWidth = 0;
        settings.windowHeight = 0;
        return true;
    }
    // Lowering keeps the length, so the position found also splits the original text, and
    // "1280X960" reads as 1280 by 960.
    size_t x = Lower(value).find('x');
    int width = 0;
    int height = 0;
    if (x == std::string::npos || !Number(value.substr(0, x), width) ||
        !Number(value.substr(x + 1), height)) {
        error = "'" + value + "' is neither auto nor WIDTHxHEIGHT";
        return false;
    }
    // On either failure the settings keep their window size.
    if (std::min(width, height) < SmallestWindow || std::max(width, height) > LargestWindow) {
        error = "'" + value + "': each side from " + std::to_string(SmallestWindow) + " to " +
                std::to_string(LargestWindow);
        return false;
    }
    settings.windowWidth = width;
    settings.windowHeight = height;
    return true;
}

// A list of names separated by commas, each turned into its number; "none" or nothing is none.
bool Names(const std::string& value, int (*lookup)(const std::string&), const char* kind,
           std::vector<int>& numbers, std::string& error) {
    std::vector<int> found;
    if (Lower(Trim(value)) != "none" && !Trim(value).empty()) {
        size_t start = 0;
        // The loop runs up to and including the end, so a trailing comma yields an empty name and
        // the whole list fails.
        while (start <= value.size()) {
            size_t comma = value.find(',', start);
            // A lone "," names the comma key; a comma between names separates them.
            if (comma == start && Trim(value) == ",") {
                comma = std::string::npos;
            }
            std::string name = Trim(value.substr(start, comma - start));
            int number = lookup(name);
            if (number == input_names::None) {
                error = name.empty() ? "an empty name in the list"
                                     : std::string("no ") + kind + " is named '" + name + "'";
                return false;
            }
            // A name given twice is kept once, at its first place; on failure the existing list is
            // left as it was.
            if (std::find(found.begin(), found.end(), number) == found.end()) {
                found.push_back(number);
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    numbers = std::move(found);
    return true;
}

const ActionName* FindAction(const std::string& name) {
    for (const ActionName& action : Actions) {
        if (name == action.name) {
            return &action;
        }
    }
    return nullptr;
}

bool ApplyBinding(const std::string& key, const std::string& value, Settings& settings,
                  std::string& error, bool& known) {
    // Both prefixes are four characters long, so substr(4) is the action's name either way.
    bool isKey = key.starts_with("key.");
    bool isPad = key.starts_with("pad.");
    const ActionName* action = (isKey || isPad) ? FindAction(key.substr(4)) : nullptr;
    // A key. entry for an action without default keys (button1, button2) is unknown, as is any
    // other prefix or action name.
    known = action != nullptr && (isPad || action->keys != nullptr);
    if (!known) {
        return false;
    }
    auto index = static_cast<size_t>(action->action);
    return isKey ? Names(value, input_names::KeyCode, "key", settings.keys[index], error)
                 : Names(value, input_names::PadButton, "controller button",
                         settings.padButtons[index], error);
}

bool ApplyPlain(const std::string& key, const std::string& value, Settings& settings,
                std::string& error, bool& known) {
    known = true;
    int chosen = 0;
    if (key == "scaling") {
        bool ok = Choose(ScalingChoices, value, chosen, error);
        // Each choice keeps the earlier value when the text cannot be read.
        settings.scaling = ok ? static_cast<Scaling>(chosen) : settings.scaling;
        return ok;
    }
    if (key == "aspect") {
        bool ok = Choose(AspectChoices, value, chosen, error);
        settings.squarePixels = ok ? chosen != 0 : settings.squarePixels;
        return ok;
    }
    if (key == "renderer") {
        bool ok = Choose(RendererChoices, value, chosen, error);
        settings.renderer = ok ? static_cast<Renderer>(chosen) : settings.renderer;
        return ok;
    }
    if (key == "window") {
        return WindowSize(value, settings, error);
    }
    bool* flag = key == "fullscreen"        ? &settings.fullscreen
                 : key == "vsync"           ? &settings.vsync
                 : key == "pause-unfocused" ? &settings.pauseUnfocused
                 : key == "record"          ? &settings.record
                                            : nullptr;
    // A key matching none of the names above is unknown, and the false return is not an error of
    // its value.
    known = flag != nullptr;
    return known && ChooseFlag(value, *flag, error);
}

// A line of text holds no control characters but the tab (and the carriage return that ends
// lines written on other systems, taken off before).
bool IsText(const std::string& line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass, so UTF-8 text is kept.
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

// The key a line sets; empty for a comment, a blank line or a line without "=".
std::string KeyOf(const std::string& line) {
    std::string trimmed = Trim(line);
    size_t equals = trimmed.find('=');
    // "= 5" has an empty key too, and Parse treats it as a line that is not a setting.
    if (trimmed.empty() || trimmed[0] == '#' || equals == std::string::npos) {
        return {};
    }
    return Trim(trimmed.substr(0, equals));
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Text ending in a newline gives no empty last line, and empty text gives no lines; carriage
    // returns are kept.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct Entry {
    std::string key;
    std::string value;
    std::string help;  // empty: explained with the one before
};

std::vector<Entry> MakeEntries() {
    std::vector<Entry> entries;
    for (const Line& line : Plain) {
        entries.push_back({line.key, line.value, line.help});
    }
    for (const ActionName& action : Actions) {
        if (action.keys != nullptr) {
            // Only the first entry of each group carries the group's help, so it is printed once,
            // above that entry.
            entries.push_back({std::string("key.") + action.name, action.keys,
                               action.action == Action::Up ? KeysHelp : ""});
        }
    }
    for (const ActionName& action : Actions) {
        entries.push_back({std::string("pad.") + action.name, action.buttons,
                           action.action == Action::Up ? PadHelp : ""});
    }
    return entries;
}

// Made once: the table does not change.
const std::vector<Entry>& Entries() {
    // A function-local static is built once, on first use, even with threads.
    static const std::vector<Entry> entries = MakeEntries();
    return entries;
}

std::string EntryText(const Entry& entry) {
    // E.g. "\n# Show each picture in step with the monitor's refresh (yes or no).\nvsync = yes\n";
    // an entry without help gets only its line.
    std::string text = entry.help.empty() ? "" : "\n# " + entry.help + "\n";
    return text + entry.key + " = " + entry.value + "\n";
}

bool IsSetting(const std::string& key) {
    return std::any_of(Entries().begin(), Entries().end(),
                       [&](const Entry& entry) { return entry.key == key; });
}

}  // namespace

Settings Defaults() {
    // The defaults come from running the table's own values through Apply; errors are ignored, so
    // a table value Apply refuses leaves the Settings member's own initial value.
    static const Settings defaults = [] {
        Settings settings;
        std::string ignored;
        for (const Entry& entry : Entries()) {
            Apply(entry.key, entry.value, settings, ignored);
        }
        return settings;
    }();
    return defaults;
}

bool Apply(const std::string& key, const std::string& value, Settings& settings,
           std::string& error) {
    bool known = false;
    // A dot sends the key to the bindings, so "key.up" and "pad.a" are read there; everything else
    // is a plain setting.
    bool applied = key.find('.') != std::string::npos
                       ? ApplyBinding(key, value, settings, error, known)
                       : ApplyPlain(key, value, settings, error, known);
    if (!known) {
        error = "unknown setting '" + key + "'";
        return false;
    }
    if (!applied) {
        // E.g. "vsync: 'maybe' is neither yes nor no".
        error = key + ": " + error;
    }
    return applied;
}

Parsed Parse(const std::string& text) {
    Parsed parsed;
    Settings& settings = parsed.settings;
    std::vector<std::string>& present = parsed.present;
    std::vector<Problem>& problems = parsed.problems;
    std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Problems are numbered from 1, as an editor counts lines.
        int number = static_cast<int>(i) + 1;
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!IsText(line)) {
            problems.push_back({number, "not a line of text"});
            continue;
        }
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        std::string key = KeyOf(line);
        if (key.empty()) {
            problems.push_back({number, "not a setting: KEY = VALUE expected"});
            continue;
        }
        // The first line of a key wins; any later one is reported and ignored. Unknown keys are
        // never recorded, so each repeat of one is reported as unknown.
        if (std::find(present.begin(), present.end(), key) != present.end()) {
            problems.push_back({number, key + " is set already, on a line before; not again"});
            continue;
        }
        std::string error;
        // The value is everything after the first "=", trimmed, so a value may itself contain "=".
        if (!Apply(key, Trim(trimmed.substr(trimmed.find('=') + 1)), settings, error)) {
            problems.push_back({number, error});
        }
        // A setting that is there, even with a value that cannot be read, is the player's line:
        // it is not added again.
        if (IsSetting(key)) {
            // Unknown keys are not recorded, so WithMissing would still add the real default for a
            // misspelt key.
            present.push_back(key);
        }
    }
    return parsed;
}

std::string DefaultText() {
    // Every entry, help included, after the header.
    std::string text = Header;
    for (const Entry& entry : Entries()) {
        text += EntryText(entry);
    }
    return text;
}

std::string WithMissing(const std::string& text, const std::vector<std::string>& present) {
    std::string result = text;
    bool added = false;
    std::string lastHelp;
    for (const Entry& entry : Entries()) {
        // lastHelp follows the help of the group the entry belongs to, even when its first entry
        // is in the file.
        lastHelp = entry.help.empty() ? lastHelp : entry.help;
        if (std::find(present.begin(), present.end(), entry.key) != present.end()) {
            continue;
        }
        // The appended lines must start on a line of their own.
        if (!added && !result.empty() && result.back() != '\n') {
            result += '\n';
        }
        Entry shown = entry;
        // The first entry added shows its group's help; after it, an entry shows help only when it
        // starts a group.
        shown.help = (!added || !entry.help.empty()) ? lastHelp : "";
        // Text that is empty or only blank space is dropped and started afresh with the header, as
        // if no file had been there.
        if (!added && present.empty() && text.find_first_not_of(" \t\r\n") == std::string::npos) {
            result = Header;
        }
        result += EntryText(shown);
        added = true;
    }
    // When every key is present the text comes back unchanged.
    return result;
}

std::string WithValue(const std::string& text, const std::string& key, const std::string& value) {
    std::vector<std::string> lines = SplitLines(text);
    std::string result;
    bool replaced = false;
    for (const std::string& line : lines) {
        if (!replaced && KeyOf(line) == key) {
            // Only the first line setting the key is replaced; a line that ended in a carriage
            // return keeps its CRLF ending.
            result += key + " = " + value + (line.ends_with('\r') ? "\r\n" : "\n");
            replaced = true;
        } else {
            result += line + "\n";
        }
    }
    // Empty text skips this and just gets the new line.
    if (!text.empty() && !text.ends_with('\n')) {
        result.pop_back();  // the last line had no end, and keeps none
        if (!replaced) {
            result += '\n';
        }
    }
    if (!replaced) {
        result += key + " = " + value + "\n";
    }
    return result;
}

std::string WindowSizeText(int width, int height) {
    // The same WIDTHxHEIGHT form that WindowSize reads back, e.g. "1280x960".
    return std::to_string(width) + "x" + std::to_string(height);
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    // Every key the file can hold, in the file's order.
    for (const Entry& entry : Entries()) {
        keys.push_back(entry.key);
    }
    return keys;
}

}  // namespace platform::settings
