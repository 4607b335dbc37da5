/*
 * Death tests for the runtime error exit. RunTimeError prints the words Runtime error, the number
 * and its meaning, then exits with that number; an allocation that cannot be met exits with 203.
 */
#include "support/runtime.h"

#include <unistd.h>

#include "machine_fixture.h"

namespace {

using RunTimeDeathTest = MachineTest;

TEST_F(RunTimeDeathTest, StopsWithTheErrorNumberAndItsMeaning) {
    struct Case {
        int code;
        const char* line;
    };
    const Case cases[] = {
        {100, "^Runtime error 100: Disk read error\n$"},
        {101, "^Runtime error 101: Disk write error\n$"},
        {203, "^Runtime error 203: Heap overflow error\n$"},
        {2, "^Runtime error 2: File not found\n$"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                dup2(2, 1);
                support::RunTimeError(c.code);
            },
            ::testing::ExitedWithCode(c.code), c.line);
    }
}

TEST_F(RunTimeDeathTest, AHeapRequestThatCannotBeMetIsAHeapOverflow) {
    // A request of SIZE_MAX / 2 bytes cannot be met, so AllocateBlock must end with a heap
    // overflow.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            support::AllocateBlock(SIZE_MAX / 2);
        },
        ::testing::ExitedWithCode(203), "Heap overflow");
}

}  // namespace
