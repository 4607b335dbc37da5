// The sprite file: the input is the whole file. Its frames are loaded, set up as start-up does
// for the first 40 sprites, and drawn at places inside and across the page's edges, and as one
// animation through every frame.
#include "harness.h"
#include "screen/sprites.h"
#include "support/data_files.h"
#include "support/runtime.h"
#include "support/status.h"

namespace {

struct Place {
    int16_t x;
    int16_t y;
};
constexpr Place Places[] = {{0, 0}, {148, 93}, {-7, 190}, {310, -5}, {-32768, 32767}};
constexpr uint16_t AnimatedSprite = 41;

void LoadAndDraw(const std::string& path) {
    uint16_t frames = screen::LoadSprites(path);
    for (uint16_t n = 1; n <= 40; ++n) {
        screen::SetSpriteAnimation(n, n, n, 1);
        for (const Place& place : Places) {
            screen::DrawSprite(place.x, place.y, n);
        }
    }
    screen::SetSpriteAnimation(AnimatedSprite, 1, frames, 0);
    for (int i = 0; i <= frames; ++i) {
        screen::DrawSprite(Places[1].x, Places[1].y, AnimatedSprite);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareProcess();
    fuzz::PrepareScreen();
    std::string path = fuzz::WriteInput(support::SpriteFileName, data, size);
    // Too many frames or pixels: an error line; a frame cut short: the read error stop.
    fuzz::Run([&] { LoadAndDraw(path); }, {support::FatalExitCode, support::DiskReadError});
    fuzz::CloseLeftovers();
    return 0;
}
