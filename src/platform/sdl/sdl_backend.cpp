#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "platform/capture/capture.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/replay/replay.h"
#include "platform/sdl/bindings.h"
#include "platform/sdl/frame_log.h"
#include "platform/sdl/gamepads.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/pacer.h"
#include "platform/sdl/pause_clock.h"
#include "platform/sdl/window.h"
#include "platform/settings_file.h"
#include "platform/trace.h"

namespace platform::sdl {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A program that keeps looking at the clock or the keyboard without showing anything is waiting
// for something: after this many looks in a row it rests a millisecond, so no core is burnt.
constexpr int LooksBeforeRest = 8;
constexpr auto Rest = std::chrono::milliseconds(1);
constexpr auto EventInterval = std::chrono::milliseconds(1);  // desktop events, at most this often
constexpr uint64_t LongestKeyWaitMillis = 10;
constexpr auto PausedRest = std::chrono::milliseconds(50);  // between a paused machine's looks

struct BackendState {
    bool sdlStarted = false;
    bool pauseUnfocused = true;
    bool paused = false;
    PauseClock clock;
    uint8_t heldSwitches = 0;   // controller buttons that ended a pause, until let go
    bool squarePixels = false;  // how the window shows the pixels, and so how shots are marked
    std::string settingsPath;
    int looksSinceRest = 0;
    SteadyClock::time_point lastEvents{};
};

BackendState backend;

// --- Shortcuts of the window -------------------------------------------------------------

std::string ShotName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("rombix3-") + stamp + ".png";
    for (int n = 2; files::IsOrdinaryFile(name); ++n) {
        name = std::string("rombix3-") + stamp + "-" + std::to_string(n) + ".png";
    }
    return name;
}

void SaveScreenshot() {
    std::string name = ShotName();
    std::string error;
    if (capture::WriteShot(name, error, backend.squarePixels)) {
        std::fprintf(stderr, "Screenshot saved to %s\n", files::FullPath(name).c_str());
    } else {
        std::fprintf(stderr, "Screenshot not saved: %s\n", error.c_str());
    }
}

bool AltF4(const SDL_KeyboardEvent& event) {
    return event.keysym.sym == SDLK_F4 && (event.keysym.mod & KMOD_ALT) != 0;
}

void BeginPause();

void DoWindowAction(settings::Action action) {
    if (action == settings::Action::Fullscreen) {
        window::ToggleFullscreen();
    } else if (action == settings::Action::Screenshot) {
        SaveScreenshot();
    } else if (action == settings::Action::Pause) {
        BeginPause();
    }
}

// Keys that work the window rather than the game (Alt+F4, Alt+Enter and the keys the settings
// bind to the window's actions); true when the key was one.
bool WindowShortcut(const SDL_KeyboardEvent& event) {
    if (AltF4(event)) {
        RequestLeave();  // closes the window where no window manager does
        return true;
    }
    SDL_Keycode key = event.keysym.sym;
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    auto action = bindings::KeyAction(event.keysym.scancode, key);
    if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        action = settings::Action::Fullscreen;
    }
    if (!action || !bindings::IsWindowAction(*action)) {
        return false;
    }
    if (event.repeat == 0) {
        DoWindowAction(*action);
    }
    return true;
}

// --- The pause ---------------------------------------------------------------------------------

uint32_t DesktopMillis() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                      now - std::chrono::system_clock::from_time_t(seconds))
                      .count();
    std::tm local{};
    localtime_r(&seconds, &local);
    return static_cast<uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 +
                                 millis);
}

void BeginPause() {
    if (backend.paused) {
        return;
    }
    backend.paused = true;
    ReleaseKeys();
    StopPauseClock(backend.clock, DesktopMillis());
    frame_log::Line("pause");
    window::ShowPaused(true);
}

void EndPause() {
    backend.paused = false;
    ReleaseKeys();  // and the text of the key that ended the pause with it
    StartPauseClock(backend.clock, DesktopMillis());
    backend.heldSwitches = PressedSwitches(ReadPads().switches);
    frame_log::Line("resume");
    if (!LeaveRequested()) {
        window::ShowPaused(false);
    }
}

// Keys that are held with others: alone they end no pause (Alt, held to come back to the window,
// among them).
bool ModifierKey(SDL_Keycode key) {
    return key == SDLK_LSHIFT || key == SDLK_RSHIFT || key == SDLK_LCTRL || key == SDLK_RCTRL ||
           key == SDLK_LALT || key == SDLK_RALT || key == SDLK_LGUI || key == SDLK_RGUI ||
           key == SDLK_MODE || key == SDLK_CAPSLOCK || key == SDLK_NUMLOCKCLEAR;
}

// --- Events -----------------------------------------------------------------------------------

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window::Redraw();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleaseKeys();
            if (backend.pauseUnfocused) {
                BeginPause();
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            BeginPause();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            window::RefreshRateChanged();
            break;
        default:
            break;
    }
}

