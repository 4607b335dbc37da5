/*
 * Shows the machine's display memory in a window through its palette, drawing either with an SDL
 * renderer and textures or with the processor straight into the window's surface. Every function
 * works on the single ScreenState, which holds the window, the drawing objects and copies of the
 * display rows and DAC last shown. Show compares display memory and DAC with those copies, copies
 * the changed rows, then composes and presents them between the pacer's BeforePresent and
 * AfterPresent. Compose picks the renderer or the processor path by screen.processor and clears
 * stale. Redraw, ShowPaused and ToggleFullscreen force a whole picture at once, and Close releases
 * everything and resets the state.
 */
#include "platform/sdl/screen.h"

#include <SDL.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/frame_log.h"
#include "platform/sdl/pacer.h"
#include "platform/sdl/paused_sign.h"
#include "platform/sdl/sharp_scale.h"
#include "platform/sdl/view_layout.h"
#include "platform/vga.h"
#include "window_icon_png.h"  // made by the build

namespace platform::sdl::screen {
namespace {

constexpr const char* WindowTitle = "Rombix 3";
constexpr int AssumedRefreshHz = 60;
// One byte per pixel, so a row of display memory, and of shown, is vga::Width bytes.
constexpr int RowBytes = vga::Width;
constexpr uint8_t DimAlpha = 128;  // how much black goes over the picture while paused

struct ScreenState {
    SDL_Window* window = nullptr;
    bool squarePixels = false;
    settings::Scaling scaling = settings::Scaling::Sharp;
    bool vsync = true;
    // Graphics hardware: the display as a texture, widened sharply into a second one.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    SDL_Texture* sharp = nullptr;
    int sharpWidth = 0;
    int sharpHeight = 0;
    // The processor: scaled straight into the window's surface.
    bool processor = false;
    SharpScaler scaler;
    ViewRect view;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    // A zero-sized rectangle means nothing is to be sent; Present checks its width and height.
    SDL_Rect changed{};               // of the surface, still to be sent to the window
    std::vector<uint32_t> converted;  // for a surface whose pixels are not 0x00RRGGBB
    // What the window shows.
    uint8_t shown[vga::DisplayBytes]{};
    // 256 entries of three six-bit values, kept to notice when the DAC is written.
    uint8_t shownDac[768]{};
    // Opaque ARGB values, one per colour index, ready to be written as texture or surface pixels.
    uint32_t palette[256]{};
    bool stale = true;  // the window's picture must be drawn whole
    bool paused = false;
};

ScreenState screen;

// Six bits to eight: shifts left two and repeats the top two bits in the low ones, so 63 gives
// 252|3 = 255, 0 stays 0 and 32 gives 128|2 = 130.
uint8_t Widen(uint8_t sixBits) { return static_cast<uint8_t>((sixBits << 2) | (sixBits >> 4)); }

void TakePalette() {
    std::memcpy(screen.shownDac, vga::Dac(), sizeof screen.shownDac);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = screen.shownDac + i * 3;
        screen.palette[i] =
            0xFF000000u | uint32_t{Widen(c[0])} << 16 | uint32_t{Widen(c[1])} << 8 | Widen(c[2]);
    }
}

// The rows of the display that differ from what the window shows; false when none does.
bool ChangedRows(int& first, int& last) {
    const uint8_t* memory = vga::DisplayMemory();
    // -1 marks that no row differs; last is written only when one does, so callers must ignore it
    // on false.
    first = -1;
    for (int y = 0; y < vga::Height; ++y) {
        if (std::memcmp(memory + y * RowBytes, screen.shown + y * RowBytes, RowBytes) != 0) {
            if (first < 0) {
                first = y;
            }
            last = y;
        }
    }
    return first >= 0;
}

pacer::Clock::duration RefreshPeriod() {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(screen.window);
    int hz = AssumedRefreshHz;
    // Falls back to 60 Hz when the window's display or its mode cannot be read, or the mode
    // reports no rate.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        hz = mode.refresh_rate;
    }
    // One second divided by the rate in the pacer clock's units: 60 Hz gives about 16.67 ms,
    // truncated by integer division.
    return std::chrono::duration_cast<pacer::Clock::duration>(std::chrono::seconds(1)) / hz;
}

