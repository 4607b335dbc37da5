// The level file as the game reads it: the input is the whole file. Each of its first records is
// read, set up and played for a few dozen ticks of moves in every direction, with the cave's
// invariants checked after every step; a level that is completed has its best score written,
// after which every other byte of the file must be as it was.
#include <cstdio>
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
#include "platform/host_file.h"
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

// The file after a best score is written: the bytes it had but the record's best score, which
// is the higher of the stored one and the score (below 10000). The expected bytes take the new
// best score, for a later record completed in the same input.
void CheckWrittenFile(std::vector<uint8_t>& expected, int n, uint16_t score) {
    size_t at = static_cast<size_t>(n) * game::LevelRecordSize;
    auto stored = static_cast<uint16_t>(expected[at] | expected[at + 1] << 8);
    uint16_t best = score > stored && score < 10000 ? score : stored;
    std::vector<uint8_t> bytes;  // empty when the file cannot be read
    platform::ReadWholeFile(game::LevelFileName, bytes);
    if (bytes.size() != expected.size() || bytes[at] != (best & 0xFF) ||
        bytes[at + 1] != (best >> 8)) {
        Require("the best score was not written as it should be", "after RecordBestScore");
    }
    expected[at] = static_cast<uint8_t>(best & 0xFF);
    expected[at + 1] = static_cast<uint8_t>(best >> 8);
    for (size_t i = 0; i < expected.size(); ++i) {
        if (bytes[i] != expected[i]) {
            Require("byte " + std::to_string(i) + " changed", "after RecordBestScore");
        }
    }
}

// A pass of the main loop: the view update applies the player's cell, a tick follows, then a
// move. The moves cycle through the directions with a wobble from the game's generator. One
// check a pass: a mark left by a tick would still be there after the view update.
void PlayLevel() {
    using game::Play;
    cave::ApplyPlayerCell();
    tools::LevelAccount account = tools::OpenAccount();
    Require(tools::CheckCave(account, true), "after set-up");
    for (int tick = 0; tick < TicksPlayed && Play().PlayState == game::StatePlaying; ++tick) {
        tools::PlayTick();
        if (Play().PlayState == game::StatePlaying) {
            cave::MovePlayer(static_cast<int16_t>(1 + (tick + support::Random(3)) % 4));
        }
        cave::ApplyPlayerCell();
        Require(tools::CheckCave(account, true), "after a tick and a move");
    }
}

// The file stays open from the count to the last record played, as it does in the game from
// the count to the next level read.
void PlayFile(const uint8_t* data, size_t size) {
    if (!game::OpenLevelFile()) {
        std::abort();  // the file was just written: it must open
    }
    int count = game::LevelCount();
    std::vector<uint8_t> expected(data, data + size);
    for (int n = 0; n < count && n < RecordsPlayed; ++n) {
        game::ResetPlayVariables();
        cave::ResetFalling();
        support::ResetRandom();
        game::Play().LevelIndex = static_cast<int16_t>(n);
        game::ReadLevel(n);
        game::SetUpLevel();
        game::Play().TickCount = FirstTickCount;
        PlayLevel();
        if (game::Play().PlayState == game::StateCompleted) {
            game::RecordBestScore(n, game::Play().Score);
            CheckWrittenFile(expected, n, game::Play().Score);
        }
    }
    game::CloseLevelFile();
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
