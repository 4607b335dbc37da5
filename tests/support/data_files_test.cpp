/*
 * Tests the data file search. LocateDataFile returns the full path of the first match, looking in
 * the current directory and then in each PATH entry in order, or empty text when there is none.
 * DataFilesPresent answers for a bar-separated list of names. The fixture builds cwd, p1 and p2
 * inside a scratch directory, points PATH at p1 and p2, and makes cwd current.
 */
#include "support/data_files.h"

#include <cstdlib>
#include <filesystem>

#include "machine_fixture.h"
#include "temp_dir.h"

namespace {

// Lays out a current directory and two PATH directories in a scratch folder.
class DataFilesTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        std::filesystem::create_directories(root_ / "cwd");
        std::filesystem::create_directories(root_ / "p1");
        std::filesystem::create_directories(root_ / "p2");
        // The trailing slash on p2 checks that a found path still has a single separator, since
        // the expected value is built without one.
        setenv("PATH", (root_ / "p1" + ":" + root_ / "p2/").c_str(), 1);
        std::filesystem::current_path(root_ / "cwd");
    }
    // Restoring PATH makes later tests search as they did before.
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

    std::string Canonical(const std::string& path) {
        // Resolving links in the scratch path puts the expected text in the same resolved form as
        // the search result.
        return std::filesystem::canonical(path).string();
    }

    TempDir root_;
    std::string savedPath_;
};

TEST_F(DataFilesTest, LooksInTheCurrentDirectoryThenAlongPathInOrder) {
    struct Case {
        std::vector<std::string> files;  // where the file is put
        std::string expected;            // the folder it is found in; empty for nowhere
    };
    const Case cases[] = {
        {{"cwd"}, "cwd"}, {{"p2"}, "p2"}, {{"p1", "p2"}, "p1"}, {{"cwd", "p1", "p2"}, "cwd"},
        {{}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case keeps files written for earlier cases from being found.
        std::string name = "file" + std::to_string(n++) + ".dat";
        for (const std::string& dir : c.files) {
            root_.Write(dir + "/" + name, "x");
        }
        std::string expected = c.expected.empty() ? "" : Canonical(root_ / c.expected) + "/" + name;
        EXPECT_EQ(support::LocateDataFile(name), expected) << name;
        EXPECT_EQ(support::DataFilesPresent(name), !c.expected.empty()) << name;
    }
}

TEST_F(DataFilesTest, MatchesNamesWithoutRegardToLetterCase) {
    root_.Write("p1/Rombix3.Dat", "x");
    EXPECT_EQ(support::LocateDataFile("ROMBIX3.DAT"), Canonical(root_ / "p1") + "/Rombix3.Dat");
}

TEST_F(DataFilesTest, ADirectoryBearingTheNameIsNotTheFile) {
    std::filesystem::create_directories(root_ / "cwd/level.dat");
    root_.Write("p2/level.dat", "x");
    EXPECT_EQ(support::LocateDataFile("level.dat"), Canonical(root_ / "p2") + "/level.dat");
}

TEST_F(DataFilesTest, AnEmptyOrMissingPathGivesOnlyTheCurrentDirectory) {
    root_.Write("p1/only.dat", "x");
    // An empty PATH and an unset one both leave only cwd, where the file is not.
    setenv("PATH", "", 1);
    EXPECT_EQ(support::LocateDataFile("only.dat"), "");
    unsetenv("PATH");
    EXPECT_EQ(support::LocateDataFile("only.dat"), "");
}

TEST_F(DataFilesTest, ListsSeparatedByBars) {
    root_.Write("cwd/a.dat", "x");
    root_.Write("p1/b.dat", "x");
    struct Case {
        std::string list;
        bool present;
    };
    // Every named file must exist. An empty list counts as present and a trailing bar is allowed,
    // but an empty name before or between bars fails.
    const Case cases[] = {
        {"a.dat", true},         {"a.dat|b.dat", true},
        {"a.dat|", true},        {"", true},
        {"a.dat||b.dat", false}, {"|a.dat", false},
        {"a.dat|c.dat", false},  {"c.dat|a.dat", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(support::DataFilesPresent(c.list), c.present) << '"' << c.list << '"';
    }
}

}  // namespace
