#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/trace.h"
#include "platform/vga.h"
#include "platform/web/console_html.h"
#include "platform/web/page_glue.h"
#include "platform/web/web_input.h"

namespace platform::web {
namespace {

// As on the desktop: a program that keeps looking at the clock or the keyboard without showing
// anything is waiting; after this many looks in a row it rests, giving the browser its turn,
// until the clock's next hundredth (it cannot read otherwise before; a key wakes it at once).
constexpr int LooksBeforeRest = 8;
constexpr uint64_t EventInterval = 1;  // page events, at most this often (milliseconds)
// Events wake a wait at once; the longest wait only bounds how late a controller's button is
// seen.
constexpr int LongestWaitMillis = 30;
constexpr int RefreshWaitMillis = 20;   // a refresh that does not come (hidden page)
constexpr double ConsoleInterval = 50;  // the text screen is looked at no more often
constexpr double MillisPerDay = 86400000.0;

struct WebState {
    double dayOffset = 0;
    uint64_t lastEvents = 0;
    int looksSinceRest = 0;
    bool pictureChanged = false;  // written since the last refresh it was shown at
    bool shownOnce = false;
    uint8_t shown[vga::DisplayBytes]{};
    uint8_t shownDac[768]{};
    int textMode = -1;  // as last told to the page
    double consoleShown = -1e9;
    std::string consoleHtml;
    uint8_t rgba[vga::DisplayBytes * 4]{};
};

WebState web;

uint64_t Now() { return static_cast<uint64_t>(emscripten_get_now()); }

uint8_t Widen(uint8_t sixBits) { return static_cast<uint8_t>((sixBits << 2) | (sixBits >> 4)); }

// Shows the display at a refresh; a picture that has not changed is not drawn again.
void Present() {
    const uint8_t* dac = vga::Dac();
    const uint8_t* pixels = vga::DisplayMemory();
    web.pictureChanged = false;
    if (web.shownOnce && std::memcmp(web.shown, pixels, sizeof web.shown) == 0 &&
        std::memcmp(web.shownDac, dac, sizeof web.shownDac) == 0) {
        return;
    }
    web.shownOnce = true;
    std::memcpy(web.shown, pixels, sizeof web.shown);
    std::memcpy(web.shownDac, dac, sizeof web.shownDac);
    for (int i = 0; i < vga::DisplayBytes; ++i) {
        const uint8_t* colour = dac + pixels[i] * 3;
        uint8_t* out = web.rgba + i * 4;
        out[0] = Widen(colour[0]);
        out[1] = Widen(colour[1]);
        out[2] = Widen(colour[2]);
        out[3] = 255;
    }
    web_present(web.rgba);
}

void ShowConsole() {
    std::string html = ConsoleHtml();
    if (html != web.consoleHtml) {
        web.consoleHtml = std::move(html);
        web_show_console(web.consoleHtml.c_str());
    }
    web.consoleShown = emscripten_get_now();
}

// The page shows what the machine shows: the picture in graphics mode, else the text screen.
void UpdatePage(bool now) {
    int text = vga::CurrentMode() == 0x13 ? 0 : 1;
    if (text != web.textMode) {
        web.textMode = text;
        if (text != 0) {
            ShowConsole();
        }
        web_set_text_mode(text);
    }
    if (web.pictureChanged && (now || web_take_refresh())) {
        Present();
    }
    // The text screen is hidden in graphics mode, and drawn again when it is shown.
    if (now || (text != 0 && emscripten_get_now() - web.consoleShown >= ConsoleInterval)) {
        ShowConsole();
    }
}

void TakeEvents() {
    web.lastEvents = Now();
    input::TakeEvents(web.lastEvents);
    UpdatePage(false);
}

void Wait(int millis, bool untilRefresh) {
    web_wait(std::max(millis, 0), untilRefresh ? 1 : 0);
    web.looksSinceRest = 0;
}

double DayMillis() { return std::fmod(web.dayOffset + emscripten_get_now(), MillisPerDay); }

int MillisToNextHundredth() {
    return std::max(1, static_cast<int>(std::ceil(10 - std::fmod(DayMillis(), 10))));
}

// A look at the clock, the keyboard or the joystick.
void Look() {
    if (Now() - web.lastEvents >= EventInterval) {
        TakeEvents();
    } else {
        input::PressRepeats(Now());
    }
    if (++web.looksSinceRest > LooksBeforeRest) {
        Wait(MillisToNextHundredth(), false);
    }
}

int MillisUntilRepeat(int longest) {
    uint64_t due = input::NextRepeat();
    uint64_t now = Now();
    if (due == UINT64_MAX) {
        return longest;
    }
    return due <= now ? 0 : static_cast<int>(std::min<uint64_t>(due - now, longest));
}

// --- The machine's backend -------------------------------------------------------------------

uint32_t ReadClock() {
    Look();
    return static_cast<uint32_t>(DayMillis() / 10);
}

void BeforeKeyTest() { Look(); }

void WaitForKey() {
    Wait(MillisUntilRepeat(LongestWaitMillis), false);
    TakeEvents();
}

void Pause(uint32_t millis) {
    double end = emscripten_get_now() + millis;
    for (double now = emscripten_get_now(); now < end; now = emscripten_get_now()) {
        Wait(std::min(static_cast<int>(std::ceil(end - now)), LongestWaitMillis), false);
        TakeEvents();
    }
}

// As the desktop presents at most once per refresh: a picture written before the next refresh
// waits for it, or for a key, which is taken at once and drawn in time for that refresh.
void DisplayWritten() {
    web.pictureChanged = true;
    TakeEvents();
    int keysBefore = keyboard::WaitingCount();
    while (web.pictureChanged && keyboard::WaitingCount() == keysBefore) {
        Wait(MillisUntilRepeat(RefreshWaitMillis), true);
        TakeEvents();
    }
}

JoystickReading ReadJoystick() {
    Look();
    return input::ReadPads();
}

void BeforeExit(int) {
    trace::Close();
    UpdatePage(true);
}

}  // namespace

void Start() {
    web = WebState{};
    web.dayOffset = web_day_offset();
    input::Reset();
    console::SetOutput(console::Output::Plain);
    InstallBackend(Backend{ReadClock, BeforeKeyTest, WaitForKey, Pause, DisplayWritten,
                           ReadJoystick, BeforeExit});
}

void FlushStorage(const std::string&) { web_flush_storage(); }

void Finished(int code) {
    UpdatePage(true);
    web_exited(code);
    web_halt();
    __builtin_unreachable();
}

}  // namespace platform::web
