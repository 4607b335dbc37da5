#include "platform/output_guard.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::output_guard::Guarded;
using platform::output_guard::Overwritten;

// A game directory whose level file is found in any letter case, and a script found by its
// exact name; outputs named every way that reaches them, or does not.
TEST(OutputGuard, FindsTheFileAnOutputWouldDestroy) {
    TempDir dir;
    std::string level = dir.Write("ROMBIX3.DAT", "levels");
    std::string script = dir.Write("s.txt", "end\n");
    dir.Write("other/rombix3.DAT", "elsewhere");
    fs::create_symlink(level, dir / "soft");
    fs::create_hard_link(level, dir / "hard");
    fs::create_symlink(dir.path(), dir / "again");
    const std::vector<Guarded> guarded = {{"the level file", level, true},
                                          {"the script", script, false}};
    struct Case {
        std::string output;
        const char* overwritten;  // nullptr: nothing is
    };
    const Case cases[] = {
        {dir / "ROMBIX3.DAT", "the level file"},
        {dir / "soft", "the level file"},
        {dir / "hard", "the level file"},
        {dir / "again/ROMBIX3.DAT", "the level file"},
        {dir / "rombix3.dat", "the level file"},        // a new file the game would find instead
        {dir / "again/Rombix3.Dat", "the level file"},  // the same, through a linked folder
        {dir / "s.txt", "the script"},
        {dir / "S.TXT", nullptr},  // a script is read by its exact name
        {dir / "other/rombix3.DAT", nullptr},
        {dir / "rombix3.DAT.png", nullptr},
        {dir / "missing/rombix3.DAT", nullptr},
        {"/dev/null", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const Guarded* found = Overwritten(c.output, guarded);
        if (c.overwritten == nullptr) {
            EXPECT_EQ(found, nullptr) << c.output << ": " << found->what;
        } else {
            ASSERT_NE(found, nullptr) << c.output;
            EXPECT_EQ(found->what, c.overwritten) << c.output;
        }
    }
}

}  // namespace
