// The game itself in a real window on a virtual X display, run from a terminal (tmux): the
// title screen and play as the headless runs show them, keys from the desktop, and the
// farewell drawn on the terminal at the end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "game_run.h"
#include "x_display.h"

namespace {

constexpr int Timeout = 20000;

// The RGB colour the window shows for a palette index of the shot's palette.
struct Palette {
    uint8_t rgb[256][3];
};

bool ReadPalette(const std::string& path, Palette& palette) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    std::vector<uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, colours.data()) != 0;
    for (size_t i = 0; ok && i < 256 && i * 3 + 2 < colours.size(); ++i) {
        std::memcpy(palette.rgb[i], &colours[i * 3], 3);
    }
    return ok;
}

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Available() || !OnPath("tmux")) {
            GTEST_SKIP() << "Xvfb, xdotool or tmux is not installed";
        }
        tmux_ = "tmux -S '" + dir_ / "tmux.socket" + "' ";
        if (!TerminalsWork()) {
            tmux_.clear();
            GTEST_SKIP() << "tmux cannot open a terminal here (no pseudo-terminals)";
        }
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display_->ok()) << "the virtual display did not start";
        dir_.Write("rombix3.DAT", ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));
    }

    // A machine without pseudo-terminals (a bare chroot, say) cannot run a terminal at all.
    bool TerminalsWork() const {
        bool works = std::system((tmux_ + "new-session -d true >/dev/null 2>&1").c_str()) == 0;
        std::system((tmux_ + "kill-server >/dev/null 2>&1").c_str());
        return works;
    }
    void TearDown() override {
        if (!tmux_.empty()) {
            std::system((tmux_ + "kill-server >/dev/null 2>&1").c_str());
        }
    }

    // The game on an 80 x 25 terminal, its errors (the screenshot lines) to a file, its process
    // number in pid.txt.
    void StartInTerminal(const std::string& options = "") {
        std::string command = std::string("env ") + DesktopLeaks + " DISPLAY=" + display_->name() +
                              " ROMBIX3_FRAME_LOG='" + dir_ / "frames.log" + "' '" +
                              ROMBIX3_BINARY + "' --data-dir '" + dir_.path() + "' " + options +
                              " 2>'" + dir_ / "err.txt" + "' & echo \\$! >'" + dir_ / "pid.txt" +
                              "'; wait \\$!; echo \\$? >'" + dir_ / "code.txt" + "'; sleep 600";
        std::string start = tmux_ + "new-session -d -x 80 -y 25 \"" + command + "\"";
        ASSERT_EQ(std::system(start.c_str()), 0);
    }

    std::string Terminal() const {
        std::string file = dir_ / "pane.txt";
        std::system((tmux_ + "capture-pane -p >'" + file + "' 2>/dev/null").c_str());
        return ReadWholeFile(file);
    }

    Window GameWindow() {
        Window window = 0;
        EXPECT_TRUE(
            WaitFor([&] { return (window = display_->FindWindow("Rombix 3")) != 0; }, Timeout))
            << Terminal();
        return window;
    }

    // From the title into the level's intro, ended by the first step to the right.
    void IntoPlay(Window window) {
        ShotWhen(window,
                 [](const std::string& shot) { return SpriteAt(ReadShot(shot), 5, 18, 2); });
        Key(window, "Return");
        ShotWhen(window,
                 [](const std::string& shot) { return SpriteAt(ReadShot(shot), 148, 93, 17); });
        Key(window, "Right");
        std::string moved = ShotWhen(
            window, [](const std::string& shot) { return SpriteAt(ReadShot(shot), 148, 93, 31); });
        ASSERT_TRUE(SpriteAt(ReadShot(moved), 148, 93, 31)) << "the player never moved";
    }

    // Presses F12 until the screenshot it saves passes the test; the last shot's path.
    std::string ShotWhen(Window window, const std::function<bool(const std::string&)>& test) {
        std::string found;
        size_t seen = 0;
        WaitFor(
            [&] {
                display_->Xdotool("key --window " + std::to_string(window) + " F12");
                std::string err;
                WaitFor([&] { return (err = ReadWholeFile(dir_ / "err.txt")).size() > seen; },
                        2000);
                size_t at = err.rfind("Screenshot saved to ");
                if (at == std::string::npos || err.size() <= seen) {
                    return false;
                }
                seen = err.size();
                std::string path = err.substr(at + 20);
                path = path.substr(0, path.find('\n'));
                found = path;
                return test(path);
            },
            Timeout);
        return found;
    }

    void Key(Window window, const std::string& key) {
        ASSERT_TRUE(display_->Xdotool("key --window " + std::to_string(window) + " " + key));
    }

    // The pictures presented since the first key the game was given (the frame log).
    int PresentsAfterFirstKey() const {
        std::istringstream lines(ReadWholeFile(dir_ / "frames.log"));
        std::string time;
        std::string event;
        std::string rest;
        bool keyed = false;
        int presents = 0;
        while (lines >> time >> event && std::getline(lines, rest)) {
            keyed = keyed || event == "key";
            presents += keyed && event == "present";
        }
        return presents;
    }

    GameDir dir_;
    std::unique_ptr<VirtualDisplay> display_;
    std::string tmux_;
};

