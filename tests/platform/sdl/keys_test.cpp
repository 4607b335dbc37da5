/*
 * Tests the desktop keyboard path. MappedKey turns an SDL keycode, scancode and modifiers into a
 * BIOS character and scan code, or into nothing when the key's value must come from its text.
 * HandleKeyDown, HandleText and HandleKeyUp fill the game's keyboard buffer and start or stop key
 * repeat, and the tests read the buffer back through keyboard::ReadKey. bindings::Set installs key
 * bindings from settings. The fixtures reset the keys before each test, and BoundKeysTest
 * reinstalls the default bindings afterwards so later tests start from them.
 */
#include "platform/sdl/keys.h"

#include <cstring>

#include "machine_fixture.h"
#include "platform/keyboard.h"
#include "platform/sdl/bindings.h"
#include "platform/sdl/typematic.h"
#include "platform/settings.h"

namespace {

using namespace platform;
using namespace platform::sdl;

// One expectation for MappedKey. character and code are the expected BIOS character and scan; a
// character of -1 means MappedKey must return no value.
struct MapCase {
    SDL_Keycode key;
    SDL_Scancode scan;
    uint16_t modifiers;
    int character;  // -1: no value of its own
    int code;
};

class MapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapTest, KeysGiveTheirBiosValues) {
    const MapCase& c = GetParam();
    auto value = MappedKey(c.key, c.scan, c.modifiers);
    if (c.character < 0) {
        EXPECT_FALSE(value.has_value()) << SDL_GetKeyName(c.key);
        return;
    }
    ASSERT_TRUE(value.has_value()) << SDL_GetKeyName(c.key);
    EXPECT_EQ(value->character, c.character) << SDL_GetKeyName(c.key);
    EXPECT_EQ(value->scan, c.code) << SDL_GetKeyName(c.key);
}

constexpr SDL_Scancode NoScan = SDL_SCANCODE_UNKNOWN;

// Extended keys give character 0 and their scan, for example up gives 72 and F10 gives 68.
// Shift+Tab gives 0 with scan 15, and Ctrl+C gives 3 with scan 46. Keypad 8 and 3 without Num Lock
// act as up and page down. Keypad 5 without Num Lock, a keypad digit with it, letters, space,
// Shift and F11 all map to nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, MapTest,
    ::testing::Values(
        MapCase{SDLK_UP, NoScan, 0, 0, 72}, MapCase{SDLK_DOWN, NoScan, 0, 0, 80},
        MapCase{SDLK_LEFT, NoScan, 0, 0, 75}, MapCase{SDLK_RIGHT, NoScan, 0, 0, 77},
        MapCase{SDLK_HOME, NoScan, 0, 0, 71}, MapCase{SDLK_END, NoScan, 0, 0, 79},
        MapCase{SDLK_PAGEUP, NoScan, 0, 0, 73}, MapCase{SDLK_PAGEDOWN, NoScan, 0, 0, 81},
        MapCase{SDLK_INSERT, NoScan, 0, 0, 82}, MapCase{SDLK_DELETE, NoScan, 0, 0, 83},
        MapCase{SDLK_F1, NoScan, 0, 0, 59}, MapCase{SDLK_F10, NoScan, 0, 0, 68},
        MapCase{SDLK_ESCAPE, NoScan, 0, 27, 1}, MapCase{SDLK_RETURN, NoScan, 0, 13, 28},
        MapCase{SDLK_KP_ENTER, NoScan, 0, 13, 28}, MapCase{SDLK_BACKSPACE, NoScan, 0, 8, 14},
        MapCase{SDLK_TAB, NoScan, 0, 9, 15}, MapCase{SDLK_TAB, NoScan, KMOD_LSHIFT, 0, 15},
        MapCase{SDLK_c, NoScan, KMOD_LCTRL, 3, 46},
        // The keypad: its arrows without Num Lock, its digits (text) with it.
        MapCase{SDLK_KP_8, SDL_SCANCODE_KP_8, 0, 0, 72},
        MapCase{SDLK_KP_3, SDL_SCANCODE_KP_3, 0, 0, 81},
        MapCase{SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, -1, 0},
        MapCase{SDLK_KP_5, SDL_SCANCODE_KP_5, 0, -1, 0},
        // Keys whose value is their text, and keys that give nothing.
        MapCase{SDLK_a, NoScan, 0, -1, 0}, MapCase{SDLK_a, NoScan, KMOD_LSHIFT, -1, 0},
        MapCase{SDLK_SPACE, NoScan, 0, -1, 0}, MapCase{SDLK_LSHIFT, NoScan, 0, -1, 0},
        MapCase{SDLK_F11, NoScan, 0, -1, 0}));

class KeyEventsTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ResetKeys();
    }
    // Builds a key-down event as SDL would deliver it, with an optional repeat flag, and hands it
    // to HandleKeyDown.
    static void Down(SDL_Keycode key, SDL_Scancode scan, uint16_t modifiers = 0,
                     bool repeat = false) {
        SDL_KeyboardEvent event{};
        event.type = SDL_KEYDOWN;
        event.repeat = repeat ? 1 : 0;
        event.keysym.sym = key;
        event.keysym.scancode = scan;
        event.keysym.mod = modifiers;
        HandleKeyDown(event);
    }
    static void Text(const char* text) {
        SDL_TextInputEvent event{};
        event.type = SDL_TEXTINPUT;
        // The event is zeroed and at most size-1 bytes are copied, so the last byte always stays a
        // terminator.
        std::strncpy(event.text, text, sizeof event.text - 1);
        HandleText(event);
    }
    // Drains the keyboard buffer into space-separated values, so an extended key reads as "0 72 ".
    static std::string Buffer() {
        std::string keys;
        while (keyboard::KeyPressed()) {
            keys += std::to_string(keyboard::ReadKey()) + " ";
        }
        return keys;
    }
};

// A letter's key down adds nothing by itself; the text that follows types the character once. The
// repeated down and its text add nothing. The "x" after the up arrow is not typed either, since
// the arrow already gave 0 72, so the buffer holds a, A and then the arrow.
TEST_F(KeyEventsTest, TextKeysTypeTheirCharacterOnce) {
    Down(SDLK_a, SDL_SCANCODE_A);
    Text("a");
    Down(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
    Text("A");
    Down(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, true);  // the desktop's repeat: ignored
    Text("A");
    Down(SDLK_UP, SDL_SCANCODE_UP);
    Text("x");  // text that no key down announced
    EXPECT_EQ(Buffer(), "97 65 0 72 ");
}

// The keypad as the desktop reports it: key values with the scan-code mask, and the text of
// the key where it types one.
TEST_F(KeyEventsTest, TheKeypadTypesWithNumLockAndIsArrowsWithout) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scan;
        uint16_t modifiers;
        const char* text;  // what the desktop sends as text after the key; none when empty
        const char* buffer;
    };
    // With Num Lock on, keypad digits and the period type their text, and the operator keys type
    // theirs with or without it. Without Num Lock, 8, 2, 4 and 6 give the arrows, even with Caps
    // Lock on. Keypad 5 without Num Lock types nothing even when text arrives. Keypad Enter gives
    // 13, and Ctrl with keypad 8 types nothing.
    const Case cases[] = {
        {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, "8", "56 "},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, "0", "48 "},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, "5", "53 "},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, ".", "46 "},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NUM, "/", "47 "},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, "*", "42 "},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, "-", "45 "},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM | KMOD_LSHIFT, "+", "43 "},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, 0, "", "0 72 "},
        {SDLK_KP_2, SDL_SCANCODE_KP_2, 0, "", "0 80 "},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, 0, "", "0 75 "},
        {SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_CAPS, "", "0 77 "},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 0, "5", ""},  // nothing printed on it
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, "", "13 "},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LCTRL, "8", ""},
    };
    // The buffer is drained after every case, so each case's expectation holds only what its own
    // key and text produced.
    for (const Case& c : cases) {
        Down(c.key, c.scan, c.modifiers);
        if (*c.text != '\0') {
            Text(c.text);
        }
        EXPECT_EQ(Buffer(), c.buffer) << SDL_GetKeyName(c.key) << " modifiers " << c.modifiers;
    }
}

// Alt+X types nothing despite its text, text outside ASCII types nothing, and Shift alone types
// nothing.
TEST_F(KeyEventsTest, AltCombinationsAndOtherCharactersTypeNothing) {
    Down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
    Text("x");
    Down(SDLK_e, SDL_SCANCODE_E);
    Text("\xc3\xa9");  // not on this keyboard
    Down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(Buffer(), "");
}

// With the typematic delay and rate set to zero, holding shifted P schedules a repeat. The key up,
// which carries only the scancode, cancels it, so a single 80 is buffered.
TEST_F(KeyEventsTest, AHeldTextKeyRepeatsItsCharacter) {
    keyboard::SetTypematic(0, 0);
    Down(SDLK_p, SDL_SCANCODE_P, KMOD_LSHIFT);
    Text("P");
    EXPECT_NE(NextRepeatMillis(), UINT64_MAX);
    SDL_KeyboardEvent up{};
    up.type = SDL_KEYUP;
    up.keysym.scancode = SDL_SCANCODE_P;
    HandleKeyUp(up);
    EXPECT_EQ(NextRepeatMillis(), UINT64_MAX);
    EXPECT_EQ(Buffer(), "80 ");
}

