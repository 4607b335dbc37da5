#include "support/random.h"

#include <string>

#include "platform/trace.h"

namespace support {
namespace {

constexpr uint32_t Seed = 0x2545F491u;

struct RandomState {
    uint32_t state = Seed;
};

RandomState generator;

// xorshift32: a full period over the non-zero 32-bit values.
uint32_t NextValue() {
    uint32_t x = generator.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    generator.state = x;
    return x;
}

}  // namespace

uint16_t Random(uint16_t n) {
    uint16_t value = 0;
    if (n > 1) {
        // Rejection keeps the draw uniform for every n.
        uint32_t limit = UINT32_MAX - UINT32_MAX % n;
        uint32_t x = 0;
        do {
            x = NextValue();
        } while (x >= limit);
        value = static_cast<uint16_t>(x % n);
    }
    if (platform::trace::Enabled()) {
        platform::trace::Line("rand " + std::to_string(n) + " " + std::to_string(value));
    }
    return value;
}

void ResetRandom() { generator = RandomState{}; }

uint32_t GeneratorState() { return generator.state; }

}  // namespace support
