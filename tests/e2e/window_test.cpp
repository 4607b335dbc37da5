// The desktop backend in a real window, on a virtual X display: the window probe shows a known
// picture (red, green above; blue, white below) and prints every key it reads.
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "temp_dir.h"
#include "x_display.h"

namespace {

constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t Blue = 0x0000FF;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Available()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display_->ok()) << "the virtual display did not start";
    }

    // Starts the probe and waits for its window and its first picture.
    // The renderer, when given, chooses the drawing path.
    Window StartProbe(const std::vector<std::string>& options = {},
                      const std::string& renderer = "", const std::string& mode = "keys") {
        std::vector<std::string> arguments = {ROMBIX3_WINDOW_PROBE, mode};
        arguments.insert(arguments.end(), options.begin(), options.end());
        probe_ = std::make_unique<BackgroundProgram>(
            dir_.path(), arguments,
            std::vector<std::string>{"DISPLAY=" + display_->name(), "XDG_DATA_HOME=" + dir_.path(),
                                     "ROMBIX3_RENDERER=" + renderer});
        EXPECT_TRUE(WaitFor([&] { return probe_->Said("ready"); })) << probe_->err();
        Window window = 0;
        EXPECT_TRUE(WaitFor([&] { return (window = display_->FindWindow("Rombix 3")) != 0; }))
            << probe_->err();
        return window;
    }

    // The colour at a point given in hundredths of the window's width and height.
    uint32_t ColourAt(Window window, int xPercent, int yPercent) {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels = display_->Pixels(window, width, height);
        return pixels.at(height * yPercent / 100 * width + width * xPercent / 100);
    }

    int KeyLines() {
        std::string out = probe_->out();
        int lines = 0;
        for (size_t at = out.find("key "); at != std::string::npos; at = out.find("key ", at + 1)) {
            ++lines;
        }
        return lines;
    }

    TempDir dir_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<BackgroundProgram> probe_;
};

// The picture drawn by the graphics hardware's path (here Mesa's software rasteriser) and by
// the processor's own.
class DrawingTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DrawingTest, TheWindowIsNamedForTheGameAndShowsThePictureAtFourToThree) {
    Window window = StartProbe({}, GetParam());
    ASSERT_NE(window, 0u);
    int width = 0;
    int height = 0;
    display_->Size(window, width, height);
    EXPECT_EQ(width * 3, height * 4) << width << "x" << height;
    EXPECT_GE(width, 640);
    EXPECT_EQ(display_->IconWidth(window), 64);
    ASSERT_TRUE(WaitFor([&] { return ColourAt(window, 25, 25) == Red; }));
    EXPECT_EQ(ColourAt(window, 75, 25), Green);
    EXPECT_EQ(ColourAt(window, 25, 75), Blue);
    EXPECT_EQ(ColourAt(window, 75, 75), White);
    EXPECT_EQ(ColourAt(window, 1, 1), Red);  // the picture fills the window: no bars
}