bool SameShot(const std::string& a, const std::string& b) {
    Shot one = ReadShot(a);
    Shot two = ReadShot(b);
    Palette p1{};
    Palette p2{};
    return one.ok && two.ok && one.pixels == two.pixels && ReadPalette(a, p1) &&
           ReadPalette(b, p2) && std::memcmp(&p1, &p2, sizeof p1) == 0;
}

// Every display pixel whose neighbours share its colour shows exactly that colour at its
// place in the window; the number that do not.
int WindowMismatches(const VirtualDisplay& display, Window window, const std::string& shotPath) {
    Shot shot = ReadShot(shotPath);
    Palette palette{};
    if (!shot.ok || !ReadPalette(shotPath, palette)) {
        return -1;
    }
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels = display.Pixels(window, width, height);
    int mismatches = 0;
    for (int y = 1; y < 199; y += 3) {
        for (int x = 1; x < 319; x += 3) {
            uint8_t index = shot.At(x, y);
            bool plain = true;
            for (int j = -1; j <= 1; ++j) {
                for (int i = -1; i <= 1; ++i) {
                    plain = plain && shot.At(x + i, y + j) == index;
                }
            }
            if (!plain) {
                continue;
            }
            int wx = static_cast<int>((x + 0.5) * width / 320);
            int wy = static_cast<int>((y + 0.5) * height / 200);
            const uint8_t* c = palette.rgb[index];
            uint32_t expected = uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
            mismatches += pixels[wy * width + wx] != expected;
        }
    }
    return mismatches;
}

TEST_F(GameWindowTest, TitlePlayAndQuitInAWindowEndOnTheFarewellInTheTerminal) {
    // What the headless runs show: the title, and the intro of level 1.
    GameDir expected;
    expected.Write("rombix3.DAT", ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));
    expected.Run(std::string(AtTitle) + "shot title.png\nkey enter\n" + AtIntro +
                 "shot intro.png\n");
    ASSERT_TRUE(ReadShot(expected / "title.png").ok);
    ASSERT_TRUE(ReadShot(expected / "intro.png").ok);

    StartInTerminal();
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = display_->FindWindow("Rombix 3")) != 0; }, Timeout))
        << Terminal();

    std::string title = ShotWhen(
        window, [&](const std::string& shot) { return SameShot(shot, expected / "title.png"); });
    ASSERT_TRUE(SameShot(title, expected / "title.png")) << "the title screen never showed";
    EXPECT_EQ(WindowMismatches(*display_, window, title), 0);
    EXPECT_NE(Terminal().find("DISPLAY STATUS: Changing to MCGA display mode"), std::string::npos)
        << Terminal();

    Key(window, "Return");
    std::string intro = ShotWhen(
        window, [&](const std::string& shot) { return SameShot(shot, expected / "intro.png"); });
    ASSERT_TRUE(SameShot(intro, expected / "intro.png")) << "the intro never showed";
    // Every frame of the curtain, closing on the title (21) and opening on the level (20),
    // went out as a picture of its own.
    EXPECT_GE(PresentsAfterFirstKey(), 41);

    // The key that ends the intro is the first move: the player faces right.
    Key(window, "Right");
    std::string moved = ShotWhen(
        window, [](const std::string& shot) { return SpriteAt(ReadShot(shot), 148, 93, 31); });
    EXPECT_TRUE(SpriteAt(ReadShot(moved), 148, 93, 31)) << "the player never moved";

    Key(window, "Escape");
    std::string asked = ShotWhen(
        window, [](const std::string& shot) { return SpriteAt(ReadShot(shot), 148, 93, 18); });
    EXPECT_TRUE(SpriteAt(ReadShot(asked), 148, 93, 18)) << "the quit question never showed";
    Key(window, "y");

    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(dir_ / "code.txt") == "0\n"; }, Timeout))
        << ReadWholeFile(dir_ / "code.txt");
    std::string farewell = Terminal();
    EXPECT_NE(farewell.find("Thank you for playing Rombix 3!"), std::string::npos) << farewell;
    EXPECT_NE(farewell.find("╔═══"), std::string::npos) << farewell;
    EXPECT_EQ(farewell.find("DISPLAY STATUS"), std::string::npos)
        << "the farewell screen is drawn on a cleared terminal";
    EXPECT_EQ(display_->FindWindow("Rombix 3"), 0u);
}

