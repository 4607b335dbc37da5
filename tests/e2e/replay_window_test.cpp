// Sessions recorded in a real window on a virtual X display, ended from outside (the window
// closed, the program told to end, the program killed), then played back headless.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "platform/replay_file.h"
#include "temp_dir.h"
#include "x_display.h"

namespace {

constexpr int StartUpMillis = 4000;  // the status lines, then the title waits for a key

enum class Way { CloseWindow, Signal };

struct Ending {
    const char* name;
    std::vector<const char*> keys;  // pressed once the title is up, a second apart
    Way way;
    int signal;
};

class ReplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Available()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display_->ok()) << "the virtual display did not start";
        for (const char* name : {"rombix3.DAT", "rombix3.spr", "rombix3.FNT", "rombixop.epf"}) {
            dir_.Write(name, ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/" + name));
        }
    }

    // The game recording in a window, brought to the title and given the keys; 0 when no
    // window came.
    Window RecordUpToTheTitle(const std::vector<const char*>& keys) {
        game_ = std::make_unique<BackgroundProgram>(
            dir_.path(),
            std::vector<std::string>{ROMBIX3_BINARY, "--data-dir", dir_.path(), "--record",
                                     dir_ / "r.rec"},
            std::vector<std::string>{"DISPLAY=" + display_->name()});
        Window window = 0;
        if (!WaitFor([&] { return (window = display_->FindWindow("Rombix 3")) != 0; })) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(StartUpMillis));
        for (const char* key : keys) {
            display_->Xdotool("key --window " + std::to_string(window) + " " + key);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return window;
    }

    platform::replay::Recording Parsed() const {
        std::vector<uint8_t> bytes;
        platform::replay::ReadWholeFile(dir_ / "r.rec", bytes);
        platform::replay::Recording recording;
        std::string error;
        EXPECT_TRUE(platform::replay::ParseRecording(bytes, recording, error)) << error;
        return recording;
    }

    TempDir dir_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<BackgroundProgram> game_;
};

TEST_F(ReplayWindow, ASessionEndedFromOutsidePlaysBackToTheSameEnd) {
    const Ending cases[] = {
        {"the window closed at the title", {}, Way::CloseWindow, 0},
        {"the window closed in play", {"Return", "Right"}, Way::CloseWindow, 0},
        {"SIGTERM at the title", {}, Way::Signal, SIGTERM},
        {"SIGINT in play", {"Return", "Right"}, Way::Signal, SIGINT},
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.name);
        std::string levels = ReadWholeFile(dir_ / "rombix3.DAT");
        Window window = RecordUpToTheTitle(c.keys);
        ASSERT_NE(window, 0u) << game_->err();
        if (c.way == Way::CloseWindow) {
            display_->Close(window);
        } else {
            game_->Signal(c.signal);
        }
        ASSERT_EQ(game_->WaitForExit(), 0) << game_->err();
        std::string recordedOut = game_->out();
        EXPECT_NE(recordedOut.find("Thank you for playing"), std::string::npos) << recordedOut;
        ASSERT_TRUE(Parsed().ended);
        dir_.Write("rombix3.DAT", levels);
        ProgramResult played = RunProgram(dir_.path(), "--headless --play r.rec");
        EXPECT_EQ(played.exitCode, 0) << played.err;
        EXPECT_NE(played.err.find("rombix3: played to the end: the program ended after call"),
                  std::string::npos)
            << played.err;
        EXPECT_EQ(played.out, recordedOut);
    }
}

// Killed where nothing can be written any more: what was recorded up to about a second before
// the kill is there, though the title reads no clock.
TEST_F(ReplayWindow, ARecordingKilledAtTheTitleKeepsItsCallsUpToASecondBefore) {
    ASSERT_NE(RecordUpToTheTitle({}), 0u) << game_->err();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game_->Signal(SIGKILL);
    game_->WaitForExit();
    platform::replay::Recording kept = Parsed();
    EXPECT_FALSE(kept.ended);
    // The start-up makes a handful of calls (its pauses); the title tests for a key and reads
    // the joystick a few hundred times a second.
    EXPECT_GT(kept.calls, 100u);
    ProgramResult played = RunProgram(dir_.path(), "--headless --play r.rec");
    EXPECT_EQ(played.exitCode, 6) << played.err;
    EXPECT_NE(played.err.find("the recording is cut short: it ends at call " +
                              std::to_string(kept.calls) + ", where the program made a "),
              std::string::npos)
        << played.err;
}

}  // namespace
