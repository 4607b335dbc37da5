// rombix3 in a web page. The page mounts the browser's storage at /save and packages the data
// files at /data; the game plays in /save, where the level file is kept with its best scores.
// The session is recorded, so the page can offer it; given --play FILE it is watched instead.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/main_loop.h"
#include "game/recorded_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host_file.h"
#include "platform/machine.h"
#include "platform/replay/replay.h"
#include "platform/replay/replay_file.h"
#include "platform/web/web_backend.h"
#include "support/data_files.h"
#include "support/runtime.h"

namespace {

constexpr const char* SaveDirectory = "/save";
constexpr const char* DataDirectory = "/data";
constexpr const char* LevelFileName = support::LevelFileName;
constexpr const char* SessionRecording = "/tmp/session.rec";

// The level file is copied into the storage the first time; once there it is never replaced,
// as it holds the best scores. The other data files are read where they were packaged.
void EnterSaveDirectory() {
    setenv("PATH", DataDirectory, 1);
    if (chdir(SaveDirectory) != 0) {
        std::fprintf(stderr, "rombix3: no storage for the best scores; they last this visit\n");
        return;
    }
    if (!platform::files::MatchName(".", LevelFileName).empty()) {
        return;
    }
    std::vector<uint8_t> bytes;
    std::string source = std::string(DataDirectory) + "/" + LevelFileName;
    std::FILE* out = nullptr;
    if (platform::ReadWholeFile(source, bytes) &&
        (out = std::fopen(LevelFileName, "wb")) != nullptr) {
        bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        written = std::fclose(out) == 0 && written;
        if (written) {
            platform::web::FlushStorage(LevelFileName);
        }
    }
}

// Watches the recording named by --play, or records the session.
void StartReplay(int argc, char** argv) {
    std::string error;
    if (argc == 3 && std::string(argv[1]) == "--play") {
        if (!platform::replay::StartPlayback(argv[2], game::RecordedDataFiles(), true, error)) {
            platform::console::WriteLine("rombix3: " + error);
            platform::web::Finished(platform::replay::RecordingExit);
        }
        return;
    }
    if (!platform::replay::StartRecording(SessionRecording, game::RecordedDataFiles(), error)) {
        std::fprintf(stderr, "rombix3: not recorded: %s\n", error.c_str());
    }
}

[[noreturn]] void Ended(int code) { platform::web::Finished(code); }

}  // namespace

int main(int argc, char** argv) {
    platform::files::FailOversizeWrites();
    support::StopOnHeapOverflow();
    EnterSaveDirectory();
    platform::files::SetReplacedHook(platform::web::FlushStorage);
    platform::SetExitHook(Ended);
    platform::SetLeaveHandler(game::LeaveGame);
    platform::web::Start();
    StartReplay(argc, argv);
    game::RunGame();
}
