/*
 * Checks a cave against what the rules keep true from tick to tick. TakeCensus counts the cells by
 * code, folding every code of 64 or more into one last entry. OpenAccount records that census with
 * the diamonds taken, the score and the diamond shortfall at a level's start. CheckCave takes a
 * fresh census and compares it with the account through a fixed chain of checks, returning the
 * first failure's text or an empty string. PlayTick runs one tick of the game's rules between
 * checks.
 */
#include "lib/cave_checks.h"

#include "game/main_loop.h"
#include "game/play_variables.h"

namespace tools {
namespace {

using namespace game;

// Formats a 1-based column and row for the failure texts.
std::string Place(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The first cell holding a code of the census's entry, where it is.
std::string FirstCellWith(int entry) {
    // Cells are stored column by column: index i is column i / CaveRows + 1, row i % CaveRows + 1,
    // so index CaveRows + 2 is (2, 3).
    for (int i = 0; i < CaveCellCount; ++i) {
        CellCode code = HeldRecord().Cells[i];
        // Folds codes the same way TakeCensus does, so entry 64 matches the first cell holding any
        // code of 64 or more.
        if ((code < 64 ? code : 64) == entry) {
            return Place(i / CaveRows + 1, i % CaveRows + 1) + ": " + std::to_string(code);
        }
    }
    // Empty only when no cell matches; from CheckCodes a nonzero census entry means some cell
    // does.
    return {};
}

// Walks the census in code order and reports the lowest offending entry, testing for a handled
// mark before testing for a known code.
std::string CheckCodes(const CaveCensus& now) {
    for (int entry = 0; entry < static_cast<int>(now.cells.size()); ++entry) {
        if (now.cells[entry] == 0) {
            continue;
        }
        if (entry >= HandledMark) {
            return "a handled mark left at " + FirstCellWith(entry);
        }
        if (!IsKnownCellCode(static_cast<CellCode>(entry))) {
            return "an unknown code at " + FirstCellWith(entry);
        }
    }
    return {};
}

std::string CheckPlayer(bool afterViewUpdate) {
    if (!InCave(Play().PlayerX, Play().PlayerY)) {
        return "the player is outside the cave, at " + Place(Play().PlayerX, Play().PlayerY);
    }
    // Outside 0 to 99 the tick count is out of the range the rules keep it in.
    if (Play().TickCount < 0 || Play().TickCount > 99) {
        return "TickCount is " + std::to_string(Play().TickCount);
    }
    // Between a tick and its pass the player's cell may still hold what was entered, so this is
    // tested only right after a view update, and only while the level is being played.
    if (afterViewUpdate && Play().PlayState == StatePlaying &&
        Cell(Play().PlayerX, Play().PlayerY) != CellEmpty) {
        return "the player's cell holds " + std::to_string(Cell(Play().PlayerX, Play().PlayerY)) +
               " after the view update";
    }
    return {};
}

// Formats a count that broke, now against the start.
std::string Count(const char* what, int now, int then) {
    return std::string(what) + ": " + std::to_string(now) + " now, " + std::to_string(then) +
           " at the start";
}

// Diamonds taken and left (safes and hives as the diamonds they become) make DiamondsNeeded.
std::string CheckDiamonds(const LevelAccount& account, const CaveCensus& now) {
    int taken = Play().DiamondsTaken;
    int needed = Play().DiamondsNeeded;
    if (taken < 0 || taken > needed) {
        return "DiamondsTaken " + std::to_string(taken) + " of " + std::to_string(needed);
    }
    // For example DiamondsNeeded 10, seven diamonds, safes and hives left, two taken and a
    // shortfall of 1 make 10 and pass.
    if (now.Collectables() + taken + account.shortfall != needed) {
        return "diamonds, safes and hives left " + std::to_string(now.Collectables()) +
               " and taken " + std::to_string(taken) + " do not make DiamondsNeeded " +
               std::to_string(needed);
    }
    // The exits open when the last diamond needed is taken, and only then.
    bool opened = taken == needed && taken > 0;
    // opened needs at least one diamond taken, so a level needing none is judged as not opened.
    if (opened && now.Of(CellExit) != 0) {
        return "every diamond is taken and a closed exit is left";
    }
    if (!opened && (now.Of(CellExit) != account.start.Of(CellExit) ||
                    now.Of(CellOpenExit) != account.start.Of(CellOpenExit))) {
        return "the exits changed before the last diamond was taken";
    }
    return {};
}

// What nothing in the cave creates or destroys, and what only ever goes one way.
std::string CheckCounts(const LevelAccount& account, const CaveCensus& now) {
    // Each check returns at its first failure, so later counts are not examined.
    const CaveCensus& start = account.start;
    if (now.Walls() != start.Walls()) {
        return Count("walls", now.Walls(), start.Walls());
    }
    if (now.Of(CellToxicWall) != start.Of(CellToxicWall)) {
        return Count("toxic walls", now.Of(CellToxicWall), start.Of(CellToxicWall));
    }
    if (now.Of(CellBoulder) != start.Of(CellBoulder)) {
        return Count("boulders", now.Of(CellBoulder), start.Of(CellBoulder));
    }
    if (now.Of(CellExit) + now.Of(CellOpenExit) != start.Of(CellExit) + start.Of(CellOpenExit)) {
        return Count("exits", now.Of(CellExit) + now.Of(CellOpenExit),
                     start.Of(CellExit) + start.Of(CellOpenExit));
    }
    // Earth is dug, keys are used, nasties are crushed and hives are filled, so each may fall but
    // never rise.
    for (CellCode code : {CellEarth, CellKey, CellNasty, CellHive}) {
        if (now.Of(code) > start.Of(code)) {
            return Count(("more of code " + std::to_string(code)).c_str(), now.Of(code),
                         start.Of(code));
        }
    }
    if (now.Of(CellToxicGrowth) < start.Of(CellToxicGrowth)) {
        return Count("toxic growth shrank", now.Of(CellToxicGrowth), start.Of(CellToxicGrowth));
    }
    // A drone leaves the cave only into a hive, and a hive only takes a drone.
    if (start.Drones() - now.Drones() != start.Of(CellHive) - now.Of(CellHive)) {
        return "drones lost " + std::to_string(start.Drones() - now.Drones()) + ", hives lost " +
               std::to_string(start.Of(CellHive) - now.Of(CellHive));
    }
    // A key turns every safe at once.
    bool keyUsed = now.Of(CellKey) < start.Of(CellKey);
    // For example three safes at the start and one key fewer now require zero safes; with every
    // key still there all three must remain.
    if (now.Of(CellSafe) != (keyUsed ? 0 : start.Of(CellSafe))) {
        return Count(keyUsed ? "safes after a key" : "safes", now.Of(CellSafe), start.Of(CellSafe));
    }
    return {};
}

// Two points a diamond, five a crushed nasty, with the score's 16-bit wrap.
std::string CheckScore(const LevelAccount& account, const CaveCensus& now) {
    int diamonds = Play().DiamondsTaken - account.diamondsTaken;
    int nasties = account.start.Of(CellNasty) - now.Of(CellNasty);
    // Differences are taken modulo 2^16, so a score that wrapped from 65530 to 4 earns 10, which
    // matches five diamonds.
    auto earned = static_cast<uint16_t>(Play().Score - account.score);
    if (earned != static_cast<uint16_t>(2 * diamonds + 5 * nasties)) {
        return "score earned " + std::to_string(earned) + " for " + std::to_string(diamonds) +
               " diamonds and " + std::to_string(nasties) + " nasties";
    }
    return {};
}

}  // namespace

int CaveCensus::Walls() const {
    return Of(CellWall) + Of(CellWallLeftEnd) + Of(CellWallRightEnd) + Of(CellWallJoined);
}

int CaveCensus::Collectables() const { return Of(CellDiamond) + Of(CellSafe) + Of(CellHive); }

int CaveCensus::Drones() const {
    return Of(CellDroneUp) + Of(CellDroneRight) + Of(CellDroneDown) + Of(CellDroneLeft);
}

// Each cell adds one to its code's entry; codes of 64 and above share the last entry.
CaveCensus TakeCensus() {
    CaveCensus census;
    for (CellCode code : HeldRecord().Cells) {
        ++census.cells[code < 64 ? code : 64];
    }
    return census;
}

LevelAccount OpenAccount() {
    LevelAccount account;
    account.start = TakeCensus();
    account.diamondsTaken = Play().DiamondsTaken;
    account.score = Play().Score;
    // For example DiamondsNeeded 10 with nine diamonds, safes and hives in the cave and none taken
    // gives a shortfall of 1.
    account.shortfall = Play().DiamondsNeeded - account.start.Collectables() - Play().DiamondsTaken;
    return account;
}

// The code and player checks come first because the counts mean little in a cave holding unknown
// codes or an outside player; the shortfall is checked before the diamond sums that rely on it.
std::string CheckCave(const LevelAccount& account, bool afterViewUpdate) {
    CaveCensus now = TakeCensus();
    std::string broken = CheckCodes(now);
    if (broken.empty()) {
        broken = CheckPlayer(afterViewUpdate);
    }
    if (!broken.empty()) {
        return broken;
    }
    if (account.shortfall < 0 || account.shortfall > 1) {
        return "DiamondsNeeded is " + std::to_string(Play().DiamondsNeeded) + " for " +
               std::to_string(account.start.Collectables()) + " in the cave at the start";
    }
    broken = CheckDiamonds(account, now);
    if (broken.empty()) {
        broken = CheckCounts(account, now);
    }
    if (broken.empty()) {
        broken = CheckScore(account, now);
    }
    return broken;
}

void PlayTick() { game::TickRules(); }

}  // namespace tools
