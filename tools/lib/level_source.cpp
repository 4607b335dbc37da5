#include "lib/level_source.h"

#include "lib/tool_io.h"

namespace tools {

namespace {

constexpr char StartMarker = 'P';
constexpr int CellWall = 2, CellBoulder = 4, CellSafe = 7, CellHive = 14, CellExit = 15;

struct CellName {
    uint16_t code;
    char symbol;
};

constexpr CellName CellNames[] = {
    {0, '.'},  {1, ':'},  {2, '#'},  {3, '*'},  {4, 'O'},  {5, 'X'},  {6, 'k'},
    {7, 'S'},  {8, '%'},  {9, '^'},  {10, '>'}, {11, 'v'}, {12, '<'}, {13, 'N'},
    {14, 'H'}, {15, 'E'}, {26, '@'}, {33, '['}, {34, ']'}, {35, '='},
};

bool CodeOfChar(char symbol, uint16_t& code) {
    for (const CellName& name : CellNames) {
        if (name.symbol == symbol) {
            code = name.code;
            return true;
        }
    }
    return false;
}

// The characters the title screen's password entry accepts, after upper-casing.
bool Typeable(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string(" !()*-./:?\\_").find(c) != std::string::npos;
}

bool PlayerCanEnter(uint16_t code) {
    return code != CellWall && code != CellBoulder && code != CellSafe && code != CellHive &&
           code != CellExit && code != 33 && code != 34 && code != 35;
}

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

    bool ParseRow(int line, int y, const std::string& row) {
        if (static_cast<int>(row.size()) != CaveWidth) {
            return Fail(line, "cave row " + std::to_string(y) + " has " +
                                  std::to_string(row.size()) + " cells; 60 are needed");
        }
        for (int x = 1; x <= CaveWidth; ++x) {
            char symbol = row[x - 1];
            uint16_t code = 0;
            if (symbol == StartMarker) {
                ++markers;
                level.startX = x;
                level.startY = y;
            } else if (!CodeOfChar(symbol, code)) {
                return Fail(line, "column " + std::to_string(x) + ": unknown cell '" +
                                      std::string(1, symbol) + "'");
            }
            CellAt(level, x, y) = code;
        }
        return true;
    }

    bool ParsePassword(int line, const std::string& rest) {
        if (rest.size() > PasswordLimit) {
            return Fail(line, "the password has more than 12 characters");
        }
        for (char c : rest) {
            if (!Typeable(c)) {
                return Fail(line, "the password character '" + std::string(1, c) +
                                      "' cannot be typed at the title screen");
            }
        }
        level.password = rest;
        seen[0] = true;
        return true;
    }

    bool ParseHeader(int line, const std::string& text) {
        std::vector<std::string> words = Words(text);
        const std::string& key = words[0];
        long value = 0;
        if (key == "password") {
            size_t start = text.find_first_not_of(" \t", text.find("password") + 8);
            return ParsePassword(line, start == std::string::npos ? "" : text.substr(start));
        }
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
            if (words.size() != 3 || !ParseNumber(words[1], 1, CaveWidth, x) ||
                !ParseNumber(words[2], 1, CaveHeight, y)) {
                return Fail(line, "start needs a column 1-60 and a row 1-23");
            }
            level.startX = static_cast<int>(x);
            level.startY = static_cast<int>(y);
            seen[3] = true;
            return true;
        }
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
        return Fail(line, "unknown line \"" + key + "\"");
    }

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
        if (!PlayerCanEnter(CellAt(level, level.startX, level.startY))) {
            return Fail(lastLine, "the start cell cannot be entered");
        }
        return true;
    }
};

}  // namespace

uint16_t& CellAt(LevelSource& level, int x, int y) {
    return level.cells[(x - 1) * CaveHeight + (y - 1)];
}

uint16_t CellAt(const LevelSource& level, int x, int y) {
    return level.cells[(x - 1) * CaveHeight + (y - 1)];
}

char CellChar(uint16_t code) {
    for (const CellName& name : CellNames) {
        if (name.code == code) {
            return name.symbol;
        }
    }
    return 0;
}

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
        for (int y = 1; y <= CaveHeight; ++y) {
            if (i + y >= count) {
                return parser.Fail(
                    count, "the cave has " + std::to_string(y - 1) + " rows; 23 are needed");
            }
            if (!parser.ParseRow(i + y + 1, y, lines[i + y])) {
                return false;
            }
        }
        i += CaveHeight;
    }
    return parser.Finish(count);
}

bool FormatLevelSource(const LevelSource& level, std::string& text, std::string& error) {
    text = "password " + level.password + "\n";
    text += "time " + std::to_string(level.timeLimit) + "\n";
    if (level.bestScore != 0) {
        text += "best " + std::to_string(level.bestScore) + "\n";
    }
    bool marked = level.startX >= 1 && level.startX <= CaveWidth && level.startY >= 1 &&
                  level.startY <= CaveHeight && CellAt(level, level.startX, level.startY) == 0;
    if (!marked) {
        text += "start " + std::to_string(level.startX) + " " + std::to_string(level.startY) + "\n";
    }
    if (!level.solution.empty()) {
        text += "solution " + level.solution + "\n";
    }
    text += "cave\n";
    for (int y = 1; y <= CaveHeight; ++y) {
        for (int x = 1; x <= CaveWidth; ++x) {
            uint16_t code = CellAt(level, x, y);
            char symbol =
                marked && x == level.startX && y == level.startY ? StartMarker : CellChar(code);
            if (symbol == 0) {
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

std::string EncodeLevelRecord(const LevelSource& level) {
    std::string record(LevelRecordSize, '\0');
    auto put16 = [&record](int offset, int value) {
        record[offset] = static_cast<char>(value & 0xFF);
        record[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    put16(0, level.bestScore);
    put16(2, level.timeLimit);
    record[4] = static_cast<char>(level.startX);
    record[5] = static_cast<char>(level.startY);
    for (int i = 0; i < CaveWidth * CaveHeight; ++i) {
        put16(6 + 2 * i, level.cells[i]);
    }
    record[2766] = static_cast<char>(level.password.size());
    for (size_t i = 0; i < level.password.size() && i < PasswordLimit; ++i) {
        record[2767 + i] = level.password[i];
    }
    return record;
}

LevelSource DecodeLevelRecord(const std::string& record) {
    LevelSource level;
    auto get16 = [&record](int offset) {
        return static_cast<uint16_t>(static_cast<uint8_t>(record[offset]) |
                                     (static_cast<uint8_t>(record[offset + 1]) << 8));
    };
    level.bestScore = get16(0);
    level.timeLimit = get16(2);
    level.startX = static_cast<uint8_t>(record[4]);
    level.startY = static_cast<uint8_t>(record[5]);
    for (int i = 0; i < CaveWidth * CaveHeight; ++i) {
        level.cells[i] = get16(6 + 2 * i);
    }
    int length = static_cast<uint8_t>(record[2766]);
    level.password = record.substr(2767, length > PasswordLimit ? PasswordLimit : length);
    return level;
}

int CountCollectables(const LevelSource& level) {
    int count = 0;
    for (uint16_t code : level.cells) {
        count += code == 3 || code == CellSafe || code == CellHive ? 1 : 0;
    }
    return count;
}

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

}  // namespace tools

namespace tools {

bool CheckLevelFinishable(const LevelSource& level, std::string& problem) {
    bool exit = false;
    for (uint16_t code : level.cells) {
        exit = exit || code == 15 || code == 26;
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
