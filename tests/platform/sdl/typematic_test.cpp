#include "platform/sdl/typematic.h"

#include <vector>

#include "machine_fixture.h"
#include "platform/keyboard.h"

namespace {

using namespace platform;
namespace typematic = platform::sdl::typematic;

class TypematicTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        typematic::Reset();
    }
    // The keys in the buffer, emptied.
    static int Taken() {
        int count = keyboard::WaitingCount();
        keyboard::Flush();
        return count;
    }
};

struct HoldCase {
    const char* name;
    uint8_t rate;
    uint8_t delay;
    std::vector<uint64_t> looks;  // milliseconds after the key went down
    std::vector<int> repeats;     // keys in the buffer at each look (taken away each time)
};

class HoldTest : public TypematicTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, AHeldKeyRepeatsAfterTheDelayAtTheRate) {
    const HoldCase& c = GetParam();
    keyboard::SetTypematic(c.rate, c.delay);
    typematic::KeyDown(7, 1000);
    typematic::SetValue(0, 77);
    for (size_t i = 0; i < c.looks.size(); ++i) {
        typematic::PressDue(1000 + c.looks[i]);
        EXPECT_EQ(Taken(), c.repeats[i]) << c.name << " at " << c.looks[i] << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, HoldTest,
    ::testing::Values(
        // The game's setting: 30 a second (33 ms) after 250 ms.
        HoldCase{"fastest", 0, 0, {249, 250, 282, 283, 316, 600}, {0, 1, 0, 1, 1, 8}},
        // The power-on setting: 10 a second after 500 ms.
        HoldCase{"default", 12, 1, {499, 500, 599, 600}, {0, 1, 0, 1}},
        // The slowest: 2 a second after a second.
        HoldCase{"slowest", 31, 3, {999, 1000, 1499, 1500}, {0, 1, 0, 1}},
        // A long stall gives no more repeats than the buffer holds, and the rhythm goes on
        // from there.
        HoldCase{"stall", 0, 0, {10000, 10032, 10033}, {15, 0, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TypematicTest, ReleasingTheHeldKeyStopsTheRepeatAndOtherKeysDoNot) {
    keyboard::SetTypematic(0, 0);
    typematic::KeyDown(7, 0);
    typematic::SetValue('a', 0);
    typematic::KeyUp(8);
    typematic::PressDue(250);
    EXPECT_EQ(Taken(), 1);
    typematic::KeyUp(7);
    typematic::PressDue(1000);
    EXPECT_EQ(Taken(), 0);
    EXPECT_EQ(typematic::NextDue(), typematic::Never);
}

TEST_F(TypematicTest, OnlyTheLastKeyPressedRepeatsAndItsDelayStartsAgain) {
    keyboard::SetTypematic(0, 0);
    typematic::KeyDown(7, 0);
    typematic::SetValue('a', 0);
    typematic::KeyDown(8, 200);
    typematic::SetValue('b', 0);
    typematic::PressDue(449);
    EXPECT_EQ(Taken(), 0);
    typematic::PressDue(450);
    EXPECT_EQ(keyboard::ReadKey(), 'b');
    typematic::KeyUp(7);  // the first key let go: the second still repeats
    typematic::PressDue(483);
    EXPECT_EQ(Taken(), 1);
}

TEST_F(TypematicTest, AKeyRepeatsOnlyOnceItsValueIsKnown) {
    keyboard::SetTypematic(0, 0);
    typematic::KeyDown(7, 0);
    typematic::PressDue(1000);
    EXPECT_EQ(Taken(), 0);
    EXPECT_EQ(typematic::NextDue(), typematic::Never);
    typematic::SetValue('x', 0);
    typematic::PressDue(1000);
    EXPECT_EQ(keyboard::ReadKey(), 'x');
}

TEST_F(TypematicTest, ANewRateTakesEffectFromTheNextRepeat) {
    keyboard::SetTypematic(31, 0);  // 500 ms apart
    typematic::KeyDown(7, 0);
    typematic::SetValue('a', 0);
    typematic::PressDue(250);
    EXPECT_EQ(Taken(), 1);
    keyboard::SetTypematic(0, 0);
    typematic::PressDue(749);
    EXPECT_EQ(Taken(), 0);
    typematic::PressDue(750);  // the repeat due under the old rate, then 33 ms apart
    typematic::PressDue(783);
    EXPECT_EQ(Taken(), 2);
}

}  // namespace
