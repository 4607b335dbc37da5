#include "platform/sdl/pause_clock.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sdl;

// Pauses from one desktop time to another, then a reading later on.
struct PauseCase {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> pauses;  // stopped at, started at
    uint32_t readAt;
    uint32_t expected;
};

TEST(PauseClock, TheTimeOfDayLeavesOutEveryPause) {
    constexpr uint32_t Noon = 12 * 3600 * 1000;
    const PauseCase cases[] = {
        {"never paused", {}, Noon, Noon},
        {"three seconds", {{Noon, Noon + 3000}}, Noon + 3500, Noon + 500},
        {"at once after", {{Noon, Noon + 3000}}, Noon + 3000, Noon},
        {"two pauses", {{Noon, Noon + 1000}, {Noon + 2000, Noon + 7000}}, Noon + 8000, Noon + 2000},
        {"over midnight", {{DayMillis - 1000, 2000}}, 2500, DayMillis - 500},
        {"reads back over midnight", {{1000, 4000}}, 2000, DayMillis - 1000},
    };
    for (const PauseCase& c : cases) {
        PauseClock clock;
        for (const auto& [stop, start] : c.pauses) {
            StopPauseClock(clock, stop);
            StartPauseClock(clock, start);
        }
        EXPECT_EQ(ReadPauseClock(clock, c.readAt), c.expected) << c.name;
    }
}

TEST(PauseClock, WhileStoppedItStandsAndThenGoesOnFromThere) {
    PauseClock clock;
    StopPauseClock(clock, 5000);
    EXPECT_EQ(ReadPauseClock(clock, 5000), 5000u);
    EXPECT_EQ(ReadPauseClock(clock, 9000), 5000u);
    StopPauseClock(clock, 9000);  // a second cause of pausing does not move the stop
    StartPauseClock(clock, 10000);
    EXPECT_EQ(ReadPauseClock(clock, 10000), 5000u);  // no jump
    EXPECT_EQ(ReadPauseClock(clock, 10010), 5010u);
    StartPauseClock(clock, 12000);  // not stopped: nothing changes
    EXPECT_EQ(ReadPauseClock(clock, 12000), 7000u);
}

TEST(PauseClock, ButtonsThatEndedAPauseCountOnlyOnceLetGo) {
    constexpr uint8_t NonePressed = 0xF0;
    constexpr uint8_t Button1 = 0xE0;  // bit 4 reads 0 while pressed
    constexpr uint8_t Buttons1And2 = 0xC0;
    uint8_t held = PressedSwitches(Button1);
    EXPECT_EQ(held, 0x10);
    EXPECT_EQ(MaskHeldSwitches(held, Button1), NonePressed);
    EXPECT_EQ(MaskHeldSwitches(held, Buttons1And2), 0xD0);  // button 2 is new: it counts
    EXPECT_EQ(MaskHeldSwitches(held, NonePressed), NonePressed);
    EXPECT_EQ(MaskHeldSwitches(held, Button1), Button1);  // pressed again after letting go
}

}  // namespace
