// The game directory of a desktop run: it holds the level file (where the best scores are kept)
// and the other data files, and is the current directory while the game runs. Started where
// there is no level file, the game works in a directory of the player's own, seeded once from
// the installed data files.
#pragma once

#include <string>

namespace app {

// A game directory is seeded with support::DataFileNames; the first is the level file.

// $XDG_DATA_HOME/rombix3, or ~/.local/share/rombix3; empty when neither can be known.
std::string UserGameDirectory(const std::string& xdgDataHome, const std::string& home);

bool HoldsLevelFile(const std::string& directory);

// The directory to work in: the one asked for (--data-dir), else the current one when it holds
// the level file, else the player's own; empty when there is none of these. Seed tells whether
// it is to be created and seeded.
struct GameDirectoryChoice {
    std::string directory;
    bool seed = false;
};
GameDirectoryChoice ChooseGameDirectory(const std::string& requested, const std::string& current,
                                        const std::string& xdgDataHome, const std::string& home);

// Creates the directory and copies into it each data file of source that it lacks (letter case
// aside). A file already there is never overwritten: it may hold best scores.
bool PrepareGameDirectory(const std::string& directory, const std::string& source,
                          std::string& error);

// Where the installed data files are: beside the installed program (bin/../share/rombix3) when
// they are there, else where `cmake --install` puts them for the configured prefix.
std::string InstalledDataDirectory();

// Where the data files to seed from are: the installed ones, or the build tree's when the
// program runs from there.
std::string SeedSource();

// Why no game directory can be found, and what to do, when ChooseGameDirectory finds none.
std::string NoGameDirectory(const std::string& xdgDataHome);

// Chooses, prepares and enters the game directory.
bool EnterGameDirectory(const std::string& requested, std::string& error);

}  // namespace app
