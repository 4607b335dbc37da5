// The game's state as recordings check it: at every level's end and every ten seconds of play
// (a hundred ticks) the cave, the play variables, the score and the random generator go to the
// machine's checkpoint, so that a playback finds any change of the rules.
#pragma once

#include <string_view>

namespace game {

void ReportCheckpoint(std::string_view label);

}  // namespace game
