// The soak run of the whole program: runs the game headless on a long script of random keys
// (moves mostly, and Enter, Esc with N, and passwords, so that every level is reached), reads
// its trace as it is written, and checks every tick's state and cave as the soak run of the
// cave modules does (lib/cave_checks.h). At the end the program must have left with exit code
// 0, and the level file must differ from the original only in best scores of completed levels.
//   soak_program PROGRAM DATADIR [--ticks N] [--seed S] [--solutions DIR]
// With --solutions, the level sources there give each level's intended solution, and some of
// the levels chosen by password are played by theirs, so that levels are completed too.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/cave_model.h"
#include "game/cave_text.h"
#include "game/play_variables.h"
#include "lib/cave_checks.h"
#include "lib/level_source.h"
#include "lib/tool_io.h"
#include "support/data_files.h"

namespace {

namespace fs = std::filesystem;
using game::Play;

constexpr int TraceFd = 3;

struct Options {
    std::string program;
    std::string data;
    uint64_t ticks = 1000000;
    uint32_t seed = 1;
    std::string solutions;
};

struct SoakState {
    Options options;
    std::mt19937 random;
    std::string scratch;
    std::string original;  // the level file as it was given
    uint64_t ticks = 0;
    uint64_t levels = 0;
    std::map<int, uint64_t> outcomes;              // by PlayState
    std::map<int, bool> completed;                 // levels completed at least once
    std::vector<uint64_t> reached;                 // level starts, by level
    std::map<std::string, std::string> solutions;  // by password, one step a tick
    int level = 0;
};

SoakState soak;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "soak_program: level %d, tick %llu: %s\n", soak.level + 1,
                 static_cast<unsigned long long>(soak.ticks), what.c_str());
    std::exit(1);
}

uint32_t Draw(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(soak.random); }

std::string Passwords(int n) {
    size_t at = static_cast<size_t>(n) * game::LevelRecordSize + 2766;
    size_t length = std::min<size_t>(static_cast<uint8_t>(soak.original[at]), 12);
    return soak.original.substr(at + 1, length);
}

void LoadSolutions() {
    for (const auto& entry : fs::directory_iterator(soak.options.solutions)) {
        std::string text;
        std::string error;
        tools::LevelSource source;
        std::string steps;
        if (entry.path().extension() == ".txt" &&
            tools::ReadFile(entry.path().string(), text, error) &&
            tools::ParseLevelSource(entry.path().string(), text, source, error) &&
            tools::ExpandSolution(source.solution, steps) && !steps.empty()) {
            soak.solutions[source.password] = steps;
        }
    }
}

// A level's solution as keys, one step a tick.
std::string SolutionKeys(const std::string& steps) {
    const char* names[] = {"up", "down", "left", "right"};
    std::string keys;
    for (char step : steps) {
        size_t move = std::string("UDLR").find(step);
        if (move != std::string::npos) {
            keys += std::string("key ") + names[move] + "\n";
        }
        keys += "wait 10\n";
    }
    return keys;
}

// Random play: mostly arrow keys a few ticks apart, now and then Enter (to start a level or
// go on from its outcome), a way back to the title and a level chosen at random by its
// password, or a rest.
std::string RandomScript(int levelCount) {
    const char* arrows[] = {"up", "down", "left", "right"};
    std::string script = "wait 300\n";
    uint64_t hundredths = 0;
    int last = 0;
    while (hundredths < soak.options.ticks * 10 * 3 / 2) {
        uint32_t roll = Draw(100);
        uint32_t wait = 3 + Draw(30);
        if (roll < 80) {
            last = Draw(3) == 0 ? static_cast<int>(Draw(4)) : last;
            script += std::string("key ") + arrows[last] + "\n";
        } else if (roll < 90) {
            script += "key enter\n";
        } else if (roll < 91) {
            // Back to the title from wherever the game is (Esc ends an outcome's wait, or asks
            // the quit question that N answers), then a level by its password, now and then
            // played by its solution.
            std::string password =
                Passwords(static_cast<int>(Draw(static_cast<uint32_t>(levelCount))));
            script += "key esc\nwait 30\nkey N\nwait 350\nkey p\nwait 100\n" +
                      (password.empty() ? "" : "type " + password + "\n") + "wait 20\nkey enter\n";
            wait += 500;
            auto solution = soak.solutions.find(password);
            if (solution != soak.solutions.end() && Draw(2) == 0) {
                script += "wait 100\n" + SolutionKeys(solution->second) + "wait 300\nkey enter\n";
                wait += 10 * static_cast<uint32_t>(solution->second.size()) + 400;
            }
        } else {
            wait = 50 + Draw(400);
        }
        script += "wait " + std::to_string(wait) + "\n";
        hundredths += wait;
    }
    return script + "end\n";
}

