#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/trace.h"
#include "platform/vga.h"

namespace platform::sdl {
namespace {

struct SdlState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool dirty = true;
};

SdlState sdl;

uint32_t ReadClock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    auto since = std::chrono::system_clock::now().time_since_epoch();
    uint32_t hundredths =
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() %
                              1000 / 10);
    return static_cast<uint32_t>(local.tm_hour * 360000 + local.tm_min * 6000 +
                                 local.tm_sec * 100) +
           hundredths;
}

void Present() {
    if (sdl.texture == nullptr) {
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sdl.texture, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    const uint8_t* memory = vga::DisplayMemory();
    const uint8_t* dac = vga::Dac();
    for (int y = 0; y < vga::Height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < vga::Width; ++x) {
            const uint8_t* c = dac + memory[y * vga::Width + x] * 3;
            auto widen = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
            row[x] = 0xFF000000u | widen(c[0]) << 16 | widen(c[1]) << 8 | widen(c[2]);
        }
    }
    SDL_UnlockTexture(sdl.texture);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
    SDL_RenderPresent(sdl.renderer);
    sdl.dirty = false;
}

void PressKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_UP:
            keyboard::Press(0, 72);
            return;
        case SDLK_DOWN:
            keyboard::Press(0, 80);
            return;
        case SDLK_LEFT:
            keyboard::Press(0, 75);
            return;
        case SDLK_RIGHT:
            keyboard::Press(0, 77);
            return;
        case SDLK_ESCAPE:
            keyboard::Press(27, 1);
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            keyboard::Press(13, 28);
            return;
        case SDLK_BACKSPACE:
            keyboard::Press(8, 14);
            return;
        default:
            return;
    }
}

void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            Exit(0);
        } else if (event.type == SDL_KEYDOWN) {
            PressKey(event.key);
        } else if (event.type == SDL_TEXTINPUT) {
            for (const char* c = event.text.text; *c != 0; ++c) {
                if (static_cast<unsigned char>(*c) < 128) {
                    keyboard::Press(static_cast<uint8_t>(*c), 0);
                }
            }
        }
    }
    if (sdl.dirty) {
        Present();
    }
}

uint32_t Clock() {
    PumpEvents();
    return ReadClock();
}

void BeforeKeyTest() { PumpEvents(); }

void WaitForKey() {
    SDL_Delay(5);
    PumpEvents();
}

void Pause(uint32_t millis) { SDL_Delay(millis); }

void DisplayWritten() { sdl.dirty = true; }

JoystickReading ReadJoystick() { return JoystickReading{}; }

void BeforeExit(int) {
    trace::Close();
    if (sdl.window != nullptr) {
        SDL_DestroyWindow(sdl.window);
    }
    SDL_Quit();
}

bool OpenWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        return false;
    }
    sdl.window = SDL_CreateWindow("Rombix 3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                  720, SDL_WINDOW_RESIZABLE);
    if (sdl.window == nullptr) {
        return false;
    }
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (sdl.renderer == nullptr) {
        return false;
    }
    SDL_RenderSetLogicalSize(sdl.renderer, 320, 240);
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, vga::Width, vga::Height);
    return sdl.texture != nullptr;
}

}  // namespace

void Start() {
    if (!OpenWindow()) {
        std::printf("No window could be opened: %s\n", SDL_GetError());
        MachineFaults().noVga = true;
    }
    SDL_StartTextInput();
    InstallBackend(
        Backend{Clock, BeforeKeyTest, WaitForKey, Pause, DisplayWritten, ReadJoystick, BeforeExit});
}

}  // namespace platform::sdl
