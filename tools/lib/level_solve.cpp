/*
 * Searches breadth first over the cave states between ticks for a string of steps (W still, U D L
 * R moves) that completes a level or reaches a chosen goal, refusing ticks and moves that do what
 * the options avoid. Each state keeps its cells at four bits each and is deduplicated by a 128-bit
 * key built from those cells, the player's place, the diamonds taken and the tick count reduced by
 * the level's phase. The nasties' random draws are replaced by SearchDraw, seeded from the state a
 * tick began in, so a state always goes on the same way. Solver::Run sets up the shared search
 * data, plays any opening delay, expands layer by layer and records each state's parent and step
 * so PathTo can rebuild the solution. Option parsing and a run-length display of steps come with
 * it.
 */
#include "lib/level_solve.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "cave/creatures.h"
#include "cave/scan_order.h"
#include "game/cave_model.h"
#include "game/main_loop.h"
#include "game/play_variables.h"
#include "lib/level_play.h"
#include "lib/tool_io.h"

namespace tools {
namespace {

using namespace game;

// Two cells a byte.
constexpr size_t PackedSize = CaveCellCount / 2;
// Expand tries the steps in this order, so among equally short solutions the first found favours
// standing still, then U, D, L, R.
constexpr char Steps[] = "WUDLR";

// A state between two ticks. Cells take four bits: walls and exits never change but for the
// exits' opening, so their shapes and the open exit are put back from the start cave.
struct State {
    std::array<uint8_t, PackedSize> cells;
    // Player place, diamonds taken and tick count as the play variables hold them.
    int16_t x, y, taken, tick;
    // Carried so a restored state ticks on correctly, but not part of the key, so states that
    // differ only in these merge into whichever was reached first.
    uint16_t timeLeft, score;
    // Index into Solver::parents_.
    uint32_t id;
};

// Two independently mixed 64-bit hashes; two states count as the same only if both agree.
struct Key {
    uint64_t a, b;
    bool operator==(const Key& other) const { return a == other.a && b == other.b; }
};

struct KeyHash {
    // Only a feeds the hash table; b is compared on equality.
    size_t operator()(const Key& key) const { return static_cast<size_t>(key.a); }
};

// The state this one came from and the step that led here; entry 0 is the root, whose step PathTo
// never reads.
struct Parent {
    uint32_t parent;
    char step;
};

struct Search {
    std::array<CellCode, CaveCellCount> start{};
    // Cells where earth and empty play the same part for ever: nothing but the player can ever
    // reach or rest on them. Earth there is kept as empty, so digging it makes no new state.
    std::array<bool, CaveCellCount> inert{};
    // Cells a drone flies through while the player stands still at the start.
    std::array<bool, CaveCellCount> droneRound{};
    int phase = 1;  // the tick count modulo this is all the rules read of it
    // Set from the options at each Run, so a different seed gives the nasties different but still
    // repeatable numbers.
    uint64_t seed = 1;
    // The key's first half of the state the current tick began in.
    uint64_t drawBase = 0;
    // Counts the draws made since the tick began, so two draws in one tick differ.
    uint64_t drawCount = 0;
};

// SearchDraw is handed to cave::SetRandomDraw as a plain function, so what it reads lives in this
// one global, reset at the start of each Run.
Search search;

// Scrambles all 64 bits so nearby inputs give unrelated outputs.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The nasties' numbers: a function of the state the tick began in, the seed and the draw's
// place in the tick, so that the same state always goes on the same way.
uint16_t SearchDraw(uint16_t n) {
    uint64_t value = Mix(search.drawBase ^ Mix(search.seed + search.drawCount++));
    // For n of 4 the value falls in 0 to 3; for n of 0 or 1 it is always 0.
    return static_cast<uint16_t>(n > 1 ? value % n : 0);
}

// Every code from CellWallLeftEnd up packs as a plain wall and an open exit as a closed one;
// UnpackCode puts back the start cave's shapes.
uint8_t PackCode(CellCode code) {
    if (code == CellOpenExit) {
        return CellExit;
    }
    return static_cast<uint8_t>(code >= CellWallLeftEnd ? CellWall : code);
}

// A wall nibble always returns the start cave's code at that index, and an exit reads as open once
// the diamonds needed are taken or if it began open.
CellCode UnpackCode(uint8_t nibble, size_t index, bool open) {
    CellCode start = search.start[index];
    if (nibble == CellWall) {
        return start;
    }
    if (nibble == CellExit && (open || start == CellOpenExit)) {
        return CellOpenExit;
    }
    return nibble;
}

uint8_t PackCell(const CellCode* cells, size_t i) {
    // Inert earth packs as empty, so digging it leaves the key unchanged; after Restore those
    // cells really are empty in the cave.
    return search.inert[i] && cells[i] == CellEarth ? CellEmpty : PackCode(cells[i]);
}

void Capture(State& state) {
    const CellCode* cells = HeldRecord().Cells;
    for (size_t i = 0; i < PackedSize; ++i) {
        // The even-indexed cell goes in the low nibble and the odd one in the high nibble.
        state.cells[i] =
            static_cast<uint8_t>(PackCell(cells, 2 * i) | PackCell(cells, 2 * i + 1) << 4);
    }
    state.x = Play().PlayerX;
    state.y = Play().PlayerY;
    state.taken = Play().DiamondsTaken;
    state.tick = Play().TickCount;
    state.timeLeft = Play().TimeLeft;
    state.score = Play().Score;
}

void Restore(const State& state) {
    CellCode* cells = HeldRecord().Cells;
    // Whether the exits are open is derived from the diamonds taken, since the packed cells cannot
    // tell.
    bool open = state.taken >= Play().DiamondsNeeded;
    for (size_t i = 0; i < PackedSize; ++i) {
        cells[2 * i] = UnpackCode(state.cells[i] & 15, 2 * i, open);
        cells[2 * i + 1] = UnpackCode(static_cast<uint8_t>(state.cells[i] >> 4), 2 * i + 1, open);
    }
    Play().PlayerX = state.x;
    Play().PlayerY = state.y;
    Play().DiamondsTaken = state.taken;
    Play().TickCount = state.tick;
    Play().TimeLeft = state.timeLeft;
    Play().Score = state.score;
    Play().PlayState = StatePlaying;
    // IdleTicks is not kept in a State, so every restored state starts it from zero.
    Play().IdleTicks = 0;
}

Key KeyOf(const State& state) {
    uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
    // Mixes the packed cells eight bytes at a time through two different chains; the leftover
    // bytes go into tail below.
    for (size_t i = 0; i + 8 <= PackedSize; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, state.cells.data() + i, 8);
        a = Mix(a ^ word);
        b = (b ^ word) * 0x100000001B3ull + (b >> 29);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, state.cells.data() + PackedSize / 8 * 8, PackedSize % 8);
    // Only the tick count modulo the phase enters the key: with drones alone the phase is 2, so
    // ticks 37 and 39 key alike.
    uint64_t vars = static_cast<uint64_t>(state.x) | static_cast<uint64_t>(state.y) << 8 |
                    static_cast<uint64_t>(state.taken) << 16 |
                    static_cast<uint64_t>(state.tick % search.phase) << 32;
    a = Mix(a ^ tail) ^ Mix(vars);
    b = Mix(b ^ tail ^ Mix(vars + 1));
    return {a, b};
}

int CountOf(CellCode code) {
    int count = 0;
    for (CellCode cell : HeldRecord().Cells) {
        count += cell == code ? 1 : 0;
    }
    return count;
}

bool SameCells(const cave::FoundCells& a, const cave::FoundCells& b) {
    // FoundCells holds a bitmask per row, so the whole masks are compared at once.
    return std::memcmp(a.rows, b.rows, sizeof a.rows) == 0;
}

// Diamonds that moved: ones where none was, other than hives turned into diamonds.
bool DiamondsMoved(const cave::FoundCells& before, const cave::FoundCells& hives) {
    cave::FoundCells after = cave::FindCells(CellDiamond, CellDiamond);
    for (int row = 0; row < CaveRows; ++row) {
        // A bit set now that was clear before, and where no hive was, is a diamond that fell or
        // rolled in.
        if ((after.rows[row] & ~before.rows[row] & ~hives.rows[row]) != 0) {
            return true;
        }
    }
    return false;
}

// Whether a cell beside the player (not across a corner) holds any of the codes from..to.
bool Beside(CellCode from, CellCode to) {
    // Only the four orthogonal neighbours are looked at, never the diagonals.
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
        CellCode code = Cell(Play().PlayerX + step[0], Play().PlayerY + step[1]);
        if (code >= from && code <= to) {
            return true;
        }
    }
    return false;
}