TEST_P(DrawingTest, AWindowOfAnotherShapeIsLetterboxedAndSharp) {
    Window window = StartProbe({}, GetParam());
    ASSERT_NE(window, 0u);
    display_->Resize(window, 1000, 600);  // 4:3 in it is 800 x 600, 100 pixels of bar each side
    ASSERT_TRUE(WaitFor([&] { return ColourAt(window, 5, 50) == Black; }));
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels = display_->Pixels(window, width, height);
    ASSERT_EQ(width, 1000);
    auto at = [&](int x, int y) { return pixels[y * width + x]; };
    EXPECT_EQ(at(99, 150), Black);
    EXPECT_EQ(at(100, 150), Red);
    EXPECT_EQ(at(899, 450), White);
    EXPECT_EQ(at(900, 450), Black);
    // Sharp: the edge between red and green, in the middle of 800 pixels that show 320, is
    // at most one blended pixel wide.
    int blended = 0;
    for (int x = 480; x < 520; ++x) {
        blended += at(x, 150) != Red && at(x, 150) != Green;
    }
    EXPECT_LE(blended, 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, DrawingTest, ::testing::Values("hardware", "processor"));

TEST_F(WindowTest, SquarePixelsShowThePictureAtSixteenToTen) {
    Window window = StartProbe({"--square-pixels"});
    ASSERT_NE(window, 0u);
    int width = 0;
    int height = 0;
    display_->Size(window, width, height);
    EXPECT_EQ(width * 10, height * 16) << width << "x" << height;
}

TEST_F(WindowTest, KeyPressesReachTheBufferAsTheBiosGivesThem) {
    Window window = StartProbe();
    ASSERT_NE(window, 0u);
    struct Case {
        const char* key;
        const char* lines;
    } cases[] = {
        {"Up", "key 0 72\n"},   {"Right", "key 0 77\n"},  {"a", "key 97\n"},
        {"A", "key 65\n"},      {"shift+b", "key 66\n"},  {"F1", "key 0 59\n"},
        {"F10", "key 0 68\n"},  {"Home", "key 0 71\n"},   {"Prior", "key 0 73\n"},
        {"Next", "key 0 81\n"}, {"Delete", "key 0 83\n"}, {"Escape", "key 27\n"},
        {"Return", "key 13\n"}, {"BackSpace", "key 8\n"}, {"Tab", "key 9\n"},
        {"space", "key 32\n"},  {"7", "key 55\n"},        {"P", "key 80\n"},
    };
    std::string expected = "ready\n";
    for (const Case& c : cases) {
        ASSERT_TRUE(
            display_->Xdotool(std::string("key --window ") + std::to_string(window) + " " + c.key));
        expected += c.lines;
        EXPECT_TRUE(WaitFor([&] { return probe_->out().size() >= expected.size(); })) << c.key;
    }
    EXPECT_EQ(probe_->out(), expected);
}

// Without Num Lock the keypad gives the extended keys printed on it (its 5, none); with it, its
// digits and its point as characters. Its marks are characters either way.
TEST_F(WindowTest, TheKeypadTypesWithNumLockAndIsArrowsWithout) {
    Window window = StartProbe();
    ASSERT_NE(window, 0u);
    const std::string key = "key --window " + std::to_string(window) + " ";
    const std::string keypad =
        "KP_Up KP_Down KP_Left KP_Right KP_Begin KP_Delete KP_Divide KP_Subtract";
    const std::string expected =
        "ready\n"
        "key 0 72\nkey 0 80\nkey 0 75\nkey 0 77\nkey 0 83\nkey 47\nkey 45\n"
        "key 56\nkey 50\nkey 52\nkey 54\nkey 53\nkey 46\nkey 47\nkey 45\n";
    ASSERT_TRUE(display_->Xdotool(key + keypad));
    ASSERT_TRUE(display_->Xdotool(key + "Num_Lock"));
    ASSERT_TRUE(display_->Xdotool(key + keypad));
    EXPECT_TRUE(WaitFor([&] { return probe_->out().size() >= expected.size(); })) << probe_->out();
    EXPECT_EQ(probe_->out(), expected);
}

TEST_F(WindowTest, AHeldKeyRepeatsAtTheRateTheProgramSet) {
    Window window = StartProbe();
    ASSERT_NE(window, 0u);
    display_->Xdotool("windowfocus --sync " + std::to_string(window));
    using Clock = std::chrono::steady_clock;
    auto millisSince = [](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
    };
    auto start = Clock::now();
    ASSERT_TRUE(display_->Xdotool("keydown Right"));
    ASSERT_TRUE(WaitFor([&] { return KeyLines() >= 1; }));
    auto firstSeen = Clock::now();  // the press reached the program by now, perhaps earlier
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the key is held this long
    ASSERT_TRUE(display_->Xdotool("keyup Right"));
    auto longest = millisSince(start), shortest = millisSince(firstSeen);
    WaitFor([&] { return false; }, 200);  // any repeat still on its way
    int pressed = KeyLines();
    // 30 a second after 250 ms: about 1 + (held - 250) / 33 keys, whatever the desktop's own
    // repeat. The key was held between the shortest and the longest time measured; the bounds
    // leave room for a slow machine.
    auto keys = [](long long held) { return 1 + static_cast<int>((held - 250) / 33); };
    EXPECT_GE(pressed, keys(shortest) / 2) << "held " << shortest << " to " << longest << " ms";
    EXPECT_LE(pressed, keys(longest) + 8) << "held " << shortest << " to " << longest << " ms";
    WaitFor([&] { return false; }, 200);
    EXPECT_EQ(KeyLines(), pressed) << "the repeat goes on after the key was let go";
}

bool ReadPng(const std::string& path, int& width, int& height, png_color& topLeft) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    png_colorp palette = nullptr;
    int colours = 0;
    png_get_PLTE(png, info, &palette, &colours);
    png_bytepp rows = png_get_rows(png, info);
    topLeft = palette[rows[0][0]];
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

TEST_F(WindowTest, F12SavesAScreenshotAndSaysWhere) {
    Window window = StartProbe();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(display_->Xdotool("key --window " + std::to_string(window) + " F12"));
    ASSERT_TRUE(WaitFor([&] {
        return probe_->err().find("Screenshot saved to ") != std::string::npos;
    })) << probe_->err();
    std::string said = probe_->err();
    std::string path = said.substr(said.find(" to ") + 4);
    path = path.substr(0, path.find('\n'));
    EXPECT_EQ(path.rfind(dir_.path(), 0), 0u) << path;  // in the game directory
    int width = 0;
    int height = 0;
    png_color topLeft{};
    ASSERT_TRUE(ReadPng(path, width, height, topLeft)) << path;
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(topLeft.red, 255);
    EXPECT_EQ(topLeft.green, 0);
    EXPECT_EQ(KeyLines(), 0);  // the game never sees it
}

// The virtual display has no window manager to obey it: the test looks at the requests.
TEST_F(WindowTest, AltEnterAndF11AskForFullScreenAndBack) {
    Window window = StartProbe();
    ASSERT_NE(window, 0u);
    display_->WatchRequests();
    std::string keys = "key --window " + std::to_string(window) + " ";
    ASSERT_TRUE(display_->Xdotool(keys + "alt+Return"));
    EXPECT_EQ(display_->FullscreenRequest(window), 1);
    ASSERT_TRUE(display_->Xdotool(keys + "alt+Return"));
    EXPECT_EQ(display_->FullscreenRequest(window), 0);
    ASSERT_TRUE(display_->Xdotool(keys + "F11"));
    EXPECT_EQ(display_->FullscreenRequest(window), 1);
    ASSERT_TRUE(display_->Xdotool(keys + "a"));
    EXPECT_TRUE(WaitFor([&] { return KeyLines() == 1; }));
    EXPECT_EQ(probe_->out(), "ready\nkey 97\n");  // no Enter reached the game
}

TEST_F(WindowTest, ClosingTheWindowRunsTheShutDownAndEndsWithZero) {
    Window window = StartProbe();
    ASSERT_NE(window, 0u);
    display_->Close(window);
    EXPECT_EQ(probe_->WaitForExit(), 0);
    EXPECT_EQ(probe_->out(), "ready\nquit\n");
}

// The window's pixels that are pure white: while paused only the word PAUSED is.
int WhitePixels(const VirtualDisplay& display, Window window) {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels = display.Pixels(window, width, height);
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), White));
}