// What the window and the controllers need whether paused or not; false for other events.
bool HandleDeviceEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            return true;
        case SDL_JOYDEVICEADDED:
            HandleDeviceAdded(event.jdevice.which);
            return true;
        case SDL_JOYDEVICEREMOVED:
            HandleDeviceRemoved(event.jdevice.which);
            return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            window::Redraw();
            return true;
        case SDL_QUIT:
            RequestLeave();
            return true;
        default:
            return false;
    }
}

void HandleEvent(const SDL_Event& event) {
    if (HandleDeviceEvent(event)) {
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            if (!WindowShortcut(event.key)) {
                HandleKeyDown(event.key);
            }
            break;
        case SDL_KEYUP:
            HandleKeyUp(event.key);
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto action = HandleControllerButton(event.cbutton, SDL_GetTicks64())) {
                DoWindowAction(*action);
            }
            break;
        default:
            break;
    }
}

// While paused, what the player presses ends the pause and goes no further.
void HandlePausedEvent(const SDL_Event& event) {
    if (HandleDeviceEvent(event)) {
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            if (AltF4(event.key)) {
                RequestLeave();
            } else if (event.key.repeat == 0 && !ModifierKey(event.key.keysym.sym)) {
                EndPause();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_JOYBUTTONDOWN:
            EndPause();
            break;
        default:
            break;
    }
}

// The program's call waits here until the pause ends, or the program is to end.
void StayPaused() {
    // Polled, not waited for: SDL wakes a wait by sending the window an event over a second
    // connection, and that one fails (ending the program) when the window closes meanwhile.
    while (backend.paused && !LeaveRequested()) {
        replay::Waiting();  // a recording's calls still go out on time
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            HandlePausedEvent(event);
        } else {
            std::this_thread::sleep_for(PausedRest);
        }
    }
    if (backend.paused) {
        EndPause();
    }
    backend.looksSinceRest = 0;
}

// A leave request, from the window or a signal, is taken here: the window goes at once, and
// the game's way out runs (and ends the program, unless it is already ending).
void TakeLeave() {
    if (LeaveRequested()) {
        window::Hide();
        TakeLeaveRequest();
    }
}

void TakeEvents() {
    if (!backend.sdlStarted) {
        return;
    }
    backend.lastEvents = SteadyClock::now();
    SDL_Event event;
    while (!backend.paused && SDL_PollEvent(&event)) {
        HandleEvent(event);
    }
    if (backend.paused) {
        StayPaused();
    }
    TakeLeave();
    PressRepeats();
}

// A look at the clock, the keyboard or the joystick.
void Look() {
    if (SteadyClock::now() - backend.lastEvents >= EventInterval) {
        TakeEvents();
    } else {
        PressRepeats();
    }
    if (++backend.looksSinceRest > LooksBeforeRest) {
        std::this_thread::sleep_for(Rest);
        backend.looksSinceRest = 0;
    }
}

// --- The machine's backend -------------------------------------------------------------------

uint32_t ReadClock() {
    Look();
    return ReadPauseClock(backend.clock, DesktopMillis()) / 10;
}

void BeforeKeyTest() { Look(); }

void WaitForKey() {
    backend.looksSinceRest = 0;
    if (!backend.sdlStarted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(LongestKeyWaitMillis));
        return;
    }
    uint64_t now = SDL_GetTicks64();
    uint64_t due = NextRepeatMillis();
    uint64_t wait = due <= now ? 0 : std::min(due - now, LongestKeyWaitMillis);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait))) {
        HandleEvent(event);
    }
    TakeEvents();
}

void Pause(uint32_t millis) {
    auto end = SteadyClock::now() + std::chrono::milliseconds(millis);
    for (auto now = SteadyClock::now(); now < end; now = SteadyClock::now()) {
        std::this_thread::sleep_for(std::min<SteadyClock::duration>(end - now, Rest * 10));
        TakeEvents();
    }
    backend.looksSinceRest = 0;
}

// Until just before the next refresh, or until a key arrives: a key pressed while the program
// waits is taken at once, and drawn in time for that refresh.
void WaitForRefresh() {
    int keysBefore = keyboard::WaitingCount();
    for (auto wake = pacer::SkipWake();;) {
        auto now = SteadyClock::now();
        if (now >= wake) {
            pacer::Skipped();
            return;
        }
        auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
        uint64_t repeat = NextRepeatMillis();
        uint64_t ticks = SDL_GetTicks64();
        if (repeat != UINT64_MAX) {
            millis = std::min<long long>(millis, repeat > ticks ? repeat - ticks : 0);
        }
        SDL_Event event;
        if (millis <= 0) {
            std::this_thread::sleep_until(std::min(wake, now + Rest));
        } else if (SDL_WaitEventTimeout(&event, static_cast<int>(millis))) {
            HandleEvent(event);
        }
        TakeEvents();
        if (keyboard::WaitingCount() > keysBefore) {
            return;
        }
    }
}