// After the tick and after the move: the player stands where it is avoided.
bool PlaceAvoided(uint32_t avoid) {
    return ((avoid & AvoidNearToxic) != 0 && Beside(CellToxicWall, CellToxicWall)) ||
           ((avoid & AvoidDroneRound) != 0 &&
            search.droneRound[CellIndex(Play().PlayerX, Play().PlayerY)]);
}

// The tick and the pass before the move; false when the tick did what is avoided or ended the
// level.
bool PlayTick(uint32_t avoid, bool first) {
    // Snapshots taken before the tick so its effects can be compared; the nasties are counted only
    // when crushing is avoided because counting walks every cell.
    cave::FoundCells boulders = cave::FindCells(CellBoulder, CellBoulder);
    cave::FoundCells diamonds = cave::FindCells(CellDiamond, CellDiamond);
    cave::FoundCells hives = cave::FindCells(CellHive, CellHive);
    int nasties = (avoid & AvoidCrush) != 0 ? CountOf(CellNasty) : 0;
    TickRules();
    if ((avoid & AvoidFall) != 0 &&
        !SameCells(boulders, cave::FindCells(CellBoulder, CellBoulder))) {
        return false;
    }
    if ((avoid & AvoidDiamondFall) != 0 && DiamondsMoved(diamonds, hives)) {
        return false;
    }
    if ((avoid & AvoidHive) != 0 && !SameCells(hives, cave::FindCells(CellHive, CellHive))) {
        return false;
    }
    if ((avoid & AvoidCrush) != 0 && CountOf(CellNasty) < nasties) {
        return false;
    }
    // Time running out fails the tick, as PlayLevel turns it into the out-of-time state.
    if (Play().TimeLeft == 0) {
        return false;
    }
    if (PlaceAvoided(avoid)) {
        return false;
    }
    // The first tick's pass is skipped because its key ends the intro and moves in that pass,
    // matching PlayLevel, which applies no pass after its first tick.
    if (!first) {
        ApplyCellInPass();
    }
    return Play().PlayState == StatePlaying;
}