// The program, its trace written into a pipe whose other end is given back.
pid_t StartProgram(int& traceRead) {
    int fds[2];
    if (pipe(fds) != 0) {
        Fail("cannot make a pipe");
    }
    pid_t child = fork();
    if (child == 0) {
        // The pipe's ends may themselves be fd 3: the write end goes out of the way first.
        int write = fcntl(fds[1], F_DUPFD, 10);
        close(fds[0]);
        close(fds[1]);
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0 || close(quiet) != 0) {
            _exit(127);
        }
        if (write < 0 || chdir(soak.scratch.c_str()) != 0 || dup2(write, TraceFd) < 0) {
            _exit(127);
        }
        close(write);
        execl(soak.options.program.c_str(), soak.options.program.c_str(), "--headless", "--script",
              "s.txt", "--trace", "/dev/fd/3", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    traceRead = fds[0];
    return child;
}

bool ReadLine(std::FILE* trace, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::fgetc(trace)) != EOF && c != '\n') {
        line += static_cast<char>(c);
    }
    return c != EOF || !line.empty();
}

// A state block into the game's variables and cave, as the trace shows them.
void ReadStateBlock(std::FILE* trace) {
    std::string line;
    int tickCount = 0, timeLeft = 0, state = 0, x = 0, y = 0, pose = 0, taken = 0, needed = 0;
    int score = 0, idle = 0;
    if (!ReadLine(trace, line) ||
        std::sscanf(line.c_str(), "state %d %d %d %d %d %d %d %d %d %d", &tickCount, &timeLeft,
                    &state, &x, &y, &pose, &taken, &needed, &score, &idle) != 10) {
        Fail("a state block without its state line: " + line);
    }
    Play().TickCount = static_cast<int16_t>(tickCount);
    Play().TimeLeft = static_cast<uint16_t>(timeLeft);
    Play().PlayState = static_cast<game::PlayStateCode>(state);
    Play().PlayerX = static_cast<int16_t>(x);
    Play().PlayerY = static_cast<int16_t>(y);
    Play().DiamondsTaken = static_cast<int16_t>(taken);
    Play().DiamondsNeeded = static_cast<int16_t>(needed);
    Play().Score = static_cast<uint16_t>(score);
    for (int row = 1; row <= game::CaveRows; ++row) {
        if (!ReadLine(trace, line) || line.size() != game::CaveColumns) {
            Fail("a cave row cut short: " + line);
        }
        for (int column = 1; column <= game::CaveColumns; ++column) {
            game::CellCode code = 0;
            if (!game::CellCodeOfChar(line[static_cast<size_t>(column - 1)], code)) {
                Fail("an unknown code or a handled mark at (" + std::to_string(column) + ", " +
                     std::to_string(row) + ")");
            }
            game::Cell(column, row) = code;
        }
    }
}

void FollowTrace(std::FILE* trace) {
    tools::LevelAccount account;
    bool inLevel = false;
    std::string line;
    while (ReadLine(trace, line)) {
        if (line.rfind("level ", 0) == 0) {
            soak.level = std::stoi(line.substr(6));
            ReadStateBlock(trace);
            account = tools::OpenAccount();
            inLevel = true;
            ++soak.levels;
            ++soak.reached.at(static_cast<size_t>(soak.level));
        } else if (line == "tick") {
            ReadStateBlock(trace);
            ++soak.ticks;
            if (!inLevel) {
                Fail("a tick outside a level");
            }
            std::string broken = tools::CheckCave(account, false);
            if (!broken.empty()) {
                Fail(broken);
            }
        } else if (line.rfind("end ", 0) == 0) {
            int state = std::stoi(line.substr(4));
            ++soak.outcomes[state];
            if (state == game::StateCompleted) {
                soak.completed[soak.level] = true;
            }
            inLevel = false;
        }
    }
}

