/*
 * Tests the status and text helpers. FatalError prints the category in capitals with its error
 * line and exits with 5, ShowStatus writes one console line and waits on the virtual clock,
 * UpperCaseText changes only ASCII letters, and Concat caps its result at 255 characters.
 */
#include "support/status.h"

#include <unistd.h>

#include "machine_fixture.h"
#include "platform/console.h"
#include "platform/vga.h"

namespace {

using StatusTest = MachineTest;
using StatusDeathTest = MachineTest;

// Mode 0x13 is set first to check that the message still comes out as plain text lines while a
// graphics mode is active.
TEST_F(StatusDeathTest, FatalErrorWritesTheErrorLineOnATextScreenAndExitsWithFive) {
    // stdout is sent to stderr, where the death test reads it.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            platform::vga::SetMode(0x13);
            support::FatalError("font", "x");
        },
        ::testing::ExitedWithCode(5), "^FONT ERROR: x\n\nProgram terminated\n$");
}

TEST_F(StatusTest, ShowStatusWritesOneLineAndPausesHalfASecond) {
    platform::vga::SetMode(0x13);
    uint32_t before = platform::headless::VirtualClock();
    support::ShowStatus("ems", "Allocated 1024K EMS");
    EXPECT_EQ(platform::console::RowText(1), "EMS STATUS: Allocated 1024K EMS");
    // The pause advances the virtual clock by exactly 50, and the mode is left as it was.
    EXPECT_EQ(platform::headless::VirtualClock() - before, 50u);
    EXPECT_EQ(platform::vga::CurrentMode(), 0x13);
}

TEST(UpperCaseText, ChangesOnlyTheLettersAToZ) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"font", "FONT"},       {"Gfx", "GFX"},         {"", ""},
        {"a-z 09!", "A-Z 09!"}, {"caf\x82", "CAF\x82"},  // an accented letter of code page 437
                                                         // stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(support::UpperCaseText(c.in), c.out) << c.in;
    }
}

TEST(Concat, CutsAt255Characters) {
    std::string long_part(200, 'a');
    // Two 200-character parts make 400, which is cut to 255.
    EXPECT_EQ(support::Concat({long_part, long_part}).size(), 255u);
    EXPECT_EQ(support::Concat({"ab", "cd"}), "abcd");
}

}  // namespace