// Keys bound by the settings give the value of the key they stand for, and repeat it.
class BoundKeysTest : public KeyEventsTest {
protected:
    void SetUp() override {
        KeyEventsTest::SetUp();
        keyboard::SetTypematic(0, 0);
        bound_ = settings::Defaults();
    }
    void TearDown() override { bindings::Set(settings::Defaults()); }
    // Applies one setting to the fixture's copy and installs the whole set, so bindings made
    // earlier in the same test stay in force.
    void Bind(const std::string& key, const std::string& value) {
        std::string error;
        ASSERT_TRUE(settings::Apply(key, value, bound_, error)) << error;
        bindings::Set(bound_);
    }
    settings::Settings bound_;
};

// W and keypad 5 both become up (0 72), and Space gives Enter's 13. J gives y, with case taken
// from Shift or Caps Lock (121, 89), and Left Ctrl gives p. The text that follows a bound key is
// not typed again. The last two cases show that a letter binding follows the keycode, not the
// scancode.
TEST_F(BoundKeysTest, ABoundKeyGivesTheValueOfItsKey) {
    Bind("key.up", "W, Keypad 5");
    Bind("key.enter", "Space");
    Bind("key.y", "J");
    Bind("key.p", "Left Ctrl");
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scan;
        uint16_t modifiers;
        const char* text;  // the desktop's text after the key
        const char* buffer;
    };
    const Case cases[] = {
        {SDLK_w, SDL_SCANCODE_W, 0, "w", "0 72 "},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, "5", "0 72 "},
        {SDLK_UP, SDL_SCANCODE_UP, 0, "", "0 72 "},  // unbound, the arrow is still the arrow
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0, " ", "13 "},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, "", "13 "},
        {SDLK_j, SDL_SCANCODE_J, 0, "j", "121 "},
        {SDLK_j, SDL_SCANCODE_J, KMOD_LSHIFT, "J", "89 "},
        {SDLK_j, SDL_SCANCODE_J, KMOD_CAPS, "J", "89 "},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, "", "112 "},
        // Letters are the keys that type them: with another layout, the key typing W.
        {SDLK_w, SDL_SCANCODE_Z, 0, "w", "0 72 "},
        {SDLK_z, SDL_SCANCODE_W, 0, "z", "122 "},
    };
    for (const Case& c : cases) {
        Down(c.key, c.scan, c.modifiers);
        if (*c.text != '\0') {
            Text(c.text);
        }
        EXPECT_EQ(Buffer(), c.buffer) << SDL_GetKeyName(c.key) << " modifiers " << c.modifiers;
    }
}

// The first press gives 0 75, and each PressDue at the due time adds another, so two repeats make
// three in all. The key up clears the schedule.
TEST_F(BoundKeysTest, ABoundKeyRepeatsAsItsKeyWould) {
    Bind("key.left", "A");
    Down(SDLK_a, SDL_SCANCODE_A);
    Text("a");
    uint64_t first = NextRepeatMillis();
    ASSERT_NE(first, UINT64_MAX);
    typematic::PressDue(first);
    typematic::PressDue(NextRepeatMillis());
    EXPECT_EQ(Buffer(), "0 75 0 75 0 75 ");
    SDL_KeyboardEvent up{};
    up.type = SDL_KEYUP;
    up.keysym.scancode = SDL_SCANCODE_A;
    HandleKeyUp(up);
    EXPECT_EQ(NextRepeatMillis(), UINT64_MAX);
}

// The keys bound by default are the keys themselves: they keep what they do with Ctrl and Alt.
TEST_F(BoundKeysTest, TheDefaultKeysWorkAsTheyAlwaysHave) {
    // Ctrl+Y gives 25 and Alt+N gives nothing, as the same keys do when left unbound, while p
    // gives 112 once.
    Down(SDLK_y, SDL_SCANCODE_Y, KMOD_LCTRL);
    Down(SDLK_n, SDL_SCANCODE_N, KMOD_LALT);
    Text("n");
    Down(SDLK_p, SDL_SCANCODE_P);
    Text("p");
    EXPECT_EQ(Buffer(), "25 112 ");
}

}  // namespace
