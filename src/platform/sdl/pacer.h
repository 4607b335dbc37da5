// Frame pacing: at most one picture per refresh of the monitor. Where presenting waits for the
// refresh itself (vsync), the pacer only watches that it really does; elsewhere it waits for
// the refreshes, reckoned from the last present.
// A display write that changed nothing also waits for the next refresh, so that a loop that
// writes the display in every pass runs once per refresh; it wakes a little before it, so that
// a change drawn in the pass that follows still makes that refresh.
#pragma once

#include <chrono>

namespace platform::sdl::pacer {

using Clock = std::chrono::steady_clock;

void Start(Clock::duration refresh, bool vsync);
void SetRefresh(Clock::duration refresh);
bool Vsync();

// Around a present: waits for the next refresh unless the present does so itself. AfterPresent
// returns false once presents have been seen not to wait (the caller then turns vsync off and
// the pacer waits from then on).
void BeforePresent();
bool AfterPresent();

// A display write that changed nothing waits until SkipWake, just before the next refresh, and
// then calls Skipped (also when it came too late to wait). A wait cut short by a key press
// calls nothing: the refresh is still to come.
Clock::time_point SkipWake();
void Skipped();

}  // namespace platform::sdl::pacer
