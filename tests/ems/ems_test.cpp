/*
 * Checks the EMS layer against the simulated machine: detection by the device name, taking 64
 * pages of 16K, mapping four-page windows into the frame, releasing the handle, how the wrappers
 * keep the manager's status, and how a failing call ends the program with exit code 5. CleanEms
 * prepares the machine and then clears the EMS state, so each test starts with no handle. Faults
 * come from MachineFaults: the device name, the function to fail, the status it returns and, where
 * set, which call of that function fails. Each death test points stdout at stderr with dup2 so
 * EXPECT_EXIT matches the console's output.
 */
#include "ems/ems.h"

#include <unistd.h>

#include <cstdio>

#include "machine_fixture.h"
#include "platform/console.h"
#include "platform/emm.h"

namespace {

using EmsDeathTest = MachineTest;

class CleanEms : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // The reset comes after the machine's setup, so no handle or status from an earlier test
        // remains.
        ems::ResetEms();
    }
};

TEST_F(CleanEms, OnlyTheExactEightByteSignatureCountsAsAManager) {
    struct Case {
        std::string device;
        bool present;
    };
    // Only the exact, case-sensitive name counts: a lower-case copy, a changed middle or last
    // letter, a seven-letter prefix and the empty name all read as no manager.
    const Case cases[] = {
        {"EMMXXXX0", true},  {"emmxxxx0", false}, {"EMMXXXX1", false},
        {"EMMQXMS0", false}, {"EMMXXXX", false},  {"", false},
    };
    for (const Case& c : cases) {
        platform::MachineFaults().emsDeviceName = c.device;
        EXPECT_EQ(ems::Present(), c.present) << c.device;
    }
}

TEST_F(CleanEms, AllocationTakesSixtyFourPagesAndSaysSo) {
    ems::Allocate();
    // 1024K is 64 pages of 16K each; the message takes console row 1.
    EXPECT_EQ(platform::console::RowText(1), "EMS STATUS: Allocated 1024K EMS");
    EXPECT_EQ(ems::Ems().frameSegment, platform::emm::FrameSegment);
    EXPECT_EQ(ems::Frame(), platform::emm::Frame());
    EXPECT_EQ(platform::emm::OpenHandles(), 1);
    // Page 63 exists and page 64 does not, so the handle holds exactly the logical pages 0 to 63.
    EXPECT_NE(platform::emm::PageContents(ems::Ems().handle, 63), nullptr);
    EXPECT_EQ(platform::emm::PageContents(ems::Ems().handle, 64), nullptr);
}

TEST_F(CleanEms, AWindowFromPageSixtyShowsPagesSixtyToSixtyThreeInOrder) {
    ems::Allocate();
    ems::MapWindow(60);
    for (int k = 0; k < 4; ++k) {
        // Each physical page is 0x4000 bytes, so k * 0x4000 is the first byte of physical page k,
        // which here shows logical page 60 + k.
        ems::Frame()[k * 0x4000] = static_cast<uint8_t>(60 + k);
    }
    // Mapping a different window first shows the bytes were kept in logical pages 60 to 63 and not
    // only in the frame.
    ems::MapWindow(8);
    for (uint16_t k = 0; k < 4; ++k) {
        EXPECT_EQ(platform::emm::PageContents(ems::Ems().handle, static_cast<uint16_t>(60 + k))[0],
                  60 + k);
    }
    EXPECT_EQ(ems::Ems().status, 0);
}

TEST_F(CleanEms, ReleaseFreesTheHandleAndSaysSo) {
    ems::Allocate();
    ems::Release();
    // Row 2, because the allocation message already holds row 1.
    EXPECT_EQ(platform::console::RowText(2), "EMS STATUS: EMS released");
    EXPECT_EQ(platform::emm::OpenHandles(), 0);
}

// The query and the allocation keep the status only when they fail; mapping and deallocation
// keep it on every call.
TEST_F(CleanEms, TheWrappersKeepTheStatusAsTheManagerGaveIt) {
    // A request for zero pages fails with status 0x89.
    EXPECT_EQ(ems::AllocatePages(0), ems::CallFailed);
    EXPECT_EQ(ems::Ems().status, 0x89);
    // The query succeeds and leaves the earlier failure's status in place; so does the successful
    // allocation below.
    EXPECT_EQ(ems::GetPageFrame(), platform::emm::FrameSegment);
    EXPECT_EQ(ems::Ems().status, 0x89);
    const uint16_t handle = ems::AllocatePages(4);
    EXPECT_NE(handle, ems::CallFailed);
    EXPECT_EQ(ems::Ems().status, 0x89);
    // Logical page 4 is past pages 0 to 3 of this four-page handle, giving 0x8A; the successful
    // mapping that follows sets the status back to 0.
    EXPECT_FALSE(ems::MapPage(0, 4, handle));
    EXPECT_EQ(ems::Ems().status, 0x8A);
    EXPECT_TRUE(ems::MapPage(0, 3, handle));
    EXPECT_EQ(ems::Ems().status, 0);
    EXPECT_TRUE(ems::DeallocatePages(handle));
    // A second release of the same handle fails with 0x83.
    EXPECT_FALSE(ems::DeallocatePages(handle));
    EXPECT_EQ(ems::Ems().status, 0x83);
}

