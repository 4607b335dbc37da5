// Turns the level record just read into a cave ready to play.
#pragma once

#include "game/cave_model.h"

namespace game {

// Shapes the walls, counts the diamonds to collect, places the player and resets the play
// variables of the level. A record whose start lies outside the cave stops the program with an
// error line naming the level; cell codes the game does not know are played as walls.
void SetUpLevel();

// The shape of the wall at (x, y) of the record held in memory, from its neighbours there.
CellCode ShapeWalls(int x, int y);

}  // namespace game
