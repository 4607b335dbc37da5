// The files a run is told to write (a trace, a recording, shots) must never be files it reads:
// the level file holds every best score, and a trace written over it would lose them all.
#pragma once

#include <string>
#include <vector>

namespace platform::output_guard {

// A file the run reads.
struct Guarded {
    std::string what;      // how a message names it, e.g. "the data file rombix3.DAT"
    std::string path;      // where it is, or where the game would find it
    bool anyCase = false;  // the game finds it by its name in any letter case
};

// The guarded file that writing to the output would destroy, or nullptr when there is none:
// the same file (device and inode, so through links too), or, for a file found in any letter
// case, a new file of its name in its folder, which the game would then find in its place.
const Guarded* Overwritten(const std::string& output, const std::vector<Guarded>& guarded);

}  // namespace platform::output_guard
