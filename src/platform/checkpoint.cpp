/*
 * Gathers the game's named values into a replay checkpoint and hands it to the replay, but only
 * while a session is recorded or played back. The names are copied into owned strings.
 */
#include "platform/checkpoint.h"

#include "platform/replay.h"

namespace platform::checkpoint {

bool Wanted() { return replay::CurrentMode() != replay::Mode::Off; }

void Report(std::string_view label, const Value* values, size_t count) {
    if (!Wanted()) {
        return;
    }
    replay::Checkpoint checkpoint;
    checkpoint.label = label;
    for (size_t i = 0; i < count; ++i) {
        checkpoint.values.push_back({std::string(values[i].name), values[i].value});
    }
    replay::TakeCheckpoint(checkpoint);
}

}  // namespace platform::checkpoint
