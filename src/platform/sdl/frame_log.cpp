/*
 * Writes a timestamped line per event to the file the environment names, from Open until Close;
 * while no file is open, each call does nothing.
 */
#include "platform/sdl/frame_log.h"

#include <chrono>
#include <cstdio>

#include "platform/files.h"

namespace platform::sdl::frame_log {
namespace {

struct FrameLogState {
    std::FILE* file = nullptr;
};

FrameLogState frameLog;

}  // namespace

void Open() {
    std::string path = files::Environment("ROMBIX3_FRAME_LOG");
    // An empty variable leaves logging off, and calling Open again while a file is open keeps that
    // file.
    if (!path.empty() && frameLog.file == nullptr) {
        frameLog.file = std::fopen(path.c_str(), "w");
    }
}

bool Enabled() { return frameLog.file != nullptr; }

void Line(const char* event, int first, int last) {
    if (frameLog.file == nullptr) {
        return;
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    std::fprintf(frameLog.file, "%lld %s %d %d\n", micros, event, first, last);
    // Flushed at each line, so the file stays current while the run goes on.
    std::fflush(frameLog.file);
}

void Close() {
    if (frameLog.file != nullptr) {
        std::fclose(frameLog.file);
        frameLog.file = nullptr;
    }
}

}  // namespace platform::sdl::frame_log
