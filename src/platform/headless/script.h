// The headless run's script: one command a line, read before the run starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::headless {

// The most a script may hold: a run of hours is a few megabytes, and each line is held in
// memory as a command of about a hundred bytes.
constexpr size_t LargestScript = size_t{16} << 20;
// Hundredths of a second between two characters of a type line.
constexpr uint32_t TypeInterval = 5;

enum class Command { Key, Type, Wait, Joy, Shot, Signal, End, Quit };

struct ScriptKey {
    uint8_t character;
    uint8_t scan;
};

struct ScriptLine {
    Command command = Command::End;
    int lineNumber = 0;
    std::vector<ScriptKey> keys;  // key: one; type: one a character
    uint32_t hundredths = 0;      // wait
    int16_t joy[4] = {0, 0, 255, 255};
    uint8_t buttons = 0;  // joy: 1, 2 joystick 1; 4, 8 joystick 2
    std::string file;     // shot
    int signal = 0;       // signal: SIGTERM, SIGINT or SIGHUP
};

struct Script {
    std::vector<ScriptLine> lines;
};

// Parses the whole text; on a malformed line returns false with a message naming it.
bool ParseScript(const std::string& text, const std::string& name, Script& script,
                 std::string& error);

}  // namespace platform::headless