// --- Graphics hardware -------------------------------------------------------------------

bool SoftwareGl() {
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString is looked up through SDL; a missing function or a null name counts as hardware.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    std::string text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"}) {
        if (text.find(soft) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A renderer that graphics hardware draws for; null where only the processor would.
SDL_Renderer* HardwareRenderer(bool insist) {
    // With insist, whatever renderer SDL gives is kept; otherwise one that is not accelerated, or
    // an OpenGL one backed by a software rasteriser, is refused.
    SDL_Renderer* renderer = SDL_CreateRenderer(
        screen.window, -1,
        SDL_RENDERER_ACCELERATED | (screen.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (renderer == nullptr || insist) {
        return renderer;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // Only the first six characters are compared, so "opengles2" matches as well as "opengl".
    bool gl = std::strncmp(info.name, "opengl", 6) == 0;
    if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || (gl && SoftwareGl())) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

bool OpenRenderer(bool insist) {
    screen.renderer = HardwareRenderer(insist);
    if (screen.renderer == nullptr) {
        return false;
    }
    // The same size as the display, streaming, in the ARGB layout that palette entries already
    // have.
    screen.picture = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, vga::Width, vga::Height);
    if (screen.picture == nullptr) {
        SDL_DestroyRenderer(screen.renderer);
        screen.renderer = nullptr;
        return false;
    }
    // Nearest, so the sharp first step widens every display pixel into a whole block.
    SDL_SetTextureScaleMode(screen.picture, SDL_ScaleModeNearest);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(screen.renderer, &info);
    // The pacer learns whether presenting waits for the refresh from the flags the renderer
    // actually got, which need not match the vsync asked for.
    pacer::Start(RefreshPeriod(), (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
    return true;
}

void UploadPicture() {
    void* pixels = nullptr;
    int pitch = 0;
    // When the lock fails the texture keeps its old contents and the frame shows the previous
    // picture.
    if (SDL_LockTexture(screen.picture, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    for (int y = 0; y < vga::Height; ++y) {
        // The pitch is in bytes and may exceed four bytes per pixel, so each row is found through
        // it.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const uint8_t* source = screen.shown + y * RowBytes;
        for (int x = 0; x < vga::Width; ++x) {
            row[x] = screen.palette[source[x]];
        }
    }
    SDL_UnlockTexture(screen.picture);
}

// The texture of the sharp first step for a view of this size; null where targets are missing.
SDL_Texture* SharpTexture(const ViewRect& view) {
    int width = vga::Width * Prescale(view.w, vga::Width);
    int height = vga::Height * Prescale(view.h, vga::Height);
    // Reused while the size stays the same; a failed creation leaves sharp null, so the next call
    // tries again.
    if (screen.sharp != nullptr && width == screen.sharpWidth && height == screen.sharpHeight) {
        return screen.sharp;
    }
    if (screen.sharp != nullptr) {
        SDL_DestroyTexture(screen.sharp);
    }
    screen.sharp = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_TARGET, width, height);
    screen.sharpWidth = width;
    screen.sharpHeight = height;
    if (screen.sharp != nullptr) {
        // Linear, so the second step into the view smooths the edges of the wide blocks.
        SDL_SetTextureScaleMode(screen.sharp, SDL_ScaleModeLinear);
    }
    return screen.sharp;
}

void DimWithRenderer(const ViewRect& view) {
    SDL_Rect target{view.x, view.y, view.w, view.h};
    // Black at DimAlpha, blended, darkens the view to about half; blending is then turned off so
    // the letters go on opaque white.
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, DimAlpha);
    SDL_RenderFillRect(screen.renderer, &target);
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, 255, 255, 255, 255);
    for (const ViewRect& cell : PausedSign(view)) {
        SDL_Rect rect{cell.x, cell.y, cell.w, cell.h};
        SDL_RenderFillRect(screen.renderer, &rect);
    }
}

void DrawWithRenderer() {
    UploadPicture();
    int width = 0;
    int height = 0;
    // The output size in pixels, which with a high-DPI window can exceed the window's size in
    // points.
    SDL_GetRendererOutputSize(screen.renderer, &width, &height);
    ViewRect view = PlaceView(width, height, screen.squarePixels, screen.scaling);
    SDL_Rect target{view.x, view.y, view.w, view.h};
    SDL_Texture* shown = screen.picture;
    bool smooth = screen.scaling == settings::Scaling::Smooth;
    // Set every frame: linear for Smooth, nearest for every other scaling.
    SDL_SetTextureScaleMode(screen.picture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_Texture* sharp = screen.scaling == settings::Scaling::Sharp ? SharpTexture(view) : nullptr;
    // When the texture is missing or cannot be made the target, the picture is drawn directly with
    // nearest scaling.
    if (sharp != nullptr && SDL_SetRenderTarget(screen.renderer, sharp) == 0) {
        SDL_RenderCopy(screen.renderer, screen.picture, nullptr, nullptr);
        // Back to the window as the target before clearing and drawing the frame.
        SDL_SetRenderTarget(screen.renderer, nullptr);
        shown = sharp;
    }
    // Black clears the borders outside the view.
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
    SDL_RenderCopy(screen.renderer, shown, nullptr, &target);
    // The dimming is drawn again on every frame, so each redraw while paused still shows it.
    if (screen.paused) {
        DimWithRenderer(view);
    }
}

// --- The processor -------------------------------------------------------------------------

bool OpenSurface() {
    // Set before the surface is fetched, so SDL gives a plain processor surface rather than one
    // backed by a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(screen.window) == nullptr) {
        return false;
    }
    screen.processor = true;
    // False: nothing waits for the monitor on this path, so the pacer keeps time itself.
    pacer::Start(RefreshPeriod(), false);
    return true;
}

bool Direct(const SDL_Surface* surface) {
    return surface->format->format == SDL_PIXELFORMAT_RGB888 ||
           surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Target rows first to last of the view, scaled and written into the surface.
void ScaleIntoSurface(SDL_Surface* surface, int first, int last) {
    int bytes = surface->format->BytesPerPixel;
    // Points at the view's left edge on the first target row.
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) +
                   (screen.view.y + first) * surface->pitch + screen.view.x * bytes;
    if (Direct(surface)) {
        ScaleRows(screen.scaler, screen.shown, screen.palette, first, last,
                  reinterpret_cast<uint32_t*>(row), surface->pitch / 4);
        return;
    }
    int rows = last - first + 1;
    // Grows as needed and holds just the target rows being drawn, at the view's width, before
    // conversion into the surface's format.
    screen.converted.resize(static_cast<size_t>(screen.view.w) * rows);
    ScaleRows(screen.scaler, screen.shown, screen.palette, first, last, screen.converted.data(),
              screen.view.w);
    SDL_ConvertPixels(screen.view.w, rows, SDL_PIXELFORMAT_ARGB8888, screen.converted.data(),
                      screen.view.w * 4, surface->format->format, row, surface->pitch);
}

// Blended in by a blit: the window's surface may be of any format.
void DimSurface(SDL_Surface* surface) {
    // A 1 by 1 shade stretched by a blended blit darkens the view in whatever format the surface
    // has; when it cannot be made only the letters are drawn.
    SDL_Surface* shade = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shade != nullptr) {
        SDL_FillRect(shade, nullptr, SDL_MapRGBA(shade->format, 0, 0, 0, DimAlpha));
        SDL_SetSurfaceBlendMode(shade, SDL_BLENDMODE_BLEND);
        SDL_Rect target{screen.view.x, screen.view.y, screen.view.w, screen.view.h};
        SDL_BlitScaled(shade, nullptr, surface, &target);
        SDL_FreeSurface(shade);
    }
    // White mapped into the surface's own format.
    Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
    for (const ViewRect& cell : PausedSign(screen.view)) {
        SDL_Rect rect{cell.x, cell.y, cell.w, cell.h};
        SDL_FillRect(surface, &rect, white);
    }
}

void DrawWithProcessor(int firstRow, int lastRow) {
    // Cleared first, so every early return leaves Present nothing to send.
    screen.changed = SDL_Rect{};
    SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
    if (surface == nullptr) {
        return;
    }
    // View and scaler are rebuilt only when the surface's size changes, and the whole surface is
    // then drawn so its new borders are cleared.
    if (surface->w != screen.surfaceWidth || surface->h != screen.surfaceHeight) {
        screen.surfaceWidth = surface->w;
        screen.surfaceHeight = surface->h;
        screen.view = PlaceView(surface->w, surface->h, screen.squarePixels, screen.scaling);
        screen.scaler = MakeScaler(screen.view.w, screen.view.h, screen.scaling);
        screen.stale = true;
    }
    bool whole = screen.stale;
    int first = 0;
    int last = screen.view.h - 1;
    // TargetRows maps display rows firstRow to lastRow onto target rows of the view; false means
    // none is touched, so nothing is drawn.
    if (!whole && !TargetRows(screen.scaler, firstRow, lastRow, first, last)) {
        return;
    }
    // Locked only around the direct writes of scaled pixels.
    if (SDL_MUSTLOCK(surface)) {
        SDL_LockSurface(surface);
    }
    if (whole) {
        // A whole picture starts from black, which also clears the borders around the view.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    ScaleIntoSurface(surface, first, last);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    if (screen.paused) {
        DimSurface(surface);
    }
    // Either the whole surface or only the strip of target rows just drawn is sent to the window.
    screen.changed =
        whole ? SDL_Rect{0, 0, surface->w, surface->h}
              : SDL_Rect{screen.view.x, screen.view.y + first, screen.view.w, last - first + 1};
}

// --- Both ------------------------------------------------------------------------------------

// Makes the picture ready to go out; Present then sends it at once.
void Compose(int firstRow, int lastRow) {
    if (screen.processor) {
        DrawWithProcessor(firstRow, lastRow);
    } else {
        DrawWithRenderer();
    }
    screen.stale = false;
}

void Present() {
    if (!screen.processor) {
        SDL_RenderPresent(screen.renderer);
    } else if (screen.changed.w > 0 && screen.changed.h > 0) {
        SDL_UpdateWindowSurfaceRects(screen.window, &screen.changed, 1);
    }
}

// The desktop icon, for desktops that show the window's own.
void SetIcon() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The icon is decoded from PNG bytes built into the program; any decoding failure leaves the
    // window's default icon.
    if (png_image_begin_read_from_memory(&image, WindowIconPng, sizeof WindowIconPng) == 0) {
        return;
    }
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE gives the buffer for the RGBA format just chosen; a row stride of 0 means
    // packed rows.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        return;
    }
    int width = static_cast<int>(image.width);
    int height = static_cast<int>(image.height);
    // The surface only borrows the vector's pixels, so it is freed before the vector goes.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(screen.window, icon);
        SDL_FreeSurface(icon);
    }
}

// The window's first size: the size the settings remember, else as large a whole multiple of
// the picture as fits in most of the desktop.
ViewRect FirstSize(const settings::Settings& settings) {
    if (settings.windowWidth > 0 && settings.windowHeight > 0) {
        return ViewRect{0, 0, settings.windowWidth, settings.windowHeight};
    }
    SDL_Rect desktop{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &desktop);
    ViewRect size = StartWindowSize(desktop.w, desktop.h, settings.squarePixels);
    // With Integer scaling the first size is brought to a whole multiple of the picture through
    // IntegerView.
    if (settings.scaling == settings::Scaling::Integer) {
        size = IntegerView(size.w, size.h, settings.squarePixels);
    }
    return size;
}

void PlaceWindow(const settings::Settings& settings) {
    ViewRect size = FirstSize(settings);
    // Hidden until its way of drawing is chosen: choosing may make the window anew.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    screen.window = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     size.w, size.h, flags);
    if (screen.window != nullptr) {
        // The window can be made no smaller than one picture: the display's width by its
        // aspect-corrected height.
        SDL_SetWindowMinimumSize(screen.window, vga::Width, AspectHeight(settings.squarePixels));
    }
}

bool OpenDrawing(settings::Renderer renderer) {
    switch (renderer) {
        case settings::Renderer::Processor:
            return OpenSurface();
        case settings::Renderer::Hardware:
            // Hardware keeps even a software renderer; Auto refuses one. Either falls back on the
            // processor when no renderer opens.
            return OpenRenderer(true) || OpenSurface();
        case settings::Renderer::Auto:
        default:
            return OpenRenderer(false) || OpenSurface();
    }
}

}  // namespace