bool Dimmed(uint32_t colour, uint32_t full) {
    for (int shift : {0, 8, 16}) {
        int shown = static_cast<int>(colour >> shift & 0xFF);
        int expected = static_cast<int>(full >> shift & 0xFF) / 2;
        if (std::abs(shown - expected) > 2) {
            return false;
        }
    }
    return true;
}

// The keys the timed probe read, each with the time of day read after it.
std::vector<std::pair<int, long>> TimedKeys(const std::string& out) {
    std::vector<std::pair<int, long>> keys;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        int key = 0;
        long at = 0;
        if (std::sscanf(line.c_str(), "key %d at %ld", &key, &at) == 2) {
            keys.emplace_back(key, at);
        }
    }
    return keys;
}

class PauseTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

// The picture is dimmed with the word over it; the time of day stands still; the key that ends
// the pause, and any pressed while paused, never reach the program.
TEST_P(PauseTest, ThePauseKeyStopsTheClockAndKeepsKeysFromTheProgram) {
    Window window = StartProbe({}, GetParam(), "timed");
    ASSERT_NE(window, 0u);
    std::string keys = "key --window " + std::to_string(window) + " ";
    ASSERT_TRUE(WaitFor([&] { return ColourAt(window, 25, 25) == Red; }));
    ASSERT_TRUE(display_->Xdotool(keys + "a"));
    ASSERT_TRUE(WaitFor([&] { return TimedKeys(probe_->out()).size() == 1; }));
    auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(display_->Xdotool(keys + "Pause"));
    ASSERT_TRUE(WaitFor([&] { return Dimmed(ColourAt(window, 25, 25), Red); }))
        << std::hex << ColourAt(window, 25, 25);
    EXPECT_TRUE(Dimmed(ColourAt(window, 75, 75), White));
    EXPECT_GT(WhitePixels(*display_, window), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(display_->Xdotool(keys + "b"));  // ends the pause, unseen
    ASSERT_TRUE(WaitFor([&] { return ColourAt(window, 25, 25) == Red; }));
    EXPECT_EQ(ColourAt(window, 75, 75), White);
    ASSERT_TRUE(display_->Xdotool(keys + "c"));
    ASSERT_TRUE(WaitFor([&] { return TimedKeys(probe_->out()).size() >= 2; }));
    long elapsed = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - before)
                                         .count() /
                                     10);
    std::vector<std::pair<int, long>> read = TimedKeys(probe_->out());
    ASSERT_EQ(read.size(), 2u) << probe_->out();
    EXPECT_EQ(read[0].first, 'a');
    EXPECT_EQ(read[1].first, 'c') << probe_->out();
    long between = read[1].second - read[0].second;
    EXPECT_GE(between, 0);
    EXPECT_LE(between, elapsed - 140) << "the clock ran on through the pause";
}