void DisplayWritten() {
    TakeEvents();
    if (!window::Show()) {
        WaitForRefresh();
    }
    backend.looksSinceRest = 0;
}

JoystickReading ReadJoystick() {
    Look();
    JoystickReading reading = ReadPads();
    reading.switches = MaskHeldSwitches(backend.heldSwitches, reading.switches);
    return reading;
}

// A player who started the game from the desktop's menu sees no terminal: the lines that end
// the program in error are shown in a box as well. Never where no desktop answers (a box there
// would wait for nobody), nor when ROMBIX3_NO_ERROR_BOX is set.
void ShowErrorBox() {
    std::string lines = console::ErrorLines();
    std::string driver = backend.sdlStarted ? SDL_GetCurrentVideoDriver() : "";
    if (lines.empty() || driver.empty() || driver == "offscreen" || driver == "dummy" ||
        !files::Environment("ROMBIX3_NO_ERROR_BOX").empty()) {
        return;
    }
    window::Hide();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Rombix 3: error", lines.c_str(), nullptr);
}

// The window and the desktop's connections go with the process, not before it: SDL wakes its
// waits by sending the window an event over a second connection, and closing that connection
// after the window was destroyed and before the server took the event ends the program with an
// X error (exit code 1) in place of its own exit code.
// The window's size is kept in the settings file for the next time.
void RememberWindowSize() {
    int width = 0;
    int height = 0;
    std::string why;
    if (window::WindowedSize(width, height) &&
        !settings_file::RememberWindowSize(backend.settingsPath, width, height, why)) {
        std::fprintf(stderr, "%s: the window's size is not remembered: %s\n",
                     backend.settingsPath.c_str(), why.c_str());
    }
}

void BeforeExit(int) {
    ShowErrorBox();
    trace::Close();
    frame_log::Close();
    if (backend.sdlStarted) {
        RememberWindowSize();
        ClosePads();
        window::Hide();
    }
}

// Where no desktop answers, SDL falls back on windows that nobody can see; those are only for
// whoever asks for them by name (SDL_VIDEODRIVER).
bool DesktopDriver(std::string& why) {
    std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver != "offscreen" && driver != "dummy") ||
        !files::Environment("SDL_VIDEODRIVER").empty()) {
        return true;
    }
    std::string display = files::Environment("DISPLAY");
    why = "no desktop to show it on (" +
          (display.empty() ? std::string("DISPLAY is not set")
                           : "DISPLAY " + display + " does not answer") +
          ")";
    return false;
}

// The player's own controller mappings, from gamecontrollerdb.txt beside the settings file. The
// mappings of SDL_GAMECONTROLLERCONFIG are given again after them, so that they always win.
void AddControllerMappings(const std::string& settingsPath) {
    std::string database = settings_file::Folder(settingsPath) + "/gamecontrollerdb.txt";
    if (!settingsPath.empty() && files::IsOrdinaryFile(database) &&
        SDL_GameControllerAddMappingsFromFile(database.c_str()) < 0) {
        std::fprintf(stderr, "%s: not read: %s\n", database.c_str(), SDL_GetError());
    }
    std::string config = files::Environment("SDL_GAMECONTROLLERCONFIG");
    for (size_t start = 0; start < config.size();) {
        size_t end = std::min(config.find('\n', start), config.size());
        std::string mapping = config.substr(start, end - start);
        if (!mapping.empty() && mapping[0] != '#') {
            SDL_GameControllerAddMapping(mapping.c_str());
        }
        start = end + 1;
    }
}

bool OpenWindow(const Options& options, std::string& why) {
    // Wayland names the window's application by this; it matches the desktop file.
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.rombix3.Rombix3", 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Rombix 3");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the machine takes the signals itself
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    backend.sdlStarted = true;
    if (!DesktopDriver(why)) {
        SDL_Quit();
        backend.sdlStarted = false;
        return false;
    }
    frame_log::Open();
    if (!window::Open(options.settings, why)) {
        SDL_Quit();
        backend.sdlStarted = false;
        return false;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // without it there is simply no joystick
    AddControllerMappings(options.settingsPath);
    SDL_StartTextInput();
    return true;
}

}  // namespace

void Start(const Options& options) {
    backend = BackendState{};
    backend.pauseUnfocused = options.settings.pauseUnfocused;
    backend.squarePixels = options.settings.squarePixels;
    backend.settingsPath = options.settingsPath;
    bindings::Set(options.settings);
    ResetKeys();
    std::string why;
    bool windowed = OpenWindow(options, why);
    console::SetOutput(windowed && isatty(STDOUT_FILENO) ? console::Output::Terminal
                                                         : console::Output::Plain);
    if (!windowed) {
        std::fprintf(stderr, "rombix3: no window could be opened: %s\n", why.c_str());
        MachineFaults().noVga = true;
    }
    InstallBackend(Backend{ReadClock, BeforeKeyTest, WaitForKey, Pause, DisplayWritten,
                           ReadJoystick, BeforeExit});
}

}  // namespace platform::sdl
