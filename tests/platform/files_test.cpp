#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

using namespace platform::files;

// A file too large for a 32-bit size is refused, not measured modulo 4 GiB: a level file
// rewritten at that size would lose everything past it.
TEST(Files, SizesBeyond32BitsAreAReadFault) {
    TempDir dir;
    struct Case {
        uintmax_t bytes;
        int result;
    };
    const Case cases[] = {
        {0, Ok}, {4294967295u, Ok}, {4294967296u, ReadFault}, {4294967296u + 2779, ReadFault}};
    for (const Case& c : cases) {
        std::string path = dir.Write("big", "");
        std::filesystem::resize_file(path, c.bytes);  // sparse: no disk space taken
        File* file = nullptr;
        ASSERT_EQ(Open(path, Access::Read, file), Ok);
        uint32_t size = 0;
        EXPECT_EQ(Size(file, size), c.result) << c.bytes;
        if (c.result == Ok) {
            EXPECT_EQ(size, c.bytes);
        }
        Close(file);
    }
}

TEST(Files, CloseAllClosesWhatARunLeftOpen) {
    TempDir dir;
    std::string path = dir.Write("a", "x");
    int before = OpenCount();
    File* first = nullptr;
    File* second = nullptr;
    ASSERT_EQ(Open(path, Access::Read, first), Ok);
    ASSERT_EQ(Open(path, Access::ReadWrite, second), Ok);
    EXPECT_EQ(OpenCount(), before + 2);
    Close(first);
    EXPECT_EQ(OpenCount(), before + 1);
    CloseAll();
    EXPECT_EQ(OpenCount(), 0);
}

}  // namespace