INSTANTIATE_TEST_SUITE_P(Paths, PauseTest, ::testing::Values("hardware", "processor"));

class FocusTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

// Losing the keyboard's focus pauses, unless the player said not to; a click, like a key, then
// ends the pause without reaching the program.
TEST_P(FocusTest, LosingTheFocusPausesUnlessToldNotTo) {
    const bool pauses = GetParam();
    Window window = StartProbe(pauses ? std::vector<std::string>{}
                                      : std::vector<std::string>{"--no-pause-unfocused"});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitFor([&] { return ColourAt(window, 25, 25) == Red; }));
    ASSERT_TRUE(display_->Xdotool("windowfocus --sync " + std::to_string(window)));
    display_->Unfocus();
    EXPECT_EQ(WaitFor([&] { return Dimmed(ColourAt(window, 25, 25), Red); }, 2000), pauses);
    if (pauses) {
        ASSERT_TRUE(
            display_->Xdotool("mousemove --window " + std::to_string(window) + " 20 20 click 1"));
        EXPECT_TRUE(WaitFor([&] { return ColourAt(window, 25, 25) == Red; })) << "the click";
    }
    ASSERT_TRUE(display_->Xdotool("key --window " + std::to_string(window) + " a"));
    EXPECT_TRUE(WaitFor([&] { return KeyLines() == 1; })) << probe_->out();
    display_->Close(window);
    EXPECT_EQ(probe_->WaitForExit(), 0);
    EXPECT_EQ(probe_->out(), "ready\nkey 97\nquit\n");
}

INSTANTIATE_TEST_SUITE_P(Pausing, FocusTest, ::testing::Values(false, true));

class AltF4Test : public WindowTest, public ::testing::WithParamInterface<bool> {};

// Alt+F4 ends the program as closing the window does, paused or not.
TEST_P(AltF4Test, AltF4EndsTheProgramAsClosingTheWindowDoes) {
    Window window = StartProbe();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitFor([&] { return ColourAt(window, 25, 25) == Red; }));
    std::string keys = "key --window " + std::to_string(window) + " ";
    if (GetParam()) {
        ASSERT_TRUE(display_->Xdotool(keys + "Pause"));
        ASSERT_TRUE(WaitFor([&] { return WhitePixels(*display_, window) > 0; }));
    }
    display_->Xdotool(keys + "alt+F4");  // fails when the window goes before the key is up
    EXPECT_EQ(probe_->WaitForExit(), 0) << probe_->err();
    EXPECT_EQ(probe_->out(), "ready\nquit\n");
}

