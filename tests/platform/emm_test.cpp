/*
 * Tests the emulated expanded memory manager. Pages are allocated under a handle, mapped four at a
 * time into the page frame and written through Frame(), while PageContents shows a logical page
 * directly. The tests also check status codes, a fault injected through MachineFaults and the
 * driver name. Each test runs on a machine reset by MachineTest.
 */
#include "platform/emm.h"

#include <cstring>

#include "machine_fixture.h"

namespace {

using namespace platform;
using EmmTest = MachineTest;

TEST_F(EmmTest, AWindowOfFourPagesShowsWhatWasWrittenThroughIt) {
    uint16_t handle = 0;
    ASSERT_EQ(emm::AllocatePages(64, handle), emm::Ok);
    for (uint8_t p = 0; p < 4; ++p) {
        ASSERT_EQ(emm::MapPage(p, static_cast<uint16_t>(8 + p), handle), emm::Ok);
    }
    // 64000 bytes run through all four mapped windows, so the last byte lands in physical page 3,
    // which holds logical page 11.
    std::memset(emm::Frame(), 0xAB, 64000);
    for (uint8_t p = 0; p < 4; ++p) {
        ASSERT_EQ(emm::MapPage(p, static_cast<uint16_t>(60 + p), handle), emm::Ok);
    }
    // Pages 60 to 63 were never written and read as zeros. This shows the bytes went into logical
    // pages 8 to 11, not into the frame itself.
    EXPECT_EQ(emm::Frame()[0], 0);
    EXPECT_EQ(emm::PageContents(handle, 8)[0], 0xAB);
    // Frame byte 63999 lies in the fourth window, at offset 63999 - 3 * PageBytes of logical page
    // 11.
    EXPECT_EQ(emm::PageContents(handle, 11)[63999 - 3 * emm::PageBytes], 0xAB);
    for (uint8_t p = 0; p < 4; ++p) {
        ASSERT_EQ(emm::MapPage(p, static_cast<uint16_t>(8 + p), handle), emm::Ok);
    }
    EXPECT_EQ(emm::Frame()[12345], 0xAB);
}

TEST_F(EmmTest, StatusCodesOfTheManager) {
    uint16_t handle = 0;
    uint16_t segment = 0;
    EXPECT_EQ(emm::AllocatePages(0, handle), emm::ZeroPages);
    EXPECT_EQ(emm::AllocatePages(emm::TotalPages + 1, handle), emm::NotEnoughPagesTotal);
    ASSERT_EQ(emm::AllocatePages(64, handle), emm::Ok);
    EXPECT_EQ(emm::AllocatePages(emm::TotalPages, handle), emm::NotEnoughPagesFree);
    // The 64 pages allocated are logical pages 0 to 63, and the frame has physical pages 0 to 3.
    EXPECT_EQ(emm::MapPage(0, 64, handle), emm::LogicalPageOutOfRange);
    EXPECT_EQ(emm::MapPage(4, 0, handle), emm::PhysicalPageOutOfRange);
    EXPECT_EQ(emm::MapPage(0, 0, static_cast<uint16_t>(handle + 1)), emm::InvalidHandle);
    EXPECT_EQ(emm::GetPageFrame(segment), emm::Ok);
    EXPECT_EQ(segment, emm::FrameSegment);
    EXPECT_EQ(emm::DeallocatePages(handle), emm::Ok);
    EXPECT_EQ(emm::DeallocatePages(handle), emm::InvalidHandle);
    EXPECT_EQ(emm::OpenHandles(), 0);
}

TEST_F(EmmTest, AnInjectedFaultFailsTheChosenCallOnly) {
    // The allocation does not count towards the fault's call number, so only the third MapPage
    // returns status 0x80 and the fourth succeeds again.
    MachineFaults().emsFailFunction = 0x44;
    MachineFaults().emsFailStatus = 0x80;
    MachineFaults().emsFailOnCall = 3;
    uint16_t handle = 0;
    ASSERT_EQ(emm::AllocatePages(64, handle), emm::Ok);
    EXPECT_EQ(emm::MapPage(0, 8, handle), emm::Ok);
    EXPECT_EQ(emm::MapPage(1, 9, handle), emm::Ok);
    EXPECT_EQ(emm::MapPage(2, 10, handle), 0x80);
    EXPECT_EQ(emm::MapPage(3, 11, handle), emm::Ok);
}

TEST_F(EmmTest, TheDriverNameIsReadFromTheInterruptVectorSegment) {
    auto name = emm::DriverName();
    EXPECT_EQ(std::string(name.begin(), name.end()), "EMMXXXX0");
    // With no device name at the vector's segment, DriverName gives eight zero bytes.
    MachineFaults().emsDeviceName.clear();
    name = emm::DriverName();
    EXPECT_EQ(std::string(name.begin(), name.end()), std::string(8, '\0'));
}

}  // namespace
