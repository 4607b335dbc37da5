/*
 * Keeps one trace target at a time, a file or a caller's string, in a single state that Open and
 * CaptureToString reset, Line writes to, Close ends and Finish turns into an exit code. A failure
 * to write the file is remembered, not reported, until Finish.
 */
#include "platform/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::trace {
namespace {

constexpr int WriteFailedExit = 2;

struct TraceState {
    std::FILE* file = nullptr;
    std::string* sink = nullptr;
    std::string path;
    int error = 0;  // the first write that failed, as errno gave it; kept after closing
};

TraceState trace;

// Keeps only the first failure; a failed call that left errno at 0 is recorded as EIO, so Finish
// still sees a failure.
void NoteFailure() {
    if (trace.error == 0) {
        trace.error = errno != 0 ? errno : EIO;
    }
}

}  // namespace

bool Open(const std::string& path) {
    Close();
    // Resetting here also forgets a failure from an earlier trace.
    trace = TraceState{};
    trace.file = std::fopen(path.c_str(), "w");
    trace.path = path;
    return trace.file != nullptr;
}

void CaptureToString(std::string* sink) {
    Close();
    trace = TraceState{};
    trace.sink = sink;
}

bool Enabled() { return trace.file != nullptr || trace.sink != nullptr; }

void Line(std::string_view line) {
    if (trace.file != nullptr) {
        if (std::fwrite(line.data(), 1, line.size(), trace.file) != line.size() ||
            std::fputc('\n', trace.file) == EOF) {
            NoteFailure();
        }
    } else if (trace.sink != nullptr) {
        trace.sink->append(line);
        trace.sink->push_back('\n');
    }
}

void Close() {
    if (trace.file != nullptr && std::fclose(trace.file) != 0) {
        NoteFailure();
    }
    trace.file = nullptr;
    trace.sink = nullptr;
}

int Finish(int code) {
    Close();
    if (trace.error == 0) {
        return code;
    }
    std::fprintf(stderr, "rombix3: cannot write trace %s: %s\n", trace.path.c_str(),
                 std::strerror(trace.error));
    trace = TraceState{};
    // A failed trace turns the success code 0 into 2; any other code is kept.
    return code == 0 ? WriteFailedExit : code;
}

}  // namespace platform::trace
