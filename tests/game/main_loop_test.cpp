/*
 * Checks ShutDown in three cases. It ends with code 0 on the farewell line whether or not start-up
 * ran. Once ems::Allocate has run, it releases expanded memory before the farewell. It returns at
 * once when MainLoop().ShuttingDown is already set.
 */
#include "game/main_loop.h"

#include <unistd.h>

#include "ems/ems.h"
#include "game/reset.h"
#include "machine_fixture.h"

namespace {

using ShutDownDeathTest = MachineTest;

// A window closed during start-up asks for the shut-down before anything was acquired.
TEST_F(ShutDownDeathTest, BeforeStartUpItReleasesNothingAndEndsOnTheFarewell) {
    EXPECT_EXIT(
        {
            dup2(2, 1);
            game::ResetGame();
            game::ShutDown();
        },
        ::testing::ExitedWithCode(0), "Thank you for playing Rombix 3!");
}

TEST_F(ShutDownDeathTest, AfterStartUpItReleasesTheExpandedMemoryFirst) {
    EXPECT_EXIT(
        {
            dup2(2, 1);
            game::ResetGame();
            ems::Allocate();
            game::ShutDown();
        },
        ::testing::ExitedWithCode(0), "EMS STATUS: EMS released\n(.|\n)*Thank you for playing");
}

TEST(ShutDown, ACallWhileItIsUnderWayReturnsAtOnce) {
    game::ResetMainLoop();
    game::MainLoop().ShuttingDown = true;
    game::ShutDown();
    // Clears the flag again so that later tests do not find a shut-down under way.
    game::ResetMainLoop();
}

}  // namespace
