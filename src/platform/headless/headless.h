// The headless backend: virtual time, keys and joystick from a script, the display kept in
// memory and written out as PNG on request. Nothing waits for real time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/script.h"

namespace platform::headless {

struct Options {
    Script script;
    bool scripted = false;  // without a script, a wait for a key that never comes ends the run
    std::string shotAtEnd;  // a shot of the display written when the program ends, if named
};

void Install(Options options);

// Runs the script lines due at the virtual clock's present value (the start of a run).
void Start();

uint32_t VirtualClock();
void AdvanceClock(uint32_t hundredths);

}  // namespace platform::headless
