// The shortest completion of a level, found by a breadth-first search over the player's steps
// (a move or none, one a tick) under the cave rules, played as level_play plays a solution.
// States are told apart by the cave, the player's cell, the diamonds taken and the tick count's
// phase as far as the rules read it; the same state reached later, with less time left, is never
// searched again. The nasties' random numbers come from the state itself and a seed, so each
// seed is one fixed world of draws, searched whole.
//
// The search can be told to avoid things (a level's lesson): steps that do them are never taken,
// so a search that then finds no completion proves the level cannot be finished without them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/level_source.h"

namespace tools {

// Things a search may be told never to do or let happen.
enum Avoid : uint32_t {
    AvoidPush = 1u << 0,         // push a boulder
    AvoidKey = 1u << 1,          // take a key
    AvoidDigUnder = 1u << 2,     // dig the earth right under a boulder
    AvoidHive = 1u << 3,         // let a drone fly into a hive
    AvoidCrush = 1u << 4,        // let a nasty be crushed
    AvoidFall = 1u << 5,         // let a boulder fall or roll
    AvoidDiamondFall = 1u << 6,  // let a diamond fall or roll
    AvoidDig = 1u << 7,          // dig any earth
    AvoidNearToxic = 1u << 8,    // step beside a toxic wall
    AvoidDroneRound = 1u << 9,   // step where a drone flies while the cave is left alone
};

// The avoid set named by a comma-separated list of push, key, dig-under, hive, crush, fall,
// diamond-fall, dig, near-toxic, drone-round; false on an unknown name.
bool ParseAvoid(const std::string& names, uint32_t& avoid);

struct SolveOptions {
    uint32_t avoid = 0;
    int delay = 0;  // ticks the player stands still before the search begins
    int goalX = 0;  // when set, reaching this cell (alive) counts as the completion
    int goalY = 0;
    int hiveX = 0;  // when set, the hive there turning into a diamond counts as the completion
    int hiveY = 0;
    bool goalOpen = false;  // when set, taking the last diamond counts as the completion
    int boxLeft = 0;        // when boxRight is set, the cells outside the box are made walls
    int boxTop = 0;
    int boxRight = 0;
    int boxBottom = 0;
    int startX = 0;  // when set, the player starts here instead
    int startY = 0;
    uint64_t seed = 1;  // the world of the nasties' random numbers
    long maxStates = 2000000;
    double maxSeconds = 60.0;
};

enum class SolveResult { Found, NoneExists, GaveUp };

struct SolveOutcome {
    SolveResult result = SolveResult::GaveUp;
    std::string steps;  // the shortest completion, one letter a tick (with the delay's waits)
    long states = 0;    // distinct states found
    double seconds = 0;
    int depth = 0;         // the ticks searched to
    bool stopped = false;  // a bound was reached
};

// Options as written on a command line or a level's proof line: --avoid LIST, --delay N,
// --goal X Y, --goal-hive X Y, --goal-open, --box LEFT TOP RIGHT BOTTOM, --start X Y, --seed N,
// --states N,
// --seconds S. False with the reason on a word it does not know or a missing or bad number.
bool ParseSolveOptions(const std::vector<std::string>& words, SolveOptions& options,
                       std::string& error);

SolveOutcome SolveLevel(const LevelSource& level, const SolveOptions& options);

// Steps written short, as a level's solution line: "4D 3L U".
std::string CompressSteps(const std::string& steps);

}  // namespace tools