INSTANTIATE_TEST_SUITE_P(Pausing, AltF4Test, ::testing::Values(false, true));

// A program that ends on an error line shows it in a box as well where a desktop is there; the
// program ends once the box is closed. Not when the box is turned off.
TEST_F(WindowTest, AnErrorLineIsShownInABoxOnTheDesktop) {
    if (!display_->HasFont("-*-*-medium-r-normal--*-120-*-*-*-*-*-*")) {
        GTEST_SKIP() << "the virtual display has no fonts for a box (xfonts-base)";
    }
    dir_.Write("rombix3.DAT", ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));
    for (bool box : {true, false}) {
        std::vector<std::string> environment = {"DISPLAY=" + display_->name()};
        if (!box) {
            environment.push_back("ROMBIX3_NO_ERROR_BOX=1");
        }
        BackgroundProgram game(dir_.path(), {ROMBIX3_BINARY, "--data-dir", dir_.path(), "--no-vga"},
                               environment);
        const std::string line = "DISPLAY ERROR: This program requires VGA";
        if (box) {
            Window shown = 0;
            ASSERT_TRUE(WaitFor([&] {
                return (shown = display_->FindWindow("Rombix 3: error")) != 0;
            })) << game.out()
                << game.err();
            EXPECT_EQ(game.WaitForExit(1000), -2) << "the box waits to be read";
            EXPECT_NE(game.out().find(line), std::string::npos) << game.out();
            ASSERT_TRUE(display_->Xdotool("key --window " + std::to_string(shown) + " Return"));
        }
        EXPECT_EQ(game.WaitForExit(), 5) << box;
        EXPECT_NE(game.out().find(line), std::string::npos) << game.out();
    }
}

// Keys bound by the settings: a bound key gives the value of the key it stands for, the window's
// keys move, and a key left unbound types what it always did.
TEST_F(WindowTest, BoundKeysGiveTheValuesOfTheKeysTheyStandFor) {
    Window window = StartProbe(
        {"--set=key.up=w", "--set=key.enter=space, Right Ctrl", "--set=key.screenshot=F9"});
    ASSERT_NE(window, 0u);
    const std::string key = "key --window " + std::to_string(window) + " ";
    const std::string expected = "ready\nkey 0 72\nkey 13\nkey 13\nkey 0 72\nkey 13\nkey 97\n";
    ASSERT_TRUE(display_->Xdotool(key + "w space Control_R Up Return F12 a"));
    EXPECT_TRUE(WaitFor([&] { return probe_->out().size() >= expected.size(); })) << probe_->out();
    EXPECT_EQ(probe_->out(), expected);
    EXPECT_EQ(probe_->err().find("Screenshot"), std::string::npos);  // F12 is free now
    ASSERT_TRUE(display_->Xdotool(key + "F9"));
    EXPECT_TRUE(WaitFor([&] {
        return probe_->err().find("Screenshot saved") != std::string::npos;
    })) << probe_->err();
}

// Whole multiples only: 3 window pixels across and 4 down for each display pixel in a window of
// 1000 x 800, with borders left and right, and no blended pixel at an edge.
TEST_F(WindowTest, IntegerScalingShowsWholeMultiplesWithBorders) {
    Window window = StartProbe({"--set=scaling=integer", "--set=window=1000x800"});
    ASSERT_NE(window, 0u);
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels = display_->Pixels(window, width, height);
    ASSERT_EQ(width, 1000);
    ASSERT_EQ(height, 800);
    auto at = [&](int x, int y) { return pixels.at(static_cast<size_t>(y) * width + x); };
    EXPECT_EQ(at(19, 100), Black);
    EXPECT_EQ(at(20, 100), Red);
    EXPECT_EQ(at(499, 100), Red);  // display pixel 159 ends at 20 + 160 * 3
    EXPECT_EQ(at(500, 100), Green);
    EXPECT_EQ(at(979, 100), Green);
    EXPECT_EQ(at(980, 100), Black);
    EXPECT_EQ(at(500, 399), Green);  // row 99 ends at 100 * 4
    EXPECT_EQ(at(500, 400), White);
}

