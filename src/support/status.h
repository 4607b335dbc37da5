// The two one-line reports of every device and file module: a status line during start-up and
// shut-down, and the error line that ends the program.
#pragma once

#include "support/text.h"

namespace support {

constexpr int FatalExitCode = 5;
constexpr uint32_t StatusPauseMillis = 500;

[[noreturn]] void FatalError(std::string_view source, std::string_view message);
void ShowStatus(std::string_view source, std::string_view message);
Text UpperCaseText(std::string_view text);

}  // namespace support
