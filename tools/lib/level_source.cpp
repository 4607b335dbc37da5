/*
 * Converts levels between the text source form, the in-memory level record and the record's bytes,
 * and checks a parsed level. ParseLevelSource walks the lines, passing header lines to a Parser
 * that fills the LevelSource and notes which required lines it has seen; the 23 lines after "cave"
 * go to ParseRow, and Finish checks the whole once every line is read. FormatLevelSource writes
 * the same form back out. ToLevelRecord and FromLevelRecord map fields to the record, and
 * EncodeLevelRecord and DecodeLevelRecord wrap them around the game's own encoder and decoder.
 */
#include "lib/level_source.h"

#include <algorithm>

#include "cave/player.h"
#include "game/cave_text.h"
#include "game/title.h"
#include "lib/level_solve.h"
#include "lib/tool_io.h"

namespace tools {

namespace {

using game::CaveColumns;
using game::CaveRows;

// A P in a cave row sets the start and stores an empty cell. Formatting writes P back only where
// the start cell is empty, so a parse and format round trip keeps the cave.
constexpr char StartMarker = 'P';

// The record has no solution or proofs, so those stay empty here.
LevelSource FromLevelRecord(const game::LevelRecord& record) {
    LevelSource level;
    level.bestScore = record.BestScore;
    level.timeLimit = record.TimeLimit;
    level.startX = record.StartX;
    level.startY = record.StartY;
    std::copy_n(record.Cells, game::CaveCellCount, level.cells.begin());
    level.password = game::PasswordText(record);
    return level;
}

// Refers to the caller's path, level and error, and Fail writes the message into that error.
// Markers counts every P over all rows, so Finish can reject two of them.
struct Parser {
    const std::string& path;
    LevelSource& level;
    std::string& error;
    bool seen[4] = {false, false, false, false};  // password, time, cave, start
    int markers = 0;

    bool Fail(int line, const std::string& message) {
        error = LineError(path, line, message);
        return false;
    }

    // Columns are 1-based, so column x is row[x - 1]. A second P overwrites the start; Finish then
    // fails on the marker count.
    bool ParseRow(int line, int y, const std::string& row) {
        if (static_cast<int>(row.size()) != CaveColumns) {
            return Fail(line, "cave row " + std::to_string(y) + " has " +
                                  std::to_string(row.size()) + " cells; 60 are needed");
        }
        for (int x = 1; x <= CaveColumns; ++x) {
            char symbol = row[x - 1];
            game::CellCode code = game::CellEmpty;
            if (symbol == StartMarker) {
                ++markers;
                level.startX = x;
                level.startY = y;
            } else if (!game::CellCodeOfChar(symbol, code)) {
                return Fail(line, "column " + std::to_string(x) + ": unknown cell '" +
                                      std::string(1, symbol) + "'");
            }
            CellAt(level, x, y) = code;
        }
        return true;
    }

    // An empty password is accepted here, and its line still counts as seen.
    bool ParsePassword(int line, const std::string& rest) {
        if (rest.size() > game::PasswordLength) {
            return Fail(line, "the password has more than 12 characters");
        }
        for (char c : rest) {
            // As the title screen's entry takes it once upper-cased.
            if (!game::IsInputCharacter(static_cast<uint8_t>(c))) {
                return Fail(line, "the password character '" + std::string(1, c) +
                                      "' cannot be typed at the title screen");
            }
        }
        level.password = rest;
        seen[0] = true;
        return true;
    }

