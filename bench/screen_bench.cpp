// The screen's hot paths: a whole page to the display, one play pass's copies, a sprite stamped
// into every layer, and a line of outlined text.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ems/ems.h"
#include "game/reset.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "screen/pages.h"
#include "screen/sprites.h"
#include "text/font.h"

namespace {

// A clean machine with the screen set up as at start-up.
void SetUpScreen() {
    platform::ResetMachine();
    platform::headless::Install(platform::headless::Options{});
    game::ResetGame();
    // The 64 pages without the start-up status line.
    ems::Ems().handle = ems::AllocatePages(ems::PagesWanted);
    ems::Ems().frameSegment = ems::GetPageFrame();
    screen::AllocatePages();
    screen::InitSprites();
    text::InitFont();
    screen::FillBackdrops(174);
    screen::ResetSceneRect(0, 0, screen::PageWidth, screen::PageHeight);
    screen::RestoreBackBuffer();
}

// Writes a data file of frame records (27-byte header, then width, height and pixels) to the
// temporary folder and gives its path.
std::string WriteFrameFile(const std::string& name, int count, int w, int h) {
    std::string bytes(27, 'h');
    for (int f = 0; f < count; ++f) {
        bytes += static_cast<char>(w);
        bytes += static_cast<char>(h);
        for (int i = 0; i < w * h; ++i) {
            bytes += static_cast<char>(i % 3 == 0 ? 255 : 1 + (f + i) % 200);
        }
    }
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void BM_PresentBackBuffer(benchmark::State& state) {
    SetUpScreen();
    for (auto _ : state) {
        screen::PresentBackBuffer();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentBackBuffer);

// The status line restored from ScenePage 1, then rows 24 to 184 to the display.
void BM_PlayPassCopies(benchmark::State& state) {
    SetUpScreen();
    for (auto _ : state) {
        screen::RestoreRect(15, 167, 290, 12 + 3);
        screen::CopySpan(screen::BackBufferPage, screen::DisplayPage, 7680, 51520);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayPassCopies);

// A 23 x 23 cell tile into the BackBuffer and every ScenePage.
void BM_StampSprite(benchmark::State& state) {
    SetUpScreen();
    screen::LoadSprites(WriteFrameFile("rombix3-bench.spr", 40, 23, 23));
    screen::SetSpriteAnimation(5, 5, 5, 1);
    screen::SetLayerCount(static_cast<uint8_t>(state.range(0)));
    screen::MapLayer(1);
    for (auto _ : state) {
        screen::StampSprite(100, 80, 5);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StampSprite)->Arg(1)->Arg(7);

// A 40-character line with the outline on, in 8 x 12 glyphs.
void BM_OutlinedText(benchmark::State& state) {
    SetUpScreen();
    text::LoadFont(WriteFrameFile("rombix3-bench.fnt", 56, 8, 12));
    text::Font().textOutlineColour = 0;
    const std::string line = "THE QUICK BROWN FOX JUMPS OVER 12 DOGS!?";
    for (auto _ : state) {
        text::DrawText(4, 100, 255, 15, line);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OutlinedText);

}  // namespace