bool Open(const settings::Settings& settings, std::string& why) {
    // Reset, so a second Open starts with no objects or copies left over.
    screen = ScreenState{};
    screen.squarePixels = settings.squarePixels;
    screen.scaling = settings.scaling;
    screen.vsync = settings.vsync;
    PlaceWindow(settings);
    if (screen.window == nullptr) {
        why = SDL_GetError();
        return false;
    }
    if (!OpenDrawing(settings.renderer)) {
        // The reason is read before Close, which destroys the window.
        why = SDL_GetError();
        Close();
        return false;
    }
    // The palette is taken before the first picture, which shows the zeroed copy of the display
    // until Show copies memory in.
    TakePalette();
    SetIcon();
    SDL_ShowWindow(screen.window);
    Redraw();
    return true;
}

bool Show() {
    if (screen.window == nullptr) {
        // True without a window, so the caller does not wait for a refresh that never comes.
        return true;
    }
    int first = 0;
    int last = 0;
    bool paletteChanged = std::memcmp(vga::Dac(), screen.shownDac, sizeof screen.shownDac) != 0;
    bool rowsChanged = ChangedRows(first, last);
    if (!paletteChanged && !rowsChanged && !screen.stale) {
        return false;
    }
    // With only the palette changed, or only stale set, every row is drawn, since any pixel may
    // have changed colour.
    if (!rowsChanged) {
        first = 0;
        last = vga::Height - 1;
    } else {
        // Rows first to last are copied whole, unchanged ones between them too.
        std::memcpy(screen.shown + first * RowBytes, vga::DisplayMemory() + first * RowBytes,
                    static_cast<size_t>(last - first + 1) * RowBytes);
    }
    if (paletteChanged) {
        TakePalette();
        // A new palette recolours every pixel, so the whole picture is drawn.
        screen.stale = true;
    }
    Compose(first, last);
    pacer::BeforePresent();
    frame_log::Line("release", first, last);  // the pacer let it go
    Present();
    frame_log::Line("present", first, last);  // it is out
    // Read before AfterPresent; when AfterPresent returns false while vsync was on, the renderer's
    // vsync is turned off.
    bool vsync = pacer::Vsync();
    if (!pacer::AfterPresent() && vsync && screen.renderer != nullptr) {
        SDL_RenderSetVSync(screen.renderer, 0);
    }
    return true;
}