    // The caller skips blank lines, so words[0] exists. The password is the rest of the line after
    // the word, with inner blanks kept: "password AB CD" stores "AB CD".
    bool ParseHeader(int line, const std::string& text) {
        std::vector<std::string> words = Words(text);
        const std::string& key = words[0];
        long value = 0;
        if (key == "password") {
            size_t start = text.find_first_not_of(" \t", text.find("password") + 8);
            return ParsePassword(line, start == std::string::npos ? "" : text.substr(start));
        }
        // Both fit the record's 16-bit fields. Only time is required. A repeated line overrides
        // the earlier value.
        if (key == "time" || key == "best") {
            if (words.size() != 2 || !ParseNumber(words[1], 0, 65535, value)) {
                return Fail(line, key + " needs one number from 0 to 65535");
            }
            (key == "time" ? level.timeLimit : level.bestScore) = static_cast<int>(value);
            seen[1] = seen[1] || key == "time";
            return true;
        }
        if (key == "start") {
            long x = 0, y = 0;
            if (words.size() != 3 || !ParseNumber(words[1], 1, CaveColumns, x) ||
                !ParseNumber(words[2], 1, CaveRows, y)) {
                return Fail(line, "start needs a column 1-60 and a row 1-23");
            }
            level.startX = static_cast<int>(x);
            level.startY = static_cast<int>(y);
            seen[3] = true;
            return true;
        }
        // The steps are expanded only to check them. What is stored is the words joined by single
        // blanks, and repeated lines append: "solution 4D  3L" then "solution U" gives "4D 3L U".
        if (key == "solution") {
            std::string steps = text.substr(text.find("solution") + 8);
            std::string ticks;
            if (!ExpandSolution(steps, ticks)) {
                return Fail(line, "a solution step is a count and one of U D L R W");
            }
            for (size_t i = 1; i < words.size(); ++i) {
                level.solution += (level.solution.empty() ? "" : " ") + words[i];
            }
            return true;
        }
        // The options are parsed only to reject bad ones. The stored text is everything after
        // "proof", including its leading blank, which FormatLevelSource relies on when it writes
        // "proof" + proof.
        if (key == "proof") {
            SolveOptions options;
            std::string reason;
            std::vector<std::string> rest(words.begin() + 1, words.end());
            if (!ParseSolveOptions(rest, options, reason)) {
                return Fail(line, "proof: " + reason);
            }
            level.proofs.push_back(text.substr(text.find("proof") + 5));
            return true;
        }
        return Fail(line, "unknown line \"" + key + "\"");
    }

    // Reports the first missing line, in the order password, time, cave. The start must come from
    // exactly one source: two P's, or a P together with a start line, make the sum 2 and fail.
    bool Finish(int lastLine) {
        if (!seen[0]) {
            return Fail(lastLine, "no password line");
        }
        if (!seen[1]) {
            return Fail(lastLine, "no time line");
        }
        if (!seen[2]) {
            return Fail(lastLine, "no cave");
        }
        if (markers + (seen[3] ? 1 : 0) != 1) {
            return Fail(lastLine,
                        "the start must be given once: one P in the cave or a start line");
        }
        if (!cave::PlayerCanEnter(CellAt(level, level.startX, level.startY))) {
            return Fail(lastLine, "the start cell cannot be entered");
        }
        return true;
    }
};

}  // namespace

// Resetting the level first keeps no fields from an earlier parse. Error line numbers are 1-based.
// Cave rows are read raw, without StripComment, and anything after "cave" on its own line is
// ignored.
bool ParseLevelSource(const std::string& path, const std::string& text, LevelSource& level,
                      std::string& error) {
    level = LevelSource{};
    Parser parser{path, level, error};
    std::vector<std::string> lines = SplitLines(text);
    int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        std::string content = StripComment(lines[i]);
        if (Words(content).empty()) {
            continue;
        }
        if (Words(content)[0] != "cave") {
            if (!parser.ParseHeader(i + 1, content)) {
                return false;
            }
            continue;
        }
        if (parser.seen[2]) {
            return parser.Fail(i + 1, "a second cave");
        }
        parser.seen[2] = true;
        for (int y = 1; y <= CaveRows; ++y) {
            // Row y is lines[i + y]. With a cave line followed by only 5 lines, y reaches 6 and
            // the error reports 5 rows at the last line.
            if (i + y >= count) {
                return parser.Fail(
                    count, "the cave has " + std::to_string(y - 1) + " rows; 23 are needed");
            }
            if (!parser.ParseRow(i + y + 1, y, lines[i + y])) {
                return false;
            }
        }
        // Skips the rows; the loop's ++i then moves past the last one.
        i += CaveRows;
    }
    return parser.Finish(count);
}

