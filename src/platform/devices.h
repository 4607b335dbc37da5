// Inside the machine: the power-on reset of each device. Not for game code.
#pragma once

namespace platform::detail {

void ResetKeyboard();
void ResetVga();
void ResetEmm();
void ResetConsole();
void ResetReplay();

}  // namespace platform::detail