// The move of a step, unless it does what is avoided.
bool MoveAllowed(char step, uint32_t avoid) {
    // U is up, so y - 1 is the row above the target cell.
    int dx = step == 'L' ? -1 : step == 'R' ? 1 : 0;
    int dy = step == 'U' ? -1 : step == 'D' ? 1 : 0;
    int x = Play().PlayerX + dx, y = Play().PlayerY + dy;
    // A boulder is pushed only sideways and only into an empty cell beyond.
    if ((avoid & AvoidPush) != 0 && dx != 0 && Cell(x, y) == CellBoulder &&
        Cell(x + dx, y) == CellEmpty) {
        return false;
    }
    if ((avoid & AvoidDig) != 0 && Cell(x, y) == CellEarth) {
        return false;
    }
    // Digging earth with a boulder resting on it would let the boulder fall.
    if ((avoid & AvoidDigUnder) != 0 && Cell(x, y) == CellEarth && Cell(x, y - 1) == CellBoulder) {
        return false;
    }
    return true;
}

// Any one of the set goals is enough; a zero x leaves the hive goal or the place goal unset.
bool AtGoal(const SolveOptions& options) {
    if (options.goalOpen && Play().DiamondsTaken >= Play().DiamondsNeeded) {
        return true;
    }
    if (options.hiveX != 0 && Cell(options.hiveX, options.hiveY) == CellDiamond) {
        return true;
    }
    return options.goalX != 0 && Play().PlayerX == options.goalX && Play().PlayerY == options.goalY;
}

