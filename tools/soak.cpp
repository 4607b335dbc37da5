// The soak run: plays the levels of a level file through the cave rules with random input for a
// given number of ticks, and checks after every tick and every view update what the rules keep
// true (see lib/cave_checks.h). A completed level has its best score written as the game
// writes it; the level file must then differ from the original only in those best scores.
//   soak LEVELFILE [--ticks N] [--seed S] [--solutions DIR]
// With --solutions, the level sources there (matched by password) give the intended solutions,
// and a third of the levels are played by theirs up to a random step (sometimes all of it),
// random input after that; so levels are completed too, not only lost.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cave/creatures.h"
#include "cave/falling.h"
#include "cave/player.h"
#include "game/cave_model.h"
#include "game/level_file.h"
#include "game/level_setup.h"
#include "game/play_variables.h"
#include "game/reset.h"
#include "lib/cave_checks.h"
#include "lib/level_source.h"
#include "lib/tool_io.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "support/random.h"

namespace {

namespace fs = std::filesystem;
using game::Play;

struct Options {
    std::string levels;
    uint64_t ticks = 1000000;
    uint32_t seed = 1;
    std::string solutions;
};

struct Tally {
    uint64_t ticks = 0;
    uint64_t passes = 0;
    uint64_t moves = 0;
    uint64_t levels = 0;
    std::map<int, uint64_t> outcomes;  // by PlayState
    uint64_t bySolution = 0;
    uint64_t nastiesCrushed = 0;
    uint64_t hivesTurned = 0;
    uint64_t keysUsed = 0;
    uint64_t bestScoresWritten = 0;
    std::vector<uint64_t> playedPerLevel;
};

struct SoakState {
    Options options;
    std::mt19937 random;
    std::vector<uint8_t> original;         // the level file as it was given
    std::vector<uint16_t> expectedBest;    // each record's best score as the game must have it
    std::map<int, std::string> solutions;  // by record number
    Tally tally;
    int level = 0;
    std::string where;  // the level and tick, for reports
};

SoakState soak;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "soak: %s: %s\n", soak.where.c_str(), what.c_str());
    std::exit(1);
}

// The program ended inside the rules (a fatal error line, a run-time error stop).
void OnProgramEnd(int code) {
    std::fprintf(stderr, "soak: %s: the program ended with exit code %d\n", soak.where.c_str(),
                 code);
}

void Require(const std::string& broken) {
    if (!broken.empty()) {
        Fail(broken);
    }
}

uint32_t Draw(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(soak.random); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::string bytes;
    std::string error;
    if (!tools::ReadFile(path, bytes, error)) {
        Fail(error);
    }
    return {bytes.begin(), bytes.end()};
}

// Every byte as given, but the best scores of completed levels.
void CheckLevelFile() {
    std::vector<uint8_t> now = ReadBytes(game::LevelFileName);
    if (now.size() != soak.original.size()) {
        Fail("the level file is " + std::to_string(now.size()) + " bytes, was " +
             std::to_string(soak.original.size()));
    }
    for (size_t i = 0; i < now.size(); ++i) {
        size_t record = i / game::LevelRecordSize;
        size_t offset = i % game::LevelRecordSize;
        uint8_t expected = soak.original[i];
        if (record < soak.expectedBest.size() && offset < 2) {
            expected = static_cast<uint8_t>(soak.expectedBest[record] >> (8 * offset));
        }
        if (now[i] != expected) {
            Fail("byte " + std::to_string(i) + " of the level file is " + std::to_string(now[i]) +
                 ", should be " + std::to_string(expected));
        }
    }
}

void LoadSolutions(int count) {
    std::map<std::string, std::string> byPassword;
    for (const auto& entry : fs::directory_iterator(soak.options.solutions)) {
        std::string text;
        std::string error;
        tools::LevelSource source;
        std::string ticks;
        if (entry.path().extension() == ".txt" &&
            tools::ReadFile(entry.path().string(), text, error) &&
            tools::ParseLevelSource(entry.path().string(), text, source, error) &&
            tools::ExpandSolution(source.solution, ticks) && !ticks.empty()) {
            byPassword[source.password] = ticks;
        }
    }
    game::OpenLevelFile();
    for (int n = 0; n < count; ++n) {
        game::ReadLevel(n);
        auto found = byPassword.find(std::string(game::PasswordText(game::HeldRecord())));
        if (found != byPassword.end()) {
            soak.solutions[n] = found->second;
        }
    }
    game::CloseLevelFile();
}

