// `cmake --install` puts the program and its desktop files where a desktop looks for them.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"
#include "temp_dir.h"
#include "x_display.h"

namespace {

int Quietly(const std::string& command) {
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Quietly(std::string("'") + ROMBIX3_CMAKE + "' --install '" + ROMBIX3_BUILD_DIR +
                          "' --prefix '" + prefix_.path() + "'"),
                  0);
    }
    std::string Installed(const std::string& path) const { return prefix_ / path; }
    TempDir prefix_;
};

TEST_F(InstallTest, EverythingGoesToItsUsualPlace) {
    for (const char* path : {
             "bin/rombix3",
             "share/rombix3/rombix3.DAT",
             "share/rombix3/rombix3.spr",
             "share/rombix3/rombix3.FNT",
             "share/rombix3/rombixop.epf",
             "share/applications/org.rombix3.Rombix3.desktop",
             "share/metainfo/org.rombix3.Rombix3.metainfo.xml",
             "share/icons/hicolor/64x64/apps/rombix3.png",
             "share/icons/hicolor/128x128/apps/rombix3.png",
             "share/man/man6/rombix3.6",
         }) {
        EXPECT_TRUE(std::filesystem::is_regular_file(Installed(path))) << path;
    }
    EXPECT_EQ(ReadWholeFile(Installed("share/rombix3/rombix3.DAT")),
              ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/rombix3.DAT"));
    std::string manual = ReadWholeFile(Installed("share/man/man6/rombix3.6"));
    EXPECT_EQ(manual.find('@'), std::string::npos) << "a placeholder was left";
}

TEST_F(InstallTest, TheDesktopFilesPassTheirValidators) {
    if (!OnPath("desktop-file-validate") || !OnPath("appstreamcli")) {
        GTEST_SKIP() << "desktop-file-utils or appstream is not installed";
    }
    EXPECT_EQ(Quietly("desktop-file-validate '" +
                      Installed("share/applications/org.rombix3.Rombix3.desktop") + "'"),
              0);
    EXPECT_EQ(Quietly("appstreamcli validate --no-net '" +
                      Installed("share/metainfo/org.rombix3.Rombix3.metainfo.xml") + "'"),
              0);
}

}  // namespace
