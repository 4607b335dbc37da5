// A small program on the desktop backend for the window tests and the measuring script: it
// shows a known picture and reports what reaches it.
//   rombix3_window_probe keys [--square-pixels] [--set=KEY=VALUE]...
//                                                prints each key read ("key C" or "key 0 S")
//   rombix3_window_probe timed                   the same, each with the time of day read
//                                                after it in hundredths ("key C at T")
//   rombix3_window_probe play                    a loop shaped like the loop of play
// --no-pause-unfocused as for the game. Closing the window runs its leave handler, which says
// "quit" and ends with exit code 0.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/settings.h"
#include "platform/vga.h"
#include "support/status.h"

namespace {

using namespace platform;

// Palette: 0 black, 1 red, 2 green, 3 blue, 4 white, 5 grey, then a ramp for key marks.
void SetPalette() {
    uint8_t colours[256 * 3]{};
    const uint8_t base[6][3] = {{0, 0, 0},  {63, 0, 0},   {0, 63, 0},
                                {0, 0, 63}, {63, 63, 63}, {32, 32, 32}};
    std::memcpy(colours, base, sizeof base);
    for (int i = 6; i < 256; ++i) {
        colours[i * 3] = static_cast<uint8_t>(i / 4);
        colours[i * 3 + 1] = static_cast<uint8_t>(63 - i / 4);
        colours[i * 3 + 2] = 20;
    }
    vga::SetDacBlock(0, 256, colours);
}

// Four quadrants: red, green above; blue, white below.
void DrawQuadrants() {
    uint8_t* display = vga::DisplayMemory();
    for (int y = 0; y < vga::Height; ++y) {
        for (int x = 0; x < vga::Width; ++x) {
            display[y * vga::Width + x] = static_cast<uint8_t>(
                y < vga::Height / 2 ? (x < vga::Width / 2 ? 1 : 2) : (x < vga::Width / 2 ? 3 : 4));
        }
    }
    vga::DisplayWritten();
}

void Fill(uint8_t* page, int x, int y, int w, int h, uint8_t colour) {
    for (int row = y; row < y + h; ++row) {
        std::memset(page + row * vga::Width + x, colour, w);
    }
}

uint32_t Hundredths() {
    clock::TimeOfDay time = clock::GetTime();
    return ((time.hours * 60u + time.minutes) * 60u + time.seconds) * 100u + time.hundredths;
}

[[noreturn]] void Keys(bool timed) {
    DrawQuadrants();
    std::puts("ready");
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        uint8_t key = keyboard::ReadKey();
        if (key == 0) {
            std::printf("key 0 %d", keyboard::ReadKey());
        } else {
            std::printf("key %d", key);
        }
        if (timed) {
            std::printf(" at %u", Hundredths());
        }
        std::puts("");
        std::fflush(stdout);
        // A mark in the middle that changes with every key, so the picture changes too.
        Fill(vga::DisplayMemory(), 150, 90, 20, 20, static_cast<uint8_t>(6 + n % 250));
        vga::DisplayWritten();
    }
}

long long EpochMicros() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

// Like the loop of play: a tick every tenth of a second moves a creature, a key moves the
// player, which the next pass draws; every pass copies rows 24 to 184 to the display.
[[noreturn]] void Play() {
    static uint8_t back[vga::DisplayBytes];
    std::memset(back, 5, sizeof back);
    std::memcpy(vga::DisplayMemory(), back, sizeof back);
    vga::DisplayWritten();
    std::puts("ready");
    std::fflush(stdout);
    int playerX = 148;
    int drawnX = -1;
    int creature = 0;
    int lastTick = -1;
    for (;;) {
        if (drawnX != playerX) {  // the view update of the pass after the move
            Fill(back, 0, 93, vga::Width, 16, 5);
            Fill(back, playerX, 93, 16, 16, 4);
            drawnX = playerX;
            std::printf("drawn %lld\n", EpochMicros());
        }
        clock::TimeOfDay time = clock::GetTime();
        int tick = (time.seconds * 100 + time.hundredths) / 10;
        if (tick != lastTick) {
            lastTick = tick;
            Fill(back, creature * 8 % 304, 40, 16, 16, 5);
            ++creature;
            Fill(back, creature * 8 % 304, 40, 16, 16, 1);
        }
        if (keyboard::KeyPressed()) {
            uint8_t key = keyboard::ReadKey();
            uint8_t scan = key == 0 ? keyboard::ReadKey() : 0;
            keyboard::Flush();
            if (scan == 75 || scan == 77) {
                playerX = (playerX + (scan == 77 ? 16 : vga::Width - 16 - 16)) % (vga::Width - 16);
            }
            std::printf("handled %lld\n", EpochMicros());
            std::fflush(stdout);
        }
        std::memcpy(vga::DisplayMemory() + 24 * vga::Width, back + 24 * vga::Width,
                    161 * vga::Width);
        vga::DisplayWritten();
    }
}

void SayQuitAndExit() {
    std::puts("quit");
    std::fflush(stdout);
    Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "keys";
    sdl::Options options;
    for (int i = 2; i < argc; ++i) {
        options.settings.squarePixels |= std::strcmp(argv[i], "--square-pixels") == 0;
        options.settings.fullscreen |= std::strcmp(argv[i], "--fullscreen") == 0;
        options.settings.pauseUnfocused &= std::strcmp(argv[i], "--no-pause-unfocused") != 0;
        std::string setting = argv[i];
        std::string rest = setting.starts_with("--set=") ? setting.substr(6) : "";
        size_t equals = rest.find('=');
        std::string error;
        if (equals != std::string::npos &&
            !settings::Apply(rest.substr(0, equals), rest.substr(equals + 1), options.settings,
                             error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    SetLeaveHandler(SayQuitAndExit);
    sdl::Start(options);
    if (vga::DisplayCombination() != vga::SupportedAnswer) {
        support::FatalError("DISPLAY", "This program requires VGA");
    }
    vga::SetMode(0x13);
    SetPalette();
    keyboard::SetTypematic(0, 0);
    if (mode == "play") {
        Play();
    }
    Keys(mode == "timed");
}