// The player, earth, one diamond and the exit in a row: four steps right finish it.
const TestLevel Quick = {"QUICK", 100, {"#######", "#P::*E#", "#:::::#", "#######"}};
const TestLevel Next = {"NEXT", 100, {"#####", "#P*E#", "#####"}};

uint16_t BestScore(const std::string& levels) {
    return uint8_t(levels[0]) | uint8_t(levels[1]) << 8;
}

class WayOutTest : public GameWindowTest, public ::testing::WithParamInterface<const char*> {};

// Left on the well done screen, however: the level's best score is written as the next level
// cycle would have written it, nothing else in the level file changes, and the farewell follows.
TEST_P(WayOutTest, LeavingOnTheWellDoneScreenKeepsTheBestScore) {
    dir_.Write("rombix3.DAT", LevelFile({Quick, Next}));
    const std::string before = ReadWholeFile(dir_ / "rombix3.DAT");
    StartInTerminal();
    Window window = GameWindow();
    ASSERT_NE(window, 0u);
    IntoPlay(window);
    for (int step = 0; step < 3; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Key(window, "Right");
    }
    std::string done = ShotWhen(
        window, [](const std::string& shot) { return SpriteAt(ReadShot(shot), 148, 93, 25); });
    ASSERT_TRUE(SpriteAt(ReadShot(done), 148, 93, 25)) << "the level was never completed";
    const std::string way = GetParam();
    if (way == "close") {
        display_->Close(window);
    } else if (way == "alt+F4") {
        display_->Xdotool("key --window " + std::to_string(window) + " alt+F4");
    } else {
        const int signal = way == "TERM" ? SIGTERM : way == "INT" ? SIGINT : SIGHUP;
        ASSERT_EQ(kill(std::stoi(ReadWholeFile(dir_ / "pid.txt")), signal), 0);
    }
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(dir_ / "code.txt") == "0\n"; }, Timeout))
        << Terminal();
    EXPECT_NE(Terminal().find("Thank you for playing Rombix 3!"), std::string::npos) << Terminal();
    const std::string after = ReadWholeFile(dir_ / "rombix3.DAT");
    ASSERT_EQ(after.size(), before.size());
    // 2 for the diamond, and a bonus of at least 1 for the time.
    EXPECT_GE(BestScore(after), 3);
    EXPECT_LE(BestScore(after), 2 + 100 / 5 + 1);
    EXPECT_TRUE(after.substr(2) == before.substr(2)) << "more than the best score changed";
}

INSTANTIATE_TEST_SUITE_P(Ways, WayOutTest,
                         ::testing::Values("close", "alt+F4", "TERM", "INT", "HUP"));

// The lines of the frame log: microseconds, the event, and for a key its scan code.
struct LoggedEvent {
    long long micros;
    std::string event;
    int first;
};

std::vector<LoggedEvent> FrameLog(const std::string& text) {
    std::vector<LoggedEvent> events;
    std::istringstream lines(text);
    LoggedEvent e;
    int last = 0;
    while (lines >> e.micros >> e.event >> e.first >> last) {
        events.push_back(e);
    }
    return events;
}

long long FirstAt(const std::vector<LoggedEvent>& log, const std::string& event, int first = -2) {
    for (const LoggedEvent& e : log) {
        if (e.event == event && (first == -2 || e.first == first)) {
            return e.micros;
        }
    }
    return -1;
}

// The level's time left in the last state line before the event.
int TimeLeftAt(const std::string& trace, const std::string& event) {
    std::istringstream lines(trace);
    std::string line;
    int timeLeft = -1;
    while (std::getline(lines, line) && line != event) {
        int tickCount = 0;
        std::sscanf(line.c_str(), "state %d %d", &tickCount, &timeLeft);
    }
    return timeLeft;
}

