// Builds the level file from level sources, one level a file, in the order given; writes the
// sources of a level file back out; and plays levels by their written solutions.
//   level_tool build OUT.DAT LEVEL.txt...
//   level_tool extract IN.DAT DIRECTORY
//   level_tool play [--show] [--draws N] LEVEL.txt...   how each solution ends, and with how
//       much time left; --show draws the cave after every tick; --draws N plays each N times
//       more, with 1 to N random numbers thrown away first, to see how much it rests on luck
//   level_tool script LEVEL.txt OUT           the headless script that plays it in the game
//   level_tool solve [OPTIONS] LEVEL.txt      the shortest completion under the cave rules:
//       --avoid push,key,dig-under,hive,crush,fall,diamond-fall,dig  never do or let happen these
//       --avoid near-toxic,drone-round  never stand beside a toxic wall, nor on a drone's round
//       --delay N        stand still N ticks first          --goal X Y   reaching (X, Y) is enough
//       --box L T R B    walls outside the box              --seed N     the nasties' draws
//       --start X Y      start there instead
//       --goal-hive X Y  a drone flying into the hive at (X, Y) is enough
//       --goal-open      taking the last diamond is enough
//       --states N       give up past N states (2000000)    --seconds S  or past S seconds (60)
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lib/level_play.h"
#include "lib/level_script.h"
#include "lib/level_solve.h"
#include "lib/level_source.h"
#include "lib/tool_io.h"

namespace {

// Messages name the tool as it was called: level_tool in the build, rombix3-levels installed.
std::string programName = "level_tool";

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), message.c_str());
    return 1;
}

int Build(const std::string& out, int count, char** sources) {
    std::string file;
    std::map<std::string, std::string> passwords;
    for (int i = 0; i < count; ++i) {
        std::string path = sources[i], text, error;
        tools::LevelSource level;
        if (!tools::ReadFile(path, text, error) ||
            !tools::ParseLevelSource(path, text, level, error)) {
            return Fail(error);
        }
        if (!tools::CheckLevelFinishable(level, error)) {
            return Fail(path + ": " + error);
        }
        auto [found, fresh] = passwords.emplace(level.password, path);
        if (!fresh) {
            return Fail(path + ": the password " + level.password + " is also used by " +
                        found->second);
        }
        file += tools::EncodeLevelRecord(level);
    }
    std::string error;
    return tools::WriteFile(out, file, error) ? 0 : Fail(error);
}

int Extract(const std::string& in, const std::string& directory) {
    std::string bytes, error;
    if (!tools::ReadFile(in, bytes, error)) {
        return Fail(error);
    }
    size_t count = bytes.size() / game::LevelRecordSize;
    if (count == 0) {
        return Fail(in + ": holds no whole level record");
    }
    std::filesystem::create_directories(directory);
    for (size_t i = 0; i < count; ++i) {
        tools::LevelSource level = tools::DecodeLevelRecord(
            bytes.substr(i * game::LevelRecordSize, game::LevelRecordSize));
        std::string text;
        if (!tools::FormatLevelSource(level, text, error)) {
            return Fail(in + ": level " + std::to_string(i + 1) + ": " + error);
        }
        char name[32];
        std::snprintf(name, sizeof name, "/level-%02zu.txt", i + 1);
        if (!tools::WriteFile(directory + name, text, error)) {
            return Fail(error);
        }
    }
    return 0;
}

bool Load(const std::string& path, tools::LevelSource& level, std::string& steps,
          std::string& error) {
    std::string text;
    if (!tools::ReadFile(path, text, error) || !tools::ParseLevelSource(path, text, level, error)) {
        return false;
    }
    if (!tools::ExpandSolution(level.solution, steps) || steps.empty()) {
        error = path + ": no solution to play";
        return false;
    }
    return true;
}

const char* StateName(uint8_t state) {
    static const char* const names[] = {"still playing", "dead", "completed", "quit",
                                        "out of time"};
    return state < 5 ? names[state] : "?";
}