TEST_F(EmsDeathTest, WithoutAManagerTheProgramEnds) {
    // Differs from the signature only in the case of one letter, so no manager is found and
    // Allocate ends the program before taking memory.
    platform::MachineFaults().emsDeviceName = "EMMXXXx0";
    EXPECT_EXIT(
        {
            dup2(2, 1);
            ems::Allocate();
        },
        ::testing::ExitedWithCode(5),
        "^EMS ERROR: This program requires EMS\n\nProgram terminated\n$");
}

TEST_F(EmsDeathTest, EveryManagerStatusHasItsMessage) {
    struct Case {
        uint8_t status;
        const char* message;
    };
    // 0x87 and 0x88 share a message, and 0x82, 0x8F and the statuses outside 0x80 to 0x8E all read
    // as an unidentified error.
    const Case cases[] = {
        {0x80, "EMM driver error"},
        {0x81, "EMS hardware error"},
        {0x82, "Unidentified error"},
        {0x83, "Invalid EMM handle"},
        {0x84, "Invalid EMS function"},
        {0x85, "No more free EMS handles"},
        {0x86, "Save/Restore mapping error"},
        {0x87, "Out of EMS memory"},
        {0x88, "Out of EMS memory"},
        {0x89, "Cannot allocate zero pages"},
        {0x8A, "Invalid logical page handle"},
        {0x8B, "Invalid physical page number"},
        {0x8C, "Mapping memory range full"},
        {0x8D, "Repeated map save"},
        {0x8E, "Map restored before save"},
        {0x8F, "Unidentified error"},
        {0x01, "Unidentified error"},
        {0xFF, "Unidentified error"},
    };
    for (const Case& c : cases) {
        // Failing function 0x43 makes Allocate itself end the program with the message for the
        // injected status.
        platform::MachineFaults().emsFailFunction = 0x43;
        platform::MachineFaults().emsFailStatus = c.status;
        EXPECT_EXIT(
            {
                dup2(2, 1);
                ems::Allocate();
            },
            ::testing::ExitedWithCode(5),
            std::string("^EMS ERROR: ") + c.message + "\n\nProgram terminated\n$")
            << int{c.status};
    }
}

// Each manager call of the game ends the program when it fails, after what it has done so far.
TEST_F(EmsDeathTest, AFailingCallOfEachStepEndsTheProgram) {
    struct Case {
        uint8_t function;
        uint8_t status;
        const char* output;
    };
    // Function 0x43 fails before the status line is written; 0x41, 0x44 and 0x45 fail after the
    // allocation message, so each later step is shown to end the program too. The patterns are
    // anchored only at the start.
    const Case cases[] = {
        {0x43, 0x87, "^EMS ERROR: Out of EMS memory\n"},
        {0x41, 0x84, "^EMS STATUS: Allocated 1024K EMS\nEMS ERROR: Invalid EMS function\n"},
        {0x44, 0x80, "^EMS STATUS: Allocated 1024K EMS\nEMS ERROR: EMM driver error\n"},
        {0x45, 0x83, "^EMS STATUS: Allocated 1024K EMS\nEMS ERROR: Invalid EMM handle\n"},
    };
    for (const Case& c : cases) {
        platform::MachineFaults().emsFailFunction = c.function;
        platform::MachineFaults().emsFailStatus = c.status;
        EXPECT_EXIT(
            {
                dup2(2, 1);
                ems::Allocate();
                ems::MapWindow(8);
                ems::Release();
            },
            ::testing::ExitedWithCode(5), c.output)
            << int{c.function};
    }
}

TEST_F(EmsDeathTest, AWindowBeyondTheSixtyFourPagesIsRefused) {
    // A window from page 61 needs pages 61 to 64; page 64 is outside the 64 pages, so the fourth
    // mapping fails with 0x8A.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            ems::Allocate();
            ems::MapWindow(61);
        },
        ::testing::ExitedWithCode(5), "EMS ERROR: Invalid logical page handle\n");
}

// At the end of the program, what the four physical pages of the frame show.
void ReportFrame(int) {
    // Reads the first byte of each physical page; installed as BeforeExit, its line comes after
    // the termination message.
    std::printf("frame %d %d %d %d\n", ems::Frame()[0], ems::Frame()[0x4000], ems::Frame()[0x8000],
                ems::Frame()[0xC000]);
}

TEST_F(EmsDeathTest, AFailureOnTheThirdPageLeavesTheFirstTwoRemapped) {
    EXPECT_EXIT(
        {
            dup2(2, 1);
            platform::Backend backend = platform::CurrentBackend();
            backend.BeforeExit = ReportFrame;
            platform::InstallBackend(backend);
            ems::Allocate();
            for (int first : {12, 8}) {
                // After both windows the frame shows 8, 9, 10, 11, while logical pages 12 to 15
                // still hold 12 to 15.
                ems::MapWindow(static_cast<uint16_t>(first));
                for (int k = 0; k < 4; ++k) {
                    ems::Frame()[k * 0x4000] = static_cast<uint8_t>(first + k);
                }
            }
            platform::MachineFaults().emsFailFunction = 0x44;
            platform::MachineFaults().emsFailStatus = 0x8B;
            platform::MachineFaults().emsFailOnCall = platform::emm::CallCount(0x44) + 3;
            ems::MapWindow(12);
        },
        ::testing::ExitedWithCode(5),
        "EMS ERROR: Invalid physical page number\n\nProgram terminated\nframe 12 13 10 11\n$");
}

}  // namespace