LevelSource Boxed(const LevelSource& level, const SolveOptions& options) {
    LevelSource boxed = level;
    // A zero startX keeps the level's own start.
    if (options.startX != 0) {
        boxed.startX = options.startX;
        boxed.startY = options.startY;
    }
    if (options.boxRight == 0) {
        return boxed;
    }
    for (int x = 1; x <= CaveColumns; ++x) {
        for (int y = 1; y <= CaveRows; ++y) {
            // Every cell outside the box becomes a plain wall, so the search is confined to it.
            if (x < options.boxLeft || x > options.boxRight || y < options.boxTop ||
                y > options.boxBottom) {
                CellAt(boxed, x, y) = CellWall;
            }
        }
    }
    return boxed;
}

bool Static(CellCode code) {
    return code == CellWall || code >= CellWallLeftEnd || code == CellToxicWall ||
           code == CellExit || code == CellOpenExit;
}

// The cells joined to (x, y) through cells that are not walls, toxic walls or exits: as far as
// anything that moves through the cave can ever go from there.
void Flood(int x, int y, std::array<bool, CaveCellCount>& reach) {
    // Uses an explicit stack rather than recursion; a cell is marked before its neighbours are
    // pushed, so each is taken once.
    std::vector<std::pair<int, int>> todo = {{x, y}};
    while (!todo.empty()) {
        auto [cx, cy] = todo.back();
        todo.pop_back();
        if (!InCave(cx, cy) || reach[CellIndex(cx, cy)] || Static(Cell(cx, cy))) {
            continue;
        }
        reach[CellIndex(cx, cy)] = true;
        todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
    }
}

// What can touch a cell besides the player: creatures anywhere in their part of the cave,
// boulders (pushed along, then falling) anywhere in their part at or below their row, and
// diamonds (safes become diamonds where they are) in the cone below them that falls and rolls
// reach, one column aside for every row down, and the cells they rest on.
void FindInertCells() {
    std::array<bool, CaveCellCount> reach{};
    std::array<bool, CaveCellCount> touched{};
    for (int x = 1; x <= CaveColumns; ++x) {
        for (int y = 1; y <= CaveRows; ++y) {
            CellCode code = Cell(x, y);
            // Anything coded in this range can reach every cell joined to it.
            if (code >= CellToxicGrowth && code <= CellHive) {
                reach.fill(false);
                Flood(x, y, reach);
                for (int i = 0; i < CaveCellCount; ++i) {
                    touched[i] = touched[i] || reach[i];
                }
            } else if (code == CellBoulder) {
                reach.fill(false);
                Flood(x, y, reach);
                for (int i = 0; i < CaveCellCount; ++i) {
                    // i % CaveRows + 1 is the cell's row, so a boulder touches cells from one row
                    // above it down through its whole part of the cave.
                    touched[i] = touched[i] || (reach[i] && i % CaveRows + 1 >= y - 1);
                }
            } else if (code == CellDiamond || code == CellSafe) {
                for (int cx = 1; cx <= CaveColumns; ++cx) {
                    for (int cy = y; cy <= CaveRows; ++cy) {
                        touched[CellIndex(cx, cy)] =
                            touched[CellIndex(cx, cy)] || std::abs(cx - x) <= cy - y + 2;
                    }
                }
            }
        }
    }
    for (int i = 0; i < CaveCellCount; ++i) {
        // Any cell nothing can touch is inert.
        search.inert[i] = !touched[i];
    }
}

