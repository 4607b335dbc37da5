// The program's one random generator: a fixed seed, never reseeded, so every run draws the
// same sequence. Every draw is written to the trace as "rand N V".
#pragma once

#include <cstdint>

namespace support {

// A value drawn uniformly from 0 to n - 1 (n at least 1).
uint16_t Random(uint16_t n);

// Back to the fixed seed: the state of program start.
void ResetRandom();

// The generator's state: the same after the same draws.
uint32_t GeneratorState();

}  // namespace support