// The game itself, started from an empty directory: it plays in the player's own game
// directory, filled from the build's data files, and closing its window ends it with code 0.
TEST_F(WindowTest, TheGameStartedAnywherePlaysInThePlayersGameDirectory) {
    dir_.Write("elsewhere/notes.txt", "no level file here");
    BackgroundProgram game(dir_ / "elsewhere", {ROMBIX3_BINARY},
                           {"DISPLAY=" + display_->name(), "XDG_DATA_HOME=" + dir_ / "data"});
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = display_->FindWindow("Rombix 3")) != 0; }))
        << game.out() << game.err();
    for (const char* name : {"rombix3.DAT", "rombix3.spr", "rombix3.FNT", "rombixop.epf"}) {
        EXPECT_EQ(ReadWholeFile(dir_ / "data/rombix3/" + name),
                  ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/" + name))
            << name;
    }
    display_->Close(window);
    EXPECT_EQ(game.WaitForExit(), 0) << game.out() << game.err();
}

// The game's settings file: written the first time with every setting, a bad line reported
// once by file and line, and the window's size remembered when the game ends.
TEST_F(WindowTest, TheGameWritesItsSettingsAndRemembersTheWindowSize) {
    dir_.Write("game/rombix3.DAT", ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));
    const std::string conf = dir_ / "config/rombix3/rombix3.conf";
    dir_.Write("config/rombix3/rombix3.conf", "# mine\nwobble = 1\nwindow = 800x600\n");
    BackgroundProgram game(dir_ / "game", {ROMBIX3_BINARY},
                           {"DISPLAY=" + display_->name(), "XDG_CONFIG_HOME=" + dir_ / "config"});
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = display_->FindWindow("Rombix 3")) != 0; }))
        << game.out() << game.err();
    int width = 0;
    int height = 0;
    display_->Size(window, width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    std::string settings = ReadWholeFile(conf);
    EXPECT_EQ(settings.rfind("# mine\nwobble = 1\nwindow = 800x600\n", 0), 0u) << settings;
    EXPECT_NE(settings.find("\nscaling = sharp\n"), std::string::npos) << settings;
    display_->Resize(window, 900, 700);
    EXPECT_TRUE(WaitFor([&] {
        display_->Size(window, width, height);
        return width == 900;
    }));
    WaitFor([&] { return false; }, 300);  // the game takes the new size
    display_->Close(window);
    EXPECT_EQ(game.WaitForExit(), 0) << game.err();
    std::string said = game.err();
    std::string bad = conf + ":2: unknown setting 'wobble'\n";
    EXPECT_NE(said.find(bad), std::string::npos) << said;
    EXPECT_EQ(said.find(bad), said.rfind(bad)) << said;  // once
    settings = ReadWholeFile(conf);
    EXPECT_EQ(settings.rfind("# mine\nwobble = 1\nwindow = 900x700\n", 0), 0u) << settings;
}

// No display at all: the reason first, then the game's own VGA test fails; for the game and for
// the probe, which makes the same test.
class NoWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(NoWindow, TheVgaTestFailsAfterSayingWhy) {
    TempDir dir;
    dir.Write("rombix3.DAT", ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));
    std::string command = "cd '" + dir.path() +
                          "' && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY= timeout 20 '" +
                          GetParam() + "' >.stdout 2>.stderr </dev/null";
    int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 5);
    std::string err = ReadWholeFile(dir / ".stderr");
    EXPECT_NE(err.find("no window could be opened: no desktop to show it on (DISPLAY is not set)"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadWholeFile(dir / ".stdout"),
              "DISPLAY ERROR: This program requires VGA\n\nProgram terminated\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, NoWindow,
                         ::testing::Values(ROMBIX3_BINARY, ROMBIX3_WINDOW_PROBE));

}  // namespace
