/*
 * Tests the settings text format. Parse turns text into Settings, a list of problems with line
 * numbers, and the set of keys present. DefaultText, Defaults and Keys describe the default file.
 * WithMissing appends default lines for keys not present, and WithValue replaces one setting's
 * value in place. A bad line keeps its setting's default, and the lines after it are still read.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include "platform/input_names.h"

namespace {

using namespace platform;
using namespace platform::settings;

// Key bindings are indexed by the action's integer value, and each entry is a list of key codes.
std::vector<int> KeysOf(const Settings& s, Action action) {
    return s.keys[static_cast<int>(action)];
}

TEST(Settings, TheDefaultFileReadsAsTheDefaults) {
    Parsed read = Parse(DefaultText());
    EXPECT_TRUE(read.problems.empty());
    // The default text mentions every known key.
    EXPECT_EQ(read.present, Keys());
    Settings d = Defaults();
    EXPECT_EQ(d.scaling, Scaling::Sharp);
    EXPECT_FALSE(d.squarePixels);
    EXPECT_TRUE(d.vsync);
    EXPECT_TRUE(d.pauseUnfocused);
    EXPECT_TRUE(d.record);
    EXPECT_EQ(d.windowWidth, 0);
    for (int i = 0; i < ActionCount; ++i) {
        EXPECT_EQ(read.settings.keys[i], d.keys[i]) << i;
        EXPECT_EQ(read.settings.padButtons[i], d.padButtons[i]) << i;
    }
    // Enter defaults to two keys, looked up by name so the test does not depend on the codes.
    EXPECT_EQ(KeysOf(d, Action::Enter), (std::vector<int>{input_names::KeyCode("Return"),
                                                          input_names::KeyCode("Keypad Enter")}));
    EXPECT_EQ(d.padButtons[static_cast<int>(Action::Button1)],
              std::vector<int>{input_names::PadButton("a")});
}

TEST(Settings, GoodLinesSetTheirSettings) {
    // This input mixes surrounding spaces, a missing space around '=', a trailing carriage return,
    // upper-case values and names, off for no, none for an empty list, and an empty value.
    Parsed read = Parse(
        "# mine\n"
        "scaling = integer\n"
        "  aspect=square  \r\n"
        "fullscreen = YES\n"
        "window = 1280x960\n"
        "renderer = processor\n"
        "vsync = off\n"
        "pause-unfocused = no\n"
        "record = no\n"
        "key.up = w, Up , keypad 8\n"
        "key.escape = none\n"
        "pad.button1 = A, rightshoulder\n"
        "pad.enter =\n");
    // Names in lists are trimmed and matched without regard to case, so " Up " and "keypad 8"
    // resolve.
    EXPECT_TRUE(read.problems.empty()) << read.problems[0].what;
    const Settings& s = read.settings;
    EXPECT_EQ(s.scaling, Scaling::Integer);
    EXPECT_TRUE(s.squarePixels);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.windowHeight, 960);
    EXPECT_EQ(s.renderer, Renderer::Processor);
    EXPECT_FALSE(s.vsync);
    EXPECT_FALSE(s.pauseUnfocused);
    EXPECT_FALSE(s.record);
    EXPECT_EQ(KeysOf(s, Action::Up), (std::vector<int>{26, 82, 96}));
    EXPECT_TRUE(KeysOf(s, Action::Escape).empty());
    EXPECT_EQ(s.padButtons[static_cast<int>(Action::Button1)], (std::vector<int>{0, 10}));
    EXPECT_TRUE(s.padButtons[static_cast<int>(Action::Enter)].empty());
    // Thirteen lines with one comment leave 12 settings present.
    EXPECT_EQ(read.present.size(), 12u);
}

// Each bad line is named by its number and keeps its setting's default; the lines after it
// are read.
TEST(Settings, BadLinesAreNamedAndKeepTheDefault) {
    struct Case {
        const char* line;
        const char* problem;
    };
    const Case cases[] = {
        {"scaling = blurry", "scaling: 'blurry' is not one of sharp, integer, nearest, smooth"},
        {"aspect = 16:9", "aspect: '16:9' is not one of 4:3, square"},
        {"vsync = maybe", "vsync: 'maybe' is neither yes nor no"},
        {"record = sometimes", "record: 'sometimes' is neither yes nor no"},
        {"renderer = gpu", "renderer: 'gpu' is not one of auto, hardware, processor"},
        {"window = 640", "window: '640' is neither auto nor WIDTHxHEIGHT"},
        {"window = 640x-480", "window: '640x-480' is neither auto nor WIDTHxHEIGHT"},
        {"window = 20x20", "window: '20x20': each side from 100 to 16384"},
        {"window = 99999999999x480", "neither auto nor WIDTHxHEIGHT"},
        {"colour = blue", "unknown setting 'colour'"},
        {"key.jump = Space", "unknown setting 'key.jump'"},
        {"key.button1 = Space", "unknown setting 'key.button1'"},
        {"key.up = W, Wheel", "key.up: no key is named 'Wheel'"},
        {"key.up = W,,S", "key.up: an empty name in the list"},
        {"pad.enter = select", "pad.enter: no controller button is named 'select'"},
        {"just words", "not a setting: KEY = VALUE expected"},
        {"= yes", "not a setting: KEY = VALUE expected"},
        {"vsync = no<NUL>", "not a line of text"},
        {"scaling = \x01nearest", "not a line of text"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        // A C string in the table cannot carry an embedded NUL, so the marker is swapped for a
        // real NUL byte.
        if (line.ends_with("<NUL>")) {
            line.replace(line.size() - 5, 5, 1, '\0');
        }
        Parsed read = Parse("# first\n" + line + "\nfullscreen = yes\n");
        ASSERT_EQ(read.problems.size(), 1u) << c.line;
        EXPECT_EQ(read.problems[0].line, 2) << c.line;
        // Messages are matched as substrings, so a longer wording still passes.
        EXPECT_NE(read.problems[0].what.find(c.problem), std::string::npos)
            << c.line << ": " << read.problems[0].what;
        Settings d = Defaults();
        EXPECT_EQ(read.settings.scaling, d.scaling) << c.line;
        EXPECT_EQ(read.settings.windowWidth, d.windowWidth) << c.line;
        EXPECT_EQ(read.settings.vsync, d.vsync) << c.line;
        EXPECT_EQ(KeysOf(read.settings, Action::Up), KeysOf(d, Action::Up)) << c.line;
        EXPECT_TRUE(read.settings.fullscreen) << c.line;
    }
}

TEST(Settings, ASettingGivenTwiceKeepsTheFirst) {
    Parsed read = Parse("scaling = nearest\nscaling = smooth\n");
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].line, 2);
    EXPECT_EQ(read.settings.scaling, Scaling::Nearest);
}

TEST(Settings, MissingSettingsAreAddedAndEveryLineKept) {
    // A # after a value does not start a comment: it becomes part of the key name and makes the
    // line bad. The last line has no final newline.
    const std::string mine =
        "# my own words\n"
        "scaling = smooth\n"
        "key.up = W   # not a comment: a bad name\n"
        "\n"
        "nonsense";
    Parsed read = Parse(mine);
    std::string fuller = WithMissing(mine, read.present);
    EXPECT_EQ(fuller.substr(0, mine.size()), mine);
    Parsed again = Parse(fuller);
    EXPECT_EQ(again.present.size(), Keys().size());
    EXPECT_EQ(again.settings.scaling, Scaling::Smooth);
    // The appended default lines add no problems of their own.
    EXPECT_EQ(again.problems.size(), read.problems.size());
    // Once every key is present, WithMissing returns its input unchanged.
    EXPECT_EQ(WithMissing(fuller, again.present), fuller);  // nothing more to add
    // An empty file becomes the whole default file.
    EXPECT_EQ(WithMissing("", {}), DefaultText());
}

TEST(Settings, AValueIsWrittenOverItsOwnLineOnly) {
    const std::string mine = "# size\nwindow = auto\r\nvsync = no\n# end";
    // Only the window line's value changes; its carriage return and every other line are kept.
    EXPECT_EQ(WithValue(mine, "window", "800x600"),
              "# size\nwindow = 800x600\r\nvsync = no\n# end");
    // A key that is absent is appended at the end, with a newline added first if the text lacked
    // one.
    EXPECT_EQ(WithValue("vsync = no\n", "window", "800x600"), "vsync = no\nwindow = 800x600\n");
    EXPECT_EQ(WithValue("vsync = no", "window", "800x600"), "vsync = no\nwindow = 800x600\n");
    // Only the first occurrence is replaced, and it is rewritten as key = value with spaces.
    EXPECT_EQ(WithValue("window=1x1\nwindow = 2x2\n", "window", "3x3"),
              "window = 3x3\nwindow = 2x2\n");
}

}  // namespace