// The cave played on its own for the time limit, the player standing still and safe, to see
// where the drones fly; then put back as it was.
void FindDroneRounds(int ticks) {
    std::array<CellCode, CaveCellCount> cells;
    // The cells and play variables are saved first and put back after, so the search starts from
    // the untouched start cave.
    std::memcpy(cells.data(), HeldRecord().Cells, sizeof HeldRecord().Cells);
    const PlayVariables saved = Play();
    for (int tick = 0; tick < ticks; ++tick) {
        // Counts ticks up and wraps at 100 here, since TickSteps is called directly rather than
        // through TickRules.
        Play().TickCount = static_cast<int16_t>((Play().TickCount + 1) % 100);
        TickSteps();
        for (int i = 0; i < CaveCellCount; ++i) {
            CellCode code = HeldRecord().Cells[i];
            // A cell is marked once any drone code has stood on it during any of these ticks.
            search.droneRound[i] =
                search.droneRound[i] || (code >= CellDroneUp && code <= CellDroneLeft);
        }
    }
    std::memcpy(HeldRecord().Cells, cells.data(), sizeof HeldRecord().Cells);
    Play() = saved;
}

// Picks the first rule that applies, so a cave with nasties uses 100 whatever else it holds.
int PhaseOf() {
    if (CountOf(CellNasty) > 0) {
        return 100;
    }
    if (CountOf(CellToxicGrowth) > 0) {
        return 50;
    }
    for (CellCode drone = CellDroneUp; drone <= CellDroneLeft; ++drone) {
        if (CountOf(drone) > 0) {
            return 2;
        }
    }
    return 1;
}

class Solver {
public:
    // Only a reference to the options is kept, so they must outlive the solver.
    Solver(const SolveOptions& options) : options_(options) {}

    SolveOutcome Run(const LevelSource& level);

private:
    bool Delay(std::string& waits);
    bool Expand(const State& state, bool first, std::vector<State>& next);
    void Add(std::vector<State>& next, uint32_t parent, char step);
    std::string PathTo(uint32_t id) const;
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
    }

    const SolveOptions& options_;
    // Keys of every state ever reached; its size is the state count reported and limited.
    std::unordered_set<Key, KeyHash> seen_;
    std::vector<Parent> parents_;
    uint32_t found_ = 0;
    bool done_ = false;
    std::chrono::steady_clock::time_point begin_ = std::chrono::steady_clock::now();
};

// Captures the cave after the move and its pass, and drops it if its key was seen before.
void Solver::Add(std::vector<State>& next, uint32_t parent, char step) {
    State state;
    Capture(state);
    if (!seen_.insert(KeyOf(state)).second) {
        return;
    }
    state.id = static_cast<uint32_t>(parents_.size());
    // The parent link is recorded before the goal test so PathTo can reach a goal state; goal
    // states are never expanded.
    parents_.push_back({parent, step});
    if (Play().PlayState == StateCompleted || AtGoal(options_)) {
        found_ = state.id;
        done_ = true;
        return;
    }
    next.push_back(state);
}

bool Solver::Expand(const State& state, bool first, std::vector<State>& next) {
    Restore(state);
    // The draws depend on the key of the state the tick began in, so the same state gets the same
    // nasty moves whichever path reached it.
    search.drawBase = KeyOf(state).a;
    search.drawCount = 0;
    if (!PlayTick(options_.avoid, first)) {
        return false;
    }
    std::array<CellCode, CaveCellCount> tickedCells;
    // The ticked cave is kept so each of the five steps starts from the same point; step 0 uses it
    // as it stands.
    std::memcpy(tickedCells.data(), HeldRecord().Cells, sizeof HeldRecord().Cells);
    const PlayVariables tickedPlay = Play();
    for (int s = 0; s < 5 && !done_; ++s) {
        if (s > 0) {
            std::memcpy(HeldRecord().Cells, tickedCells.data(), sizeof HeldRecord().Cells);
            Play() = tickedPlay;
        }
        if (!MoveAllowed(Steps[s], options_.avoid)) {
            continue;
        }
        MoveByStep(Steps[s]);
        // Stepping onto a key is refused here, before the pass that would take it.
        if (((options_.avoid & AvoidKey) != 0 && Cell(Play().PlayerX, Play().PlayerY) == CellKey) ||
            PlaceAvoided(options_.avoid)) {
            continue;
        }
        ApplyCellInPass();
        // Only states still playing or completed are kept.
        if (Play().PlayState == StatePlaying || Play().PlayState == StateCompleted) {
            Add(next, state.id, Steps[s]);
        }
    }
    return true;
}