// A random move: mostly one key, often the way the last one went, now and then a stick held
// diagonally (two moves, no view update between).
void RandomInput(int16_t& last) {
    uint32_t roll = Draw(20);
    if (roll < 6) {
        return;
    }
    if (roll == 19) {
        cave::MovePlayer(Draw(2) == 0 ? cave::MoveUp : cave::MoveDown);
        cave::MovePlayer(Draw(2) == 0 ? cave::MoveLeft : cave::MoveRight);
        soak.tally.moves += 2;
        return;
    }
    if (roll < 12 || last == 0) {
        last = static_cast<int16_t>(1 + Draw(4));
    }
    cave::MovePlayer(last);
    ++soak.tally.moves;
}

void ViewUpdate(const tools::LevelAccount& account) {
    cave::ApplyPlayerCell();
    ++soak.tally.passes;
    Require(tools::CheckCave(account, true));
}

// One level from set-up to its end: passes of the main loop, a tick in most of them.
void PlayLevel(int n) {
    game::OpenLevelFile();
    game::ReadLevel(n);
    game::CloseLevelFile();
    Play().LevelIndex = static_cast<int16_t>(n);
    game::SetUpLevel();
    std::string solution;
    auto found = soak.solutions.find(n);
    if (found != soak.solutions.end() && Draw(3) == 0) {
        size_t cut =
            Draw(4) == 0 ? found->second.size() : Draw(static_cast<uint32_t>(found->second.size()));
        solution = found->second.substr(0, cut);
        ++soak.tally.bySolution;
    }
    cave::ApplyPlayerCell();
    tools::LevelAccount account = tools::OpenAccount();
    tools::CaveCensus start = account.start;
    Require(tools::CheckCave(account, true));
    int16_t last = 0;
    size_t step = 0;
    while (Play().PlayState == game::StatePlaying && soak.tally.ticks < soak.options.ticks) {
        soak.where =
            "level " + std::to_string(n + 1) + ", tick " + std::to_string(soak.tally.ticks);
        // Now and then keys come faster than ticks: a pass with a move and no tick.
        if (step >= solution.size() && Draw(10) == 0) {
            RandomInput(last);
            ViewUpdate(account);
            continue;
        }
        tools::PlayTick();
        ++soak.tally.ticks;
        Require(tools::CheckCave(account, false));
        if (Play().TimeLeft == 0) {
            Play().PlayState = game::StateOutOfTime;
        }
        if (Play().PlayState == game::StatePlaying) {
            if (step < solution.size()) {
                size_t move = std::string("UDLR").find(solution[step++]);
                if (move != std::string::npos) {
                    cave::MovePlayer(static_cast<int16_t>(move + 1));
                    ++soak.tally.moves;
                }
            } else {
                RandomInput(last);
            }
        }
        ViewUpdate(account);
    }
    tools::CaveCensus end = tools::TakeCensus();
    soak.tally.nastiesCrushed +=
        static_cast<uint64_t>(start.Of(game::CellNasty) - end.Of(game::CellNasty));
    soak.tally.hivesTurned +=
        static_cast<uint64_t>(start.Of(game::CellHive) - end.Of(game::CellHive));
    soak.tally.keysUsed += static_cast<uint64_t>(start.Of(game::CellKey) - end.Of(game::CellKey));
}

// A completed level earns its time bonus and has its best score recorded, as the level cycle
// does; the next level follows. Anything else goes back to the title: the score starts anew at
// a level chosen by password.
void EndLevel(int n, int count) {
    ++soak.tally.outcomes[Play().PlayState];
    ++soak.tally.levels;
    ++soak.tally.playedPerLevel[static_cast<size_t>(n)];
    if (Play().PlayState != game::StateCompleted) {
        Play().Score = 0;
        soak.level = static_cast<int>(Draw(static_cast<uint32_t>(count)));
        return;
    }
    Play().Score = static_cast<uint16_t>(Play().Score + Play().TimeLeft / 5 + 1);
    Play().TimeLeft = 0;
    uint16_t& best = soak.expectedBest[static_cast<size_t>(n)];
    if (Play().Score > best && Play().Score < 10000) {
        best = Play().Score;
    }
    if (!game::OpenLevelFile()) {
        Fail("the level file cannot be opened any more");
    }
    game::RecordBestScore(n, Play().Score);
    game::CloseLevelFile();
    ++soak.tally.bestScoresWritten;
    CheckLevelFile();
    soak.level = (n + 1) % count;
}

