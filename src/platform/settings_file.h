// The settings file: $XDG_CONFIG_HOME/rombix3/rombix3.conf (~/.config/rombix3/rombix3.conf where
// XDG_CONFIG_HOME is not set). A file that cannot be read leaves every setting at its default and
// is never written; one that is missing is written with every setting at its default, and one
// that lacks settings has them added, every line the player wrote kept as it was. A file with a
// line that is not text is read but never written.
#pragma once

#include <string>
#include <vector>

#include "platform/settings.h"

namespace platform::settings_file {

// Where the settings file is; empty when neither XDG_CONFIG_HOME nor HOME says.
std::string StandardPath();
// The folder the settings file is in (where gamecontrollerdb.txt is looked for too).
std::string Folder(const std::string& path);

struct Loaded {
    settings::Settings settings;
    std::vector<std::string> messages;  // "FILE:LINE: what is wrong", for the terminal
};

// Reads the settings; when write is set, writes the file where it is missing or lacks settings.
Loaded Load(const std::string& path, bool write);

// Writes the window's size into the file, every other line kept; nothing when the file cannot
// be read, is not all text, or holds that size already. False, with why, when writing failed.
bool RememberWindowSize(const std::string& path, int width, int height, std::string& why);

}  // namespace platform::settings_file