// Best is written only when nonzero, matching the parser's default of 0. A start line is written
// only when the start is not marked with P. That needs the start inside the cave and its cell
// empty.
bool FormatLevelSource(const LevelSource& level, std::string& text, std::string& error) {
    text = "password " + level.password + "\n";
    text += "time " + std::to_string(level.timeLimit) + "\n";
    if (level.bestScore != 0) {
        text += "best " + std::to_string(level.bestScore) + "\n";
    }
    bool marked = game::InCave(level.startX, level.startY) &&
                  CellAt(level, level.startX, level.startY) == game::CellEmpty;
    if (!marked) {
        text += "start " + std::to_string(level.startX) + " " + std::to_string(level.startY) + "\n";
    }
    if (!level.solution.empty()) {
        text += "solution " + level.solution + "\n";
    }
    for (const std::string& proof : level.proofs) {
        text += "proof" + proof + "\n";
    }
    text += "cave\n";
    for (int y = 1; y <= CaveRows; ++y) {
        for (int x = 1; x <= CaveColumns; ++x) {
            game::CellCode code = CellAt(level, x, y);
            char symbol = marked && x == level.startX && y == level.startY ? StartMarker
                                                                           : game::CellChar(code);
            // CellChar gives '?' for a code with no source character, and the whole format fails
            // then.
            if (symbol == '?') {
                error = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds code " +
                        std::to_string(code) + ", which has no cave character";
                return false;
            }
            text += symbol;
        }
        text += "\n";
    }
    return true;
}

// The integer fields are narrowed to the record's widths. The password is length-prefixed: byte 0
// holds its size, and the characters follow.
game::LevelRecord ToLevelRecord(const LevelSource& level) {
    game::LevelRecord record;
    record.BestScore = static_cast<uint16_t>(level.bestScore);
    record.TimeLimit = static_cast<uint16_t>(level.timeLimit);
    record.StartX = static_cast<uint8_t>(level.startX);
    record.StartY = static_cast<uint8_t>(level.startY);
    std::copy(level.cells.begin(), level.cells.end(), record.Cells);
    record.Password[0] = static_cast<uint8_t>(level.password.size());
    std::copy_n(level.password.begin(), std::min(level.password.size(), game::PasswordLength),
                record.Password + 1);
    return record;
}

// The string is sized to the record before EncodeRecord fills it in place.
std::string EncodeLevelRecord(const LevelSource& level) {
    std::string bytes(game::LevelRecordSize, '\0');
    game::EncodeRecord(ToLevelRecord(level), reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

LevelSource DecodeLevelRecord(const std::string& bytes) {
    game::LevelRecord record;
    game::DecodeRecord(reinterpret_cast<const uint8_t*>(bytes.data()), record);
    return FromLevelRecord(record);
}

// These three kinds are counted alike; CheckLevelFinishable treats zero as no way to open an exit.
int CountCollectables(const LevelSource& level) {
    int count = 0;
    for (game::CellCode code : level.cells) {
        count +=
            code == game::CellDiamond || code == game::CellSafe || code == game::CellHive ? 1 : 0;
    }
    return count;
}

// Each word is an optional count from 1 to 9999 followed by one of U D L R W. A bare letter means
// once, so "4D 3L U" expands to "DDDDLLLU". A zero count, a letter other than these five, or a
// word of digits alone fails.
bool ExpandSolution(const std::string& steps, std::string& ticks) {
    ticks.clear();
    for (const std::string& word : Words(steps)) {
        long count = 1;
        std::string digits = word.substr(0, word.size() - 1);
        char step = word.back();
        if ((!digits.empty() && !ParseNumber(digits, 1, 9999, count)) ||
            std::string("UDLRW").find(step) == std::string::npos) {
            return false;
        }
        ticks.append(static_cast<size_t>(count), step);
    }
    return true;
}

// Either a closed or an open exit counts as an exit. A level that passes both checks may still
// have no completion; only the solver can show that.
bool CheckLevelFinishable(const LevelSource& level, std::string& problem) {
    bool exit = false;
    for (game::CellCode code : level.cells) {
        exit = exit || code == game::CellExit || code == game::CellOpenExit;
    }
    if (!exit) {
        problem = "the cave has no exit (E)";
        return false;
    }
    if (CountCollectables(level) == 0) {
        problem = "the cave has nothing to collect, so its exit never opens";
        return false;
    }
    return true;
}

}  // namespace tools