// A pause of three seconds in play: the window shows the same dimmed picture throughout, and the
// game's clock leaves the pause out, so the ticks between a move before it and one after it are
// those of the time played. The game never sees the pause: a recording of the session plays
// back to the same end.
TEST_F(GameWindowTest, APauseInPlayStopsTheLevelsClock) {
    dir_.Write("rombix3.DAT", LevelFile({Quick}));
    StartInTerminal("--trace '" + dir_ / "trace.txt" + "' --record '" + dir_ / "paused.rec" + "'");
    Window window = GameWindow();
    ASSERT_NE(window, 0u);
    IntoPlay(window);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> playing = display_->Pixels(window, width, height);
    Key(window, "Pause");
    // The pause shows once the frame log has it and the picture has settled: on a loaded machine
    // a frame the game drew just before the key was taken can reach the window first.
    std::vector<uint32_t> early;
    ASSERT_TRUE(WaitFor([&] {
        if (FirstAt(FrameLog(ReadWholeFile(dir_ / "frames.log")), "pause") < 0) {
            return false;
        }
        std::vector<uint32_t> now = display_->Pixels(window, width, height);
        const bool settled = now != playing && now == early;
        early = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return settled;
    })) << "the window never showed the pause";
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    EXPECT_TRUE(display_->Pixels(window, width, height) == early) << "drawn during the pause";
    Key(window, "space");  // goes on; the game never sees it
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Key(window, "Left");
    ShotWhen(window, [](const std::string& shot) { return SpriteAt(ReadShot(shot), 148, 93, 30); });
    Key(window, "Escape");
    ShotWhen(window, [](const std::string& shot) { return SpriteAt(ReadShot(shot), 148, 93, 18); });
    Key(window, "y");
    ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(dir_ / "code.txt") == "0\n"; }, Timeout));

    GameRun run;
    run.trace = ReadWholeFile(dir_ / "trace.txt");
    std::vector<std::string> events = run.Events();
    auto moveRight = std::find(events.begin(), events.end(), "move 4");
    auto moveLeft = std::find(events.begin(), events.end(), "move 3");
    ASSERT_TRUE(moveRight != events.end() && moveLeft != events.end()) << run.Course();
    const long ticks = std::count(moveRight, moveLeft, std::string("tick"));
    const std::vector<LoggedEvent> log = FrameLog(ReadWholeFile(dir_ / "frames.log"));
    const long long right = FirstAt(log, "key", SDL_SCANCODE_RIGHT);
    const long long left = FirstAt(log, "key", SDL_SCANCODE_LEFT);
    const long long paused = FirstAt(log, "resume") - FirstAt(log, "pause");
    ASSERT_TRUE(right > 0 && left > right && paused > 2900000)
        << ReadWholeFile(dir_ / "frames.log");
    const long played = static_cast<long>((left - right - paused) / 100000);
    EXPECT_LE(std::abs(ticks - played), 6)
        << ticks << " ticks between the moves, " << played << " tenths played";
    // After the pause the level's time is where it was: at most the time played has gone.
    EXPECT_LE(TimeLeftAt(run.trace, "move 4") - TimeLeftAt(run.trace, "move 3"), played / 10 + 1);

    ProgramResult playback = RunProgram(dir_.path(), "--headless --play paused.rec");
    EXPECT_EQ(playback.exitCode, 0) << playback.err;
}

TEST_F(GameWindowTest, ClosingTheWindowDuringPlayShutsDownAsAQuitDoes) {
    StartInTerminal();
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = display_->FindWindow("Rombix 3")) != 0; }, Timeout));
    // Into level 1, a step to the right, then close.
    ShotWhen(window, [](const std::string& shot) { return SpriteAt(ReadShot(shot), 5, 18, 2); });
    Key(window, "Return");
    ShotWhen(window, [](const std::string& shot) { return SpriteAt(ReadShot(shot), 148, 93, 17); });
    Key(window, "Right");
    std::string moved = ShotWhen(
        window, [](const std::string& shot) { return SpriteAt(ReadShot(shot), 148, 93, 31); });
    ASSERT_TRUE(SpriteAt(ReadShot(moved), 148, 93, 31)) << "the player never moved";
    display_->Close(window);
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(dir_ / "code.txt") == "0\n"; }, Timeout))
        << Terminal();
    std::string farewell = Terminal();
    EXPECT_NE(farewell.find("Thank you for playing Rombix 3!"), std::string::npos) << farewell;
}

}  // namespace