std::string Solver::PathTo(uint32_t id) const {
    std::string steps;
    // Walks back to the root, so ids 0 to 3 by 'U' and 3 to 9 by 'R' give "UR" for 9.
    for (; id != 0; id = parents_[id].parent) {
        steps.insert(steps.begin(), parents_[id].step);
    }
    return steps;
}

// The ticks of standing still, played as any others; false when the player does not live
// through them.
bool Solver::Delay(std::string& waits) {
    // Each delay tick uses draws keyed from the cave as it stands; only the first skips PlayTick's
    // own pass, and the explicit pass below follows every one.
    for (int i = 0; i < options_.delay; ++i) {
        State state;
        Capture(state);
        search.drawBase = KeyOf(state).a;
        search.drawCount = 0;
        if (!PlayTick(options_.avoid, i == 0)) {
            return false;
        }
        ApplyCellInPass();
        if (Play().PlayState != StatePlaying) {
            return false;
        }
        waits += 'W';
    }
    return true;
}

SolveOutcome Solver::Run(const LevelSource& level) {
    SolveOutcome outcome;
    LevelSource boxed = Boxed(level, options_);
    search = Search{};
    search.seed = options_.seed;
    std::copy(std::begin(boxed.cells), std::end(boxed.cells), search.start.begin());
    // The level is set up with the game's own generator; the search's draws are installed only
    // afterwards.
    StartLevel(boxed, 0);
    cave::SetRandomDraw(SearchDraw);
    // PhaseOf and the inert and drone scans all read the start cave, so they run before any tick.
    search.phase = PhaseOf();
    // Without digging, earth stays earth: none of it may count as dug.
    if ((options_.avoid & AvoidDig) == 0) {
        FindInertCells();
    }
    if ((options_.avoid & AvoidDroneRound) != 0) {
        FindDroneRounds(boxed.timeLimit * 10);
    }
    std::string waits;
    bool alive = Delay(waits);
    // The root is the cave after the delay ticks, with id 0 matching parents_[0].
    std::vector<State> layer(1);
    Capture(layer[0]);
    layer[0].id = 0;
    parents_.push_back({0, 'W'});
    seen_.insert(KeyOf(layer[0]));
    // Stays NoneExists when the layers run out without a goal, or when the delay kills the player.
    outcome.result = SolveResult::NoneExists;
    while (alive && !layer.empty() && !done_) {
        std::vector<State> next;
        for (size_t i = 0; i < layer.size() && !done_ && !outcome.stopped; ++i) {
            // Only the very first expansion of a search with no delay is the tick whose pass the
            // intro key uses.
            Expand(layer[i], outcome.depth == 0 && options_.delay == 0, next);
            // The clock is read every 256 expansions; the state count is checked at every one.
            outcome.stopped = (i % 256 == 0 && Seconds() > options_.maxSeconds) ||
                              static_cast<long>(seen_.size()) > options_.maxStates;
        }
        if (outcome.stopped && !done_) {
            outcome.result = SolveResult::GaveUp;
            break;
        }
        ++outcome.depth;
        layer.swap(next);
    }
    // Hands random draws back to the game's own generator.
    cave::SetRandomDraw(nullptr);
    if (done_) {
        outcome.result = SolveResult::Found;
        outcome.steps = waits + PathTo(found_);
    }
    outcome.states = static_cast<long>(seen_.size());
    outcome.seconds = Seconds();
    return outcome;
}

}  // namespace

