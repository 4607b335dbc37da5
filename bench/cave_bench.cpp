// Ticks of the cave simulation: the three steps the main loop runs in every tick, on a full cave
// busy with every kind of object and on a quiet one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/cave_model.h"
#include "game/cave_text.h"
#include "game/main_loop.h"
#include "game/play_variables.h"

namespace {

// Falling and rolling objects over open space, drones and nasties in open pockets, growth,
// hives, safes, keys, exits and earth: 60 x 23, walled round.
std::vector<std::string> BusyCave() {
    const std::string bands[] = {
        "O*O*O.O*O*#O*O*O.O*O*#O*O*O.O*O*#O*O*O.O*O*#O*O*O.O*O*#O*O*",
        "*O.O*O*O.O*O*O.O*O*O.O*O*O.O*O*O.O*O*O.O*O*O.O*O*O.O*O*O.O*",
        "..#.....:.....#.....:.....#.....:.....#.....:.....#.....:..",
        "O...O.#.*...O.#.*...O.#.*...O.#.*...O.#.*...O.#.*...O.#.*..",
        "...........................................................",
        ".^...>...v...<...N...%...^...>...v...<...N...%...^...>...v.",
        "...........................................................",
        "..N....H....N....H....N....H....N....H....N....H....N....H.",
        "...........................................................",
        ".<...^...>...v...N...%...<...^...>...v...N...%...<...^...>.",
        "...........................................................",
        ":S:k:X:E:S:k:X:E:S:k:X:E:S:k:X:E:S:k:X:E:S:k:X:E:S:k:X:E:S",
        "...........................................................",
        "O.*.O.*.O.*.O.*.O.*.O.*.O.*.O.*.O.*.O.*.O.*.O.*.O.*.O.*.O.",
        "...........................................................",
        "...N.......N.......N.......N.......N.......N.......N.......",
        "...........................................................",
        "#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#.",
        "...........................................................",
        ".v.....^.....v.....^.....v.....^.....v.....^.....v.....^...",
        "...........................................................",
    };
    std::vector<std::string> lines;
    lines.push_back(std::string(60, '#'));
    for (const std::string& band : bands) {
        lines.push_back("#" + band.substr(0, 58) + "#");
    }
    lines.push_back(std::string(60, '#'));
    return lines;
}

// Earth and walls with resting boulders and diamonds: nothing moves.
std::vector<std::string> QuietCave() {
    std::vector<std::string> lines(23, std::string(60, ':'));
    lines.front() = lines.back() = std::string(60, '#');
    for (int y = 2; y < 22; y += 3) {
        for (int x = 2; x < 58; x += 4) {
            lines[y][x] = y % 2 ? 'O' : '*';
            lines[y + 1][x] = '#';
        }
    }
    return lines;
}

struct Level {
    game::LevelRecord record;
};

Level Prepare(const std::vector<std::string>& lines) {
    std::string error;
    game::ReadCaveLines(lines, 1, 1, game::HeldRecord().Cells, error);
    game::Play() = game::PlayVariables{};
    game::Play().PlayerX = 30;
    game::Play().PlayerY = 12;
    game::Cell(30, 12) = game::CellEmpty;
    return Level{game::HeldRecord()};
}

void RunTicks(benchmark::State& state, const std::vector<std::string>& lines) {
    Level level = Prepare(lines);
    int sinceRestore = 0;
    for (auto _ : state) {
        // Every ten ticks the cave starts over, so it stays as busy as it begins; the tick
        // counts 46 to 55 let every creature act, the growth included.
        if (sinceRestore == 0) {
            std::copy_n(level.record.Cells, game::CaveCellCount, game::HeldRecord().Cells);
            game::Play().TickCount = 45;
            game::Play().PlayState = game::StatePlaying;
        }
        sinceRestore = (sinceRestore + 1) % 10;
        game::Play().TickCount = static_cast<int16_t>((game::Play().TickCount + 1) % 100);
        game::TickSteps();
        benchmark::DoNotOptimize(game::HeldRecord().Cells);
    }
    state.SetItemsProcessed(state.iterations());
}

void BusyTick(benchmark::State& state) { RunTicks(state, BusyCave()); }
void QuietTick(benchmark::State& state) { RunTicks(state, QuietCave()); }

BENCHMARK(BusyTick);
BENCHMARK(QuietTick);

}  // namespace