// Every byte as given but the best scores of levels completed, which may only have grown, and
// stayed below 10000.
void CheckLevelFile() {
    std::string now;
    std::string error;
    if (!tools::ReadFile(soak.scratch + "/" + support::LevelFileName, now, error)) {
        Fail(error);
    }
    if (now.size() != soak.original.size()) {
        Fail("the level file changed its size");
    }
    for (size_t i = 0; i < now.size(); ++i) {
        size_t n = i / game::LevelRecordSize;
        if (i % game::LevelRecordSize >= 2 || n >= soak.reached.size()) {
            if (now[i] != soak.original[i]) {
                Fail("byte " + std::to_string(i) + " of the level file changed");
            }
            continue;
        }
        size_t at = n * game::LevelRecordSize;
        auto word = [at](const std::string& bytes) {
            return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
        };
        int before = word(soak.original);
        int after = word(now);
        if (after != before &&
            (!soak.completed[static_cast<int>(n)] || after < before || after >= 10000)) {
            Fail("the best score of level " + std::to_string(n + 1) + " went from " +
                 std::to_string(before) + " to " + std::to_string(after));
        }
    }
}

bool ParseOptions(int argc, char** argv, Options& options) {
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--ticks" && i + 1 < argc) {
            options.ticks = std::stoull(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            options.seed = static_cast<uint32_t>(std::stoul(argv[++i]));
        } else if (arg == "--solutions" && i + 1 < argc) {
            options.solutions = argv[++i];
        } else if (arg[0] != '-') {
            plain.push_back(fs::absolute(arg).string());
        } else {
            return false;
        }
    }
    if (plain.size() != 2) {
        return false;
    }
    options.program = plain[0];
    options.data = plain[1];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv, soak.options)) {
        std::fprintf(
            stderr,
            "usage: soak_program PROGRAM DATADIR [--ticks N] [--seed S] [--solutions DIR]\n");
        return 2;
    }
    soak.random.seed(soak.options.seed);
    soak.scratch = (fs::temp_directory_path() / "rombix3-soak-XXXXXX").string();
    if (mkdtemp(soak.scratch.data()) == nullptr) {
        Fail("cannot make a scratch folder");
    }
    for (const char* name : support::DataFileNames) {
        fs::copy_file(fs::path(soak.options.data) / name, fs::path(soak.scratch) / name);
    }
    std::string error;
    if (!tools::ReadFile(soak.scratch + "/" + support::LevelFileName, soak.original, error)) {
        Fail(error);
    }
    int levelCount = static_cast<int>(soak.original.size() / game::LevelRecordSize);
    if (!soak.options.solutions.empty()) {
        LoadSolutions();
    }
    soak.reached.assign(static_cast<size_t>(levelCount), 0);
    if (!tools::WriteFile(soak.scratch + "/s.txt", RandomScript(levelCount), error)) {
        Fail(error);
    }
    auto began = std::chrono::steady_clock::now();
    int traceRead = -1;
    pid_t child = StartProgram(traceRead);
    std::FILE* trace = fdopen(traceRead, "r");
    FollowTrace(trace);
    std::fclose(trace);
    int status = 0;
    waitpid(child, &status, 0);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail("the program ended with status " + std::to_string(status));
    }
    CheckLevelFile();
    std::printf(
        "soak_program: %llu ticks in %.1f s; %llu levels started: %llu completed, %llu "
        "dead, %llu out of time, %llu quit; every check held, the program ended with 0 "
        "and the level file is as it should be\n",
        static_cast<unsigned long long>(soak.ticks), took.count(),
        static_cast<unsigned long long>(soak.levels),
        static_cast<unsigned long long>(soak.outcomes[game::StateCompleted]),
        static_cast<unsigned long long>(soak.outcomes[game::StateDead]),
        static_cast<unsigned long long>(soak.outcomes[game::StateOutOfTime]),
        static_cast<unsigned long long>(soak.outcomes[game::StateQuit]));
    std::printf("soak_program: levels started, by level:");
    for (uint64_t n : soak.reached) {
        std::printf(" %llu", static_cast<unsigned long long>(n));
    }
    std::printf("\n");
    fs::remove_all(soak.scratch);
    return 0;
}
