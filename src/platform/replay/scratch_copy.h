// A recording plays back with a scratch copy of the level file, so that the best scores it sets
// never reach the player's own file: the copy is made in a new folder among the host's temporary
// files, stands in for the file (files::SetStandIn) while the game runs, and is removed with its
// folder when the playback ends.
#pragma once

#include <string>

namespace platform::replay::scratch {

// Copies the file at path (its bytes and permissions) and has the game use the copy. False,
// with why and what to do, when no copy can be made.
bool Make(const std::string& path, std::string& error);

// Takes the stand-in away and removes the copy, with whatever else its folder holds.
void Remove();

// The copy standing in now; empty when there is none.
std::string Current();

}  // namespace platform::replay::scratch
