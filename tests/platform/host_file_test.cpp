#include "platform/host_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

// A folder given as a recording (or a script) is a file that cannot be read: a stream reading
// one once threw and ended the program with an abort.
TEST(HostFile, WholeFilesAreReadOrRefused) {
    TempDir dir;
    struct Case {
        std::string path;
        bool read;
        size_t size;
    };
    const Case cases[] = {
        {dir.Write("a", std::string(70000, 'x')), true, 70000},
        {dir.Write("empty", ""), true, 0},
        {dir / "missing", false, 0},
        {dir.path(), false, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(platform::ReadWholeFile(c.path, bytes), c.read) << c.path;
        if (c.read) {
            EXPECT_EQ(bytes.size(), c.size) << c.path;
        }
    }
}

// A limit holds a file to its size, a block at a time or not, and an endless one stops there.
TEST(HostFile, AFileLargerThanTheLimitIsNotRead) {
    TempDir dir;
    struct Case {
        std::string path;
        size_t limit;
        platform::ReadResult result;
    };
    using platform::ReadResult;
    const Case cases[] = {
        {dir.Write("a", std::string(70000, 'x')), 70000, ReadResult::Read},
        {dir / "a", 69999, ReadResult::TooLarge},
        {dir / "a", 65536, ReadResult::TooLarge},
        {dir.Write("empty", ""), 0, ReadResult::Read},
        {"/dev/zero", 100000, ReadResult::TooLarge},
        {dir / "missing", 10, ReadResult::CannotRead},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(platform::ReadFileUpTo(c.path, c.limit, bytes), c.result)
            << c.path << " " << c.limit;
        EXPECT_EQ(bytes.size(), c.result == ReadResult::Read ? c.limit : 0) << c.path;
    }
}

}  // namespace
