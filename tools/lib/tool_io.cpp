/*
 * Reads and writes whole files for the data tools. It also splits text into the lines and words
 * the source parsers work on, and shares number parsing, comment stripping and error formatting
 * among them.
 */
#include "lib/tool_io.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/host_file.h"

namespace tools {

bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    if (!platform::ReadWholeFile(path, bytes)) {
        error = path + ": cannot open for reading";
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
    // trunc replaces any earlier contents of the file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = path + ": cannot open for writing";
        return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checked again after close, since a write failure may only appear when the stream is flushed.
    if (!file) {
        error = path + ": cannot write";
        return false;
    }
    return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream stream(text);
    // A last line with no line end is kept, and a final line end adds no empty line.
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::string LineError(const std::string& path, int line, const std::string& message) {
    return path + ":" + std::to_string(line) + ": " + message;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    // Splits at any whitespace, and repeated blanks produce no empty words.
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

bool ParseNumber(const std::string& word, long low, long high, long& value) {
    // Allowing at most 9 digits keeps the value below one billion, so strtol cannot overflow.
    // Signs, blanks and any other characters are refused.
    if (word.empty() || word.size() > 9) {
        return false;
    }
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    value = std::strtol(word.c_str(), nullptr, 10);
    return value >= low && value <= high;
}

std::string StripComment(const std::string& line) {
    // Cuts at the first '#' anywhere in the line, so no value parsed from stripped text can
    // contain '#'.
    std::string text = line.substr(0, line.find('#'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    return text;
}

}  // namespace tools