void Report(double seconds) {
    const Tally& t = soak.tally;
    std::printf("soak: %llu ticks, %llu view updates, %llu moves in %.1f s (%.0f ticks/s)\n",
                static_cast<unsigned long long>(t.ticks), static_cast<unsigned long long>(t.passes),
                static_cast<unsigned long long>(t.moves), seconds,
                static_cast<double>(t.ticks) / seconds);
    std::printf(
        "soak: %llu levels played (%llu by a solution first): %llu completed, %llu dead, "
        "%llu out of time, %llu cut off at the end\n",
        static_cast<unsigned long long>(t.levels), static_cast<unsigned long long>(t.bySolution),
        static_cast<unsigned long long>(t.outcomes.count(2) ? t.outcomes.at(2) : 0),
        static_cast<unsigned long long>(t.outcomes.count(1) ? t.outcomes.at(1) : 0),
        static_cast<unsigned long long>(t.outcomes.count(4) ? t.outcomes.at(4) : 0),
        static_cast<unsigned long long>(t.outcomes.count(0) ? t.outcomes.at(0) : 0));
    std::printf(
        "soak: %llu nasties crushed, %llu hives turned, %llu keys used, %llu best scores "
        "written; every check held and the level file is as it should be\n",
        static_cast<unsigned long long>(t.nastiesCrushed),
        static_cast<unsigned long long>(t.hivesTurned), static_cast<unsigned long long>(t.keysUsed),
        static_cast<unsigned long long>(t.bestScoresWritten));
    std::printf("soak: levels played, by level:");
    for (uint64_t played : t.playedPerLevel) {
        std::printf(" %llu", static_cast<unsigned long long>(played));
    }
    std::printf("\n");
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--ticks" && hasValue) {
            options.ticks = std::stoull(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<uint32_t>(std::stoul(argv[++i]));
        } else if (arg == "--solutions" && hasValue) {
            options.solutions = fs::absolute(argv[++i]).string();
        } else if (options.levels.empty() && arg[0] != '-') {
            options.levels = fs::absolute(arg).string();
        } else {
            return false;
        }
    }
    return !options.levels.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv, soak.options)) {
        std::fprintf(stderr, "usage: soak LEVELFILE [--ticks N] [--seed S] [--solutions DIR]\n");
        return 2;
    }
    soak.random.seed(soak.options.seed);
    soak.where = "start";
    // The game reads and writes the level file in the current directory: a scratch copy.
    std::string scratch = (fs::temp_directory_path() / "rombix3-soak-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) {
        Fail("cannot make a scratch folder");
    }
    soak.original = ReadBytes(soak.options.levels);
    fs::copy_file(soak.options.levels, fs::path(scratch) / game::LevelFileName);
    fs::current_path(scratch);
    platform::ResetMachine();
    game::ResetGame();
    platform::headless::Install(platform::headless::Options{});
    platform::console::SetOutput(platform::console::Output::Plain);
    platform::SetExitHook(OnProgramEnd);
    if (!game::OpenLevelFile() || game::LevelCount() == 0) {
        Fail("the level file holds no level");
    }
    int count = game::LevelCount();
    game::CloseLevelFile();
    for (int n = 0; n < count; ++n) {
        soak.expectedBest.push_back(
            static_cast<uint16_t>(soak.original[n * game::LevelRecordSize] |
                                  soak.original[n * game::LevelRecordSize + 1] << 8));
    }
    soak.tally.playedPerLevel.assign(static_cast<size_t>(count), 0);
    if (!soak.options.solutions.empty()) {
        LoadSolutions(count);
    }
    auto began = std::chrono::steady_clock::now();
    while (soak.tally.ticks < soak.options.ticks) {
        int n = soak.level;
        PlayLevel(n);
        EndLevel(n, count);
    }
    CheckLevelFile();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    Report(took.count());
    fs::current_path("/");
    fs::remove_all(scratch);
    return 0;
}
