#include "game/play_variables.h"

namespace game {

PlayVariables play;

void ResetPlayVariables() { play = PlayVariables{}; }

}  // namespace game
