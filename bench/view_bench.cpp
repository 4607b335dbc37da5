// The view window: a level's first update (every tile stamped into every layer), a step of the
// player across a patterned cave, and a pass in which nothing changed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cave/player.h"
#include "cave/view.h"
#include "cave/view_state.h"
#include "ems/ems.h"
#include "game/cave_model.h"
#include "game/play_variables.h"
#include "game/reset.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "screen/pages.h"
#include "screen/sprites.h"

namespace {

using namespace game;

// The screen as at start-up, sprites 1 to 40 each a 23 x 23 tile, and a cave of earth and
// diamonds in stripes with the player in its middle.
void SetUpView() {
    platform::ResetMachine();
    platform::headless::Install(platform::headless::Options{});
    game::ResetGame();
    ems::Ems().handle = ems::AllocatePages(ems::PagesWanted);
    ems::Ems().frameSegment = ems::GetPageFrame();
    screen::AllocatePages();
    screen::InitSprites();
    std::string bytes(27, 's');
    for (int n = 1; n <= 40; ++n) {
        bytes += std::string{23, 23} + std::string(23 * 23, static_cast<char>(n));
    }
    std::string path = (std::filesystem::temp_directory_path() / "view_bench.spr").string();
    std::ofstream(path, std::ios::binary) << bytes;
    screen::LoadSprites(path);
    for (uint16_t n = 1; n <= 40; ++n) {
        screen::SetSpriteAnimation(n, n, n, 1);
    }
    screen::FillBackdrops(cave::OutsideColour);
    screen::ResetSceneRect(0, 0, screen::PageWidth, screen::PageHeight);
    screen::RestoreBackBuffer();
    for (int y = 1; y <= CaveRows; ++y) {
        for (int x = 1; x <= CaveColumns; ++x) {
            Cell(x, y) = (x + y) % 3 == 0 ? CellWall : CellEmpty;
        }
    }
    Play().PlayerX = 30;
    Play().PlayerY = 12;
    Play().PlayerPose = PoseAtStart;
}

void BM_UpdateViewFirst(benchmark::State& state) {
    SetUpView();
    for (auto _ : state) {
        cave::ForgetDrawnCodes();
        cave::View().DrawnPose = -1;
        cave::UpdateView();
    }
}
BENCHMARK(BM_UpdateViewFirst);

void BM_UpdateViewStep(benchmark::State& state) {
    SetUpView();
    cave::UpdateView();
    int16_t direction = cave::MoveRight;
    for (auto _ : state) {
        // Back and forth along row 12, over the open cells of the stripes.
        Play().PlayerX =
            static_cast<int16_t>(Play().PlayerX + (direction == cave::MoveRight ? 1 : -1));
        Play().PlayerPose = static_cast<int16_t>(direction + 26);
        direction = direction == cave::MoveRight ? cave::MoveLeft : cave::MoveRight;
        cave::UpdateView();
    }
}
BENCHMARK(BM_UpdateViewStep);

void BM_UpdateViewUnchanged(benchmark::State& state) {
    SetUpView();
    cave::UpdateView();
    for (auto _ : state) {
        cave::UpdateView();
    }
}
BENCHMARK(BM_UpdateViewUnchanged);

}  // namespace