// Takes a comma-separated list of names and adds each one's bit to avoid, keeping bits already
// set; an empty name, as in an empty list or a trailing comma, makes it fail.
bool ParseAvoid(const std::string& names, uint32_t& avoid) {
    const std::pair<const char*, uint32_t> known[] = {{"push", AvoidPush},
                                                      {"key", AvoidKey},
                                                      {"dig-under", AvoidDigUnder},
                                                      {"hive", AvoidHive},
                                                      {"crush", AvoidCrush},
                                                      {"fall", AvoidFall},
                                                      {"diamond-fall", AvoidDiamondFall},
                                                      {"dig", AvoidDig},
                                                      {"near-toxic", AvoidNearToxic},
                                                      {"drone-round", AvoidDroneRound}};
    size_t begin = 0;
    while (begin <= names.size()) {
        size_t end = names.find(',', begin);
        // With no comma left, npos takes the rest of the string.
        std::string name = names.substr(begin, end == std::string::npos ? end : end - begin);
        bool found = false;
        for (const auto& [word, bit] : known) {
            if (name == word) {
                avoid |= bit;
                found = true;
            }
        }
        if (!found) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    return true;
}

// Each option takes the count of numbers in the table, 0 to 100000000 each; --avoid takes one list
// word instead. A repeated option overwrites, except --avoid, which accumulates.
bool ParseSolveOptions(const std::vector<std::string>& words, SolveOptions& options,
                       std::string& error) {
    const std::pair<const char*, size_t> counts[] = {
        {"--avoid", 0}, {"--delay", 1}, {"--goal", 2},   {"--goal-hive", 2}, {"--box", 4},
        {"--start", 2}, {"--seed", 1},  {"--states", 1}, {"--seconds", 1}};
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--goal-open") {
            options.goalOpen = true;
            continue;
        }
        size_t count = SIZE_MAX;
        for (const auto& [name, numbers] : counts) {
            count = word == name ? numbers : count;
        }
        long n[4] = {};
        // For --box at word i, words i + 1 to i + 4 must exist.
        bool ok = count != SIZE_MAX && i + std::max<size_t>(count, 1) < words.size();
        if (ok && count == 0) {
            ok = ParseAvoid(words[++i], options.avoid);
        }
        for (size_t k = 0; ok && k < count; ++k) {
            ok = ParseNumber(words[++i], 0, 100000000, n[k]);
        }
        if (!ok) {
            error = "a bad option or value at " + word;
            return false;
        }
        if (word == "--delay") {
            options.delay = static_cast<int>(n[0]);
        } else if (word == "--goal") {
            options.goalX = static_cast<int>(n[0]);
            options.goalY = static_cast<int>(n[1]);
        } else if (word == "--goal-hive") {
            options.hiveX = static_cast<int>(n[0]);
            options.hiveY = static_cast<int>(n[1]);
        } else if (word == "--box") {
            options.boxLeft = static_cast<int>(n[0]);
            options.boxTop = static_cast<int>(n[1]);
            options.boxRight = static_cast<int>(n[2]);
            options.boxBottom = static_cast<int>(n[3]);
        } else if (word == "--start") {
            options.startX = static_cast<int>(n[0]);
            options.startY = static_cast<int>(n[1]);
        } else if (word == "--seed") {
            options.seed = static_cast<uint64_t>(n[0]);
        } else if (word == "--states") {
            options.maxStates = n[0];
        } else if (word == "--seconds") {
            options.maxSeconds = static_cast<double>(n[0]);
        }
    }
    return true;
}

SolveOutcome SolveLevel(const LevelSource& level, const SolveOptions& options) {
    Solver solver(options);
    return solver.Run(level);
}

// Run-length form for display: "WWWUR" becomes "3W U R".
std::string CompressSteps(const std::string& steps) {
    std::string text;
    for (size_t i = 0; i < steps.size();) {
        size_t run = 1;
        while (i + run < steps.size() && steps[i + run] == steps[i]) {
            ++run;
        }
        text += (text.empty() ? "" : " ") + (run > 1 ? std::to_string(run) : "") + steps[i];
        i += run;
    }
    return text;
}

}  // namespace tools
