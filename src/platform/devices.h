// Inside the machine: the power-on reset of each device. Not for game code.
#pragma once

namespace platform::detail {

void ResetKeyboard();
void ResetVga();
void ResetEmm();
void ResetConsole();
void ResetReplay();

// The leave handler; the exit (code 0) when there is none.
void RunLeaveHandler();

}  // namespace platform::detail
