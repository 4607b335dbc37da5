/*
 * Tests screen::InitDisplay and the palette setters against the emulated VGA of MachineTest.
 * InitDisplay must show a status line, switch to mode 0x13 with display memory cleared, and exit
 * with code 5 when there is no VGA. Palette writes must touch only their own DAC bytes.
 */
#include "screen/display.h"

#include <unistd.h>

#include <array>

#include "machine_fixture.h"
#include "platform/console.h"
#include "platform/vga.h"

namespace {

using DisplayTest = MachineTest;
using DisplayDeathTest = MachineTest;

TEST_F(DisplayTest, InitDisplaySaysSoAndSwitchesToTheClearedGraphicsMode) {
    platform::vga::DisplayMemory()[12345] = 9;
    screen::InitDisplay();
    EXPECT_EQ(platform::console::RowText(1), "DISPLAY STATUS: Changing to MCGA display mode");
    EXPECT_EQ(platform::vga::CurrentMode(), 0x13);
    EXPECT_EQ(platform::vga::DisplayMemory()[12345], 0);
}

TEST_F(DisplayDeathTest, ADisplayOlderThanVgaEndsTheProgram) {
    platform::MachineFaults().noVga = true;
    // Inside the child, dup2(2, 1) sends standard output to standard error, where EXPECT_EXIT
    // matches the message.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            screen::InitDisplay();
        },
        ::testing::ExitedWithCode(5),
        "^DISPLAY ERROR: This program requires VGA\n\nProgram terminated\n$");
}

TEST_F(DisplayTest, PaletteWritesReachOnlyTheirEntries) {
    std::array<uint8_t, screen::PaletteBytes> full{};
    for (size_t i = 0; i < full.size(); ++i) {
        full[i] = static_cast<uint8_t>(i % 64);
    }
    // DAC byte i becomes i % 64, so dac[767] is 63.
    screen::SetFullPalette(full.data());
    const uint8_t* dac = platform::vga::Dac();
    EXPECT_EQ(dac[767], 767 % 64);

    const uint8_t block[6] = {1, 2, 3, 4, 5, 6};
    // Each entry takes three DAC bytes, so entries 10 and 11 are bytes 30 to 35.
    screen::SetPaletteBlock(block, 10, 2);
    EXPECT_EQ(dac[30], 1);
    EXPECT_EQ(dac[35], 6);
    EXPECT_EQ(dac[36], 36);  // entry 12 kept
    EXPECT_EQ(dac[29], 29);  // entry 9 kept

    screen::SetPaletteEntry(1, 0, 0, 0);
    screen::SetPaletteEntry(2, 12, 17, 12);
    // Entries 1 and 2 take the new values, while entry 0 and entry 3 keep i % 64, which here is i.
    const uint8_t expected[12] = {0, 1, 2, 0, 0, 0, 12, 17, 12, 9, 10, 11};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(dac[i], expected[i]) << i;
    }
}

}  // namespace
