// Decimal text of numbers, and in-place 16-bit addition.
#pragma once

#include <cstdint>

#include "support/text.h"

namespace support {

Text IntToText(int32_t value);

// Adds the step with 16-bit wrap-around.
void AddTo(int16_t& variable, int16_t step);
void AddTo(uint16_t& variable, int16_t step);

}  // namespace support
