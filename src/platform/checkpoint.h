// Checkpoints: the game says where it stands at moments that every run of the same session
// reaches (a level's end, every ten seconds of play). A recording keeps them and its playback
// compares them, so that a change of the rules shows even where the device calls stay the same.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::checkpoint {

struct Value {
    std::string_view name;
    uint64_t value = 0;
};

// False unless a session is being recorded or played back: the state need not be gathered.
bool Wanted();

// The game's state at this moment, as named values; a playback that finds other values (or
// another checkpoint, or none) here stops, naming the checkpoint and what differs.
void Report(std::string_view label, const Value* values, size_t count);

}  // namespace platform::checkpoint
