// Diamonds and boulders fall one cell into empty space or roll one cell sideways off what they
// rest on, once a tick, and kill the player when one lands on its head.
#pragma once

namespace cave {

// One pass over the whole cave; leaves the objects that moved marked for the creature pass.
void UpdateFalling();

// (x, y) is not the player's cell and holds exactly CellEmpty.
bool IsFreeForFall(int x, int y);

// The landing rule: a diamond or boulder that arrived above the player in this tick kills it.
void CheckHeadLanding();

// The player was killed by the landing rule in this tick.
bool CrushedFromAbove();

// A kill by the landing rule shows the view at once. The game installs the view's update here
// when it starts; none (the rules run alone, as by tests and tools) means there is nothing to
// draw.
void SetLandingViewUpdate(void (*update)());

void ResetFalling();

}  // namespace cave
