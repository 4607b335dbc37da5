// File access and line handling shared by the data tools. Every failure is returned as a
// message that names the file (and the line, where there is one).
#pragma once

#include <string>
#include <vector>

namespace tools {

bool ReadFile(const std::string& path, std::string& bytes, std::string& error);
bool WriteFile(const std::string& path, const std::string& bytes, std::string& error);

// The lines of a text, without their line ends ("\n" or "\r\n").
std::vector<std::string> SplitLines(const std::string& text);

// "path:line: message", the form every source error takes.
std::string LineError(const std::string& path, int line, const std::string& message);

// The words of a line, split at blanks and tabs.
std::vector<std::string> Words(const std::string& line);

// A whole decimal number in [low, high]; false for anything else.
bool ParseNumber(const std::string& word, long low, long high, long& value);

// A line with its comment ('#' to the end) and trailing blanks removed.
std::string StripComment(const std::string& line);

}  // namespace tools
