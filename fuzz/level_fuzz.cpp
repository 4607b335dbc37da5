// The level file as the game reads it: the input is the whole file. Each of its first records is
// read, set up and played for a few dozen ticks of moves in every direction, with the cave's
// invariants checked after every step; a level that is completed has its best score written,
// after which every other byte of the file must be as it was.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "cave/creatures.h"
#include "cave/falling.h"
#include "cave/player.h"
#include "cave/view_state.h"
#include "game/cave_model.h"
#include "game/level_file.h"
#include "game/level_setup.h"
#include "game/play_variables.h"
#include "harness.h"
#include "lib/cave_checks.h"
#include "support/random.h"
#include "support/status.h"

namespace {

constexpr int RecordsPlayed = 2;
constexpr int TicksPlayed = 24;
// Where the tick count starts: close before the 50th tick, where growth spreads, so that every
// creature acts within the ticks played.
constexpr int16_t FirstTickCount = 40;

void Require(const std::string& broken, const char* when) {
    if (!broken.empty()) {
        std::fprintf(stderr, "level fuzz: %s: %s\n", when, broken.c_str());
        std::abort();
    }
}

std::vector<uint8_t> FileBytes() {
    std::ifstream file(fuzz::ScratchFolder() + "/" + game::LevelFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The file after a best score is written: the same bytes but the record's best score.
void CheckWrittenFile(const uint8_t* data, size_t size, int n, uint16_t best) {
    std::vector<uint8_t> bytes = FileBytes();
    size_t at = static_cast<size_t>(n) * game::LevelRecordSize;
    if (bytes.size() != size || bytes[at] != (best & 0xFF) || bytes[at + 1] != (best >> 8)) {
        Require("the best score was not written as it should be", "after RecordBestScore");
    }
    for (size_t i = 0; i < size; ++i) {
        if (i != at && i != at + 1 && bytes[i] != data[i]) {
            Require("byte " + std::to_string(i) + " changed", "after RecordBestScore");
        }
    }
}

// A pass of the main loop: the view update applies the player's cell, a tick follows, then a
// move. The moves cycle through the directions with a wobble from the game's generator. One
// check a pass: a mark left by a tick would still be there after the view update.
void PlayLevel() {
    using game::play;
    cave::ApplyPlayerCell();
    tools::LevelAccount account = tools::OpenAccount();
    Require(tools::CheckCave(account, true), "after set-up");
    for (int tick = 0; tick < TicksPlayed && play.PlayState == game::StatePlaying; ++tick) {
        tools::PlayTick();
        if (play.PlayState == game::StatePlaying) {
            cave::MovePlayer(static_cast<int16_t>(1 + (tick + support::Random(3)) % 4));
        }
        cave::ApplyPlayerCell();
        Require(tools::CheckCave(account, true), "after a tick and a move");
    }
}

void PlayFile(const uint8_t* data, size_t size) {
    if (!game::OpenLevelFile()) {
        std::abort();  // the file was just written: it must open
    }
    int count = game::LevelCount();
    game::CloseLevelFile();
    for (int n = 0; n < count && n < RecordsPlayed; ++n) {
        game::ResetPlayVariables();
        cave::ResetFalling();
        support::ResetRandom();
        game::play.LevelIndex = static_cast<int16_t>(n);
        game::OpenLevelFile();
        game::ReadLevel(n);
        game::CloseLevelFile();
        game::SetUpLevel();
        game::play.TickCount = FirstTickCount;
        PlayLevel();
        if (game::play.PlayState == game::StateCompleted) {
            uint16_t stored = static_cast<uint16_t>(data[n * game::LevelRecordSize] |
                                                    data[n * game::LevelRecordSize + 1] << 8);
            uint16_t score = game::play.Score;
            uint16_t best = score > stored && score < 10000 ? score : stored;
            game::OpenLevelFile();
            game::RecordBestScore(n, score);
            game::CloseLevelFile();
            CheckWrittenFile(data, size, n, best);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareProcess();
    fuzz::InScratchFolder inScratch;
    fuzz::WriteInput(game::LevelFileName, data, size);
    // A start outside the cave is refused with an error line.
    fuzz::Run([&] { PlayFile(data, size); }, {support::FatalExitCode});
    game::ResetLevelFile();
    fuzz::CloseLeftovers();
    return 0;
}
