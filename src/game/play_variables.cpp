/*
 * Puts every play variable back to its default value.
 */
#include "game/play_variables.h"

namespace game {

void ResetPlayVariables() { Play() = PlayVariables{}; }

}  // namespace game
