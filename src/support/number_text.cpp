#include "support/number_text.h"

namespace support {

Text IntToText(int32_t value) {
    // The magnitude in 64 bits, so that the most negative value has one too.
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    Text digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    return value < 0 ? "-" + digits : digits;
}

void AddTo(int16_t& variable, int16_t step) {
    variable = static_cast<int16_t>(static_cast<uint16_t>(variable) + static_cast<uint16_t>(step));
}

void AddTo(uint16_t& variable, int16_t step) {
    variable = static_cast<uint16_t>(variable + static_cast<uint16_t>(step));
}

}  // namespace support
