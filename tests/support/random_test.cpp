/*
 * Tests the seeded generator: ResetRandom restarts the same sequence, Random(n) returns values
 * below n spread evenly, and each draw writes a trace line.
 */
#include "support/random.h"

#include <string>

#include "machine_fixture.h"

namespace {

using RandomTest = MachineTest;

TEST_F(RandomTest, TheSameSequenceOnEveryStartWithEveryValueInRange) {
    support::ResetRandom();
    std::vector<uint16_t> first;
    int seen[7] = {};
    for (int i = 0; i < 700; ++i) {
        uint16_t v = support::Random(7);
        ASSERT_LT(v, 7);
        ++seen[v];
        first.push_back(v);
    }
    for (int count : seen) {
        EXPECT_GT(count, 60);  // uniform: about 100 each
        EXPECT_LT(count, 140);
    }
    support::ResetRandom();
    for (uint16_t expected : first) {
        EXPECT_EQ(support::Random(7), expected);
    }
}

TEST_F(RandomTest, EveryDrawIsTraced) {
    std::string trace;
    platform::trace::CaptureToString(&trace);
    support::ResetRandom();
    uint16_t a = support::Random(6);
    uint16_t b = support::Random(7);
    // Each draw traces as rand, the limit and the value, one line per draw.
    EXPECT_EQ(trace, "rand 6 " + std::to_string(a) + "\nrand 7 " + std::to_string(b) + "\n");
    // Capture is switched off so later output does not go into this local string.
    platform::trace::CaptureToString(nullptr);
}

}  // namespace