int PlayOne(const std::string& path, bool show, int draws, int discard) {
    tools::LevelSource level;
    std::string steps, error;
    if (!Load(path, level, steps, error)) {
        return Fail(error);
    }
    tools::PlayOptions options;
    options.discardDraws = discard;
    if (show) {
        options.afterTick = [](int tick) {
            std::printf("tick %d\n%s", tick, tools::ShowCave().c_str());
        };
    }
    tools::PlayOutcome outcome = tools::PlayLevel(level, steps, options);
    std::printf("%s: %s after %d ticks at %d,%d with %d of %d, time left %d of %d, score %d\n",
                path.c_str(), StateName(outcome.state), outcome.ticks, outcome.playerX,
                outcome.playerY, outcome.diamondsTaken, outcome.diamondsNeeded, outcome.timeLeft,
                level.timeLimit, outcome.score);
    if (draws > 0) {
        int completed = 0;
        for (int n = 1; n <= draws; ++n) {
            tools::PlayOptions shifted;
            shifted.discardDraws = n;
            tools::PlayOutcome other = tools::PlayLevel(level, steps, shifted);
            completed += other.state == 2 ? 1 : 0;
            if (other.state != 2 && n - completed <= 6) {
                std::printf("  with %d thrown away: %s after %d ticks at %d,%d\n", n,
                            StateName(other.state), other.ticks, other.playerX, other.playerY);
            }
        }
        std::printf("  completed with %d of %d other random sequences\n", completed, draws);
    }
    return outcome.state == 2 ? 0 : 1;
}

int Play(int argc, char** argv) {
    bool show = false;
    long draws = 0;
    long discard = 0;
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--show") {
            show = true;
        } else if (word == "--draws") {
            if (i + 1 >= argc || !tools::ParseNumber(argv[++i], 0, 100000, draws)) {
                return Fail("--draws needs a number");
            }
        } else if (word == "--discard") {
            if (i + 1 >= argc || !tools::ParseNumber(argv[++i], 0, 100000, discard)) {
                return Fail("--discard needs a number");
            }
        } else if (PlayOne(word, show, static_cast<int>(draws), static_cast<int>(discard)) != 0) {
            status = 1;
        }
    }
    return status;
}

int Script(const std::string& path, const std::string& out) {
    tools::LevelSource level;
    std::string steps, error;
    if (!Load(path, level, steps, error) ||
        !tools::WriteFile(out, tools::MakeLevelScript(level, steps), error)) {
        return Fail(error);
    }
    return 0;
}

int Solve(int argc, char** argv) {
    tools::SolveOptions options;
    std::string text, error;
    const int i = argc - 1;
    if (!tools::ParseSolveOptions(std::vector<std::string>(argv + 2, argv + i), options, error)) {
        return Fail("solve: " + error);
    }
    tools::LevelSource level;
    if (!tools::ReadFile(argv[i], text, error) ||
        !tools::ParseLevelSource(argv[i], text, level, error)) {
        return Fail(error);
    }
    tools::SolveOutcome outcome = tools::SolveLevel(level, options);
    const char* results[] = {"shortest completion", "no completion", "gave up"};
    std::printf("%s: %s after %ld states to %d ticks in %.2f s (%.0f states a second)\n", argv[i],
                results[static_cast<int>(outcome.result)], outcome.states, outcome.depth,
                outcome.seconds,
                outcome.seconds > 0 ? static_cast<double>(outcome.states) / outcome.seconds : 0);
    if (outcome.result == tools::SolveResult::Found) {
        std::printf("  %zu ticks: %s\n", outcome.steps.size(),
                    tools::CompressSteps(outcome.steps).c_str());
    }
    return outcome.result == tools::SolveResult::Found ? 0 : 1;
}

int Usage() {
    const std::string& n = programName;
    return Fail("usage: " + n + " build OUT.DAT LEVEL.txt... | " + n + " extract IN.DAT DIR | " +
                n + " play [--show] [--draws N] LEVEL.txt... | " + n + " script LEVEL.txt OUT | " +
                n +
                " solve [--avoid LIST] [--delay N] [--goal X Y] [--goal-hive X Y] [--goal-open] "
                "[--box L T R B] [--seed N] [--start X Y] [--states N] [--seconds S] LEVEL.txt");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 0 && argv[0][0] != '\0') {
        programName = std::filesystem::path(argv[0]).filename().string();
    }
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "build" && argc >= 4) {
        return Build(argv[2], argc - 3, argv + 3);
    }
    if (mode == "extract" && argc == 4) {
        return Extract(argv[2], argv[3]);
    }
    if (mode == "play" && argc >= 3) {
        return Play(argc, argv);
    }
    if (mode == "solve" && argc >= 3) {
        return Solve(argc, argv);
    }
    if (mode == "script" && argc == 4) {
        return Script(argv[2], argv[3]);
    }
    return Usage();
}