void Redraw() {
    if (screen.window == nullptr) {
        return;
    }
    // Draws and presents at once, without the pacer.
    screen.stale = true;
    Compose(0, vga::Height - 1);
    Present();
}

void ShowPaused(bool paused) {
    // Redrawn whole, so the dimming and the word appear or go at once.
    screen.paused = paused;
    Redraw();
}

void ToggleFullscreen() {
    if (screen.window == nullptr) {
        return;
    }
    // Switches between desktop full screen and a window.
    bool full = (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(screen.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Redraw();
}

void RefreshRateChanged() {
    if (screen.window != nullptr) {
        pacer::SetRefresh(RefreshPeriod());
    }
}

void Hide() {
    if (screen.window != nullptr) {
        SDL_HideWindow(screen.window);
    }
}

bool WindowedSize(int& width, int& height) {
    if (screen.window == nullptr) {
        return false;
    }
    Uint32 flags = SDL_GetWindowFlags(screen.window);
    // Full screen, minimised and maximised sizes are not reported.
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) {
        return false;
    }
    SDL_GetWindowSize(screen.window, &width, &height);
    return width > 0 && height > 0;
}

void Close() {
    // Textures are destroyed before the renderer they were made for, and the renderer before its
    // window.
    if (screen.sharp != nullptr) {
        SDL_DestroyTexture(screen.sharp);
    }
    if (screen.picture != nullptr) {
        SDL_DestroyTexture(screen.picture);
    }
    if (screen.renderer != nullptr) {
        SDL_DestroyRenderer(screen.renderer);
    }
    if (screen.window != nullptr) {
        SDL_DestroyWindow(screen.window);
    }
    // Reset, so later calls find no window and return early.
    screen = ScreenState{};
}

}  // namespace platform::sdl::screen
