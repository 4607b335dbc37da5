// The data files a recording is bound to, as the game finds them at the start.
#pragma once

#include <vector>

#include "platform/replay/replay.h"

namespace game {

// The four data files; the level file without its best scores, which the game writes as it
// plays and which are no part of what is played.
std::vector<platform::replay::DataFile> RecordedDataFiles();

}  // namespace game
