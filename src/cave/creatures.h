// Toxic growth, drones and nasties: each acts at most once a tick, right after the falling pass.
// The pass ends by taking every handled mark of the tick off again.
#pragma once

#include <cstdint>

#include "game/cave_model.h"

namespace cave {

void UpdateCreatures();

void SpreadGrowth(int x, int y);
void StepDrone(int x, int y);
void StepNasty(int x, int y);

// One quarter turn clockwise of the drone at (x, y).
void TurnDrone(int x, int y);

// The neighbour of (x, y) on a side, given as a heading (CellDroneUp to CellDroneLeft), holds
// CellEmpty or CellHive.
bool DroneCanEnter(int x, int y, game::CellCode side);

// Moves the drone at (x, y) by (dx, dy); into a hive, it vanishes and leaves a diamond there.
void MoveDrone(int x, int y, int dx, int dy);

// Where the nasties' random numbers come from: the program's shared generator, unless a test
// installs draws of its own (nullptr puts the generator back).
using RandomDraw = uint16_t (*)(uint16_t n);
void SetRandomDraw(RandomDraw draw);

void ResetCreatures();

}  // namespace cave
