/*
 * Calls the reset function of each game, input, cave, screen, text and support module in turn, so
 * the game's code can run again in the same process from the state it has at start-up.
 */
#include "game/reset.h"

#include "cave/creatures.h"
#include "cave/falling.h"
#include "cave/view.h"
#include "cave/view_state.h"
#include "ems/ems.h"
#include "game/cave_model.h"
#include "game/level_file.h"
#include "game/main_loop.h"
#include "game/play_variables.h"
#include "game/status_line.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "screen/pages.h"
#include "screen/sprites.h"
#include "support/random.h"
#include "text/font.h"

namespace game {

void ResetGame() {
    ResetCaveModel();
    ResetPlayVariables();
    ResetLevelFile();
    ResetMainLoop();
    ResetStatusLine();
    input::ResetJoystick();
    input::ResetKeyboard();
    cave::ResetFalling();
    cave::ResetCreatures();
    cave::ResetViewState();
    cave::ResetViewWindow();
    ems::ResetEms();
    screen::ResetPages();
    screen::ResetSprites();
    text::ResetFont();
    // The random source goes back to its start-up state too, so a second run draws from the same
    // starting point as the first.
    support::ResetRandom();
}

}  // namespace game
