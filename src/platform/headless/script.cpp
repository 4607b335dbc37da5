/*
 * Turns a script's text into the list of commands the headless backend runs. ParseScript splits
 * the text into lines, drops blank lines and lines starting with '#', and passes each remaining
 * line to ParseLine. ParseLine picks the command by its first word, checks the arguments and fills
 * in the ScriptLine. ParseKey and ParseSignal turn names into key codes and signal numbers, and
 * ParseInteger checks that numbers are in range. Parsing stops at the first bad line, with an
 * error giving the script's name, the line number, the reason and the line as Shown prints it.
 */
#include "platform/headless/script.h"

#include <charconv>
#include <csignal>
#include <sstream>

namespace platform::headless {
namespace {

// Arrow keys have only a scan code; ParseKey pairs each with character 0.
constexpr uint8_t ScanUp = 72;
constexpr uint8_t ScanDown = 80;
constexpr uint8_t ScanLeft = 75;
constexpr uint8_t ScanRight = 77;
// A day: the time of day goes no further, and a longer wait would keep a run turning over
// virtual time for hours.
constexpr long LongestWait = 24L * 60 * 60 * 100;
// A type line takes as long as its characters take to type, and is held to a day as a wait is.
constexpr size_t LongestTyping = LongestWait / TypeInterval;
constexpr size_t LongestShownLine = 80;

// The line as an error message shows it: bytes that are not printable as \xNN, a long line cut.
std::string Shown(const std::string& line) {
    std::string shown;
    // The first 80 bytes are kept. Any other byte becomes four characters; a tab (9) becomes \x09,
    // since 9 >> 4 is 0 and 9 & 15 is 9.
    for (size_t i = 0; i < line.size() && i < LongestShownLine; ++i) {
        auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 32 && byte < 127) {
            shown += line[i];
        } else {
            const char* hex = "0123456789ABCDEF";
            shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
        }
    }
    return line.size() > LongestShownLine ? shown + "..." : shown;
}

// Leading blanks, a '+' sign and trailing text such as "12x" all fail: from_chars stops early or
// reports an error, and ptr must reach the end. A number too large for a long also fails.
bool ParseInteger(const std::string& word, long min, long max, long& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc{} && ptr == end && value >= min && value <= max;
}

bool ParseKey(const std::string& word, ScriptKey& key) {
    struct Named {
        const char* name;
        ScriptKey key;
    };
    static const Named names[] = {
        {"up", {0, ScanUp}},       {"down", {0, ScanDown}}, {"left", {0, ScanLeft}},
        {"right", {0, ScanRight}}, {"esc", {27, 1}},        {"enter", {13, 28}},
        {"backspace", {8, 14}},    {"space", {32, 57}},
    };
    for (const Named& named : names) {
        if (word == named.name) {
            key = named.key;
            return true;
        }
    }
    // A single printable character other than a blank gives that character with scan code 0; a
    // blank is typed with the word "space".
    if (word.size() == 1 && word[0] > 32 && word[0] < 127) {
        key = ScriptKey{static_cast<uint8_t>(word[0]), 0};
        return true;
    }
    long code = 0;
    // "#27" gives character 27 with scan code 0. "#" alone, "#0" and "#256" are all rejected.
    if (word.size() > 1 && word[0] == '#' && ParseInteger(word.substr(1), 1, 255, code)) {
        key = ScriptKey{static_cast<uint8_t>(code), 0};
        return true;
    }
    return false;
}

// The signals a desktop or a terminal sends to end a program.
bool ParseSignal(const std::string& word, int& signal) {
    struct Named {
        const char* name;
        int signal;
    };
    static const Named names[] = {{"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}};
    for (const Named& named : names) {
        if (word == named.name) {
            signal = named.signal;
            return true;
        }
    }
    return false;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// One line into a command; the reason when it is malformed.
bool ParseLine(const std::string& line, ScriptLine& out, std::string& reason) {
    std::vector<std::string> words = Words(line);
    // This cannot be empty, because ParseScript skips lines that have no words.
    const std::string& name = words[0];
    size_t args = words.size() - 1;
    if (name == "key") {
        ScriptKey key{};
        if (args != 1 || !ParseKey(words[1], key)) {
            reason =
                "key needs one key: up, down, left, right, esc, enter, backspace, space, "
                "a printable character or #N (1-255)";
            return false;
        }
        out.command = Command::Key;
        out.keys.push_back(key);
        return true;
    }
    if (name == "type") {
        // The text comes from the raw line, not from its words, so inner blanks are typed as
        // written: "type a  b" presses a, blank, blank, b. Exactly one blank must follow "type" at
        // the very start of the line.
        if (line.size() <= 5 || line.compare(0, 5, "type ") != 0) {
            reason = "type needs the text to type after one blank";
            return false;
        }
        if (line.size() - 5 > LongestTyping) {
            reason = "type takes at most 1728000 characters (a day of typing, 5 hundredths each)";
            return false;
        }
        out.command = Command::Type;
        for (char c : line.substr(5)) {
            out.keys.push_back(ScriptKey{static_cast<uint8_t>(c), 0});
        }
        return true;
    }
    long value = 0;
    if (name == "wait") {
        if (args != 1 || !ParseInteger(words[1], 0, LongestWait, value)) {
            reason =
                "wait needs one whole number of hundredths of a second, at most 8640000 "
                "(a day)";
            return false;
        }
        out.command = Command::Wait;
        out.hundredths = static_cast<uint32_t>(value);
        return true;
    }
    if (name == "joy") {
        if (args != 3 && args != 5) {
            reason = "joy needs X Y B, or X Y B X2 Y2";
            return false;
        }
        // These are the word positions of X, Y, X2 and Y2; B is word 3. With three arguments the
        // loop stops at i = 2, because 4 > 3. So "joy 10 -20 3" sets only axes 0 and 1, and leaves
        // the other two as the ScriptLine had them.
        const size_t axisWords[4] = {1, 2, 4, 5};
        for (size_t i = 0; i < 4 && axisWords[i] <= args; ++i) {
            if (!ParseInteger(words[axisWords[i]], -32768, 32767, value)) {
                reason = "joy readings are signed 16-bit numbers";
                return false;
            }
            out.joy[i] = static_cast<int16_t>(value);
        }
        if (!ParseInteger(words[3], 0, 15, value)) {
            reason = "joy buttons B are a number from 0 to 15";
            return false;
        }
        out.command = Command::Joy;
        out.buttons = static_cast<uint8_t>(value);
        return true;
    }
    if (name == "shot") {
        if (args == 0) {
            reason = "shot needs a file name";
            return false;
        }
        out.command = Command::Shot;
        // The file name is everything after the command word and the blanks that follow it, so
        // blanks inside the name are kept.
        out.file = line.substr(line.find_first_not_of(" \t", line.find(name) + name.size()));
        return true;
    }
    if (name == "signal") {
        if (args != 1 || !ParseSignal(words[1], out.signal)) {
            reason = "signal needs one of TERM, INT, HUP";
            return false;
        }
        out.command = Command::Signal;
        return true;
    }
    if (name == "end" || name == "quit") {
        if (args != 0) {
            reason = name + " takes nothing after it";
            return false;
        }
        out.command = name == "end" ? Command::End : Command::Quit;
        return true;
    }
    reason = "unknown command '" + Shown(name) + "'";
    return false;
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& name, Script& script,
                 std::string& error) {
    // If a line fails, the script keeps the lines parsed before it.
    script.lines.clear();
    std::istringstream stream(text);
    int number = 0;
    // Skipped lines are counted too, so an error names the line's real number in the file.
    for (std::string line; std::getline(stream, line);) {
        ++number;
        // getline has already removed the '\n'; this loop also removes the '\r' left at the end of
        // lines in CRLF text.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.pop_back();
        }
        // Blank means no words: a line of nothing but a form feed or a carriage return is one.
        if (Words(line).empty() || line[0] == '#') {
            continue;
        }
        ScriptLine parsed;
        parsed.lineNumber = number;
        std::string reason;
        if (!ParseLine(line, parsed, reason)) {
            error = name + ":" + std::to_string(number) + ": " + reason + ": " + Shown(line);
            return false;
        }
        script.lines.push_back(std::move(parsed));
    }
    return true;
}

}  // namespace platform::headless
