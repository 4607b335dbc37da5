#include "platform/trace.h"

#include <cstdio>

namespace platform::trace {
namespace {

struct TraceState {
    std::FILE* file = nullptr;
    std::string* sink = nullptr;
};

TraceState trace;

}  // namespace

bool Open(const std::string& path) {
    Close();
    trace.file = std::fopen(path.c_str(), "w");
    return trace.file != nullptr;
}

void CaptureToString(std::string* sink) {
    Close();
    trace.sink = sink;
}

bool Enabled() { return trace.file != nullptr || trace.sink != nullptr; }

void Line(std::string_view line) {
    if (trace.file != nullptr) {
        std::fwrite(line.data(), 1, line.size(), trace.file);
        std::fputc('\n', trace.file);
    } else if (trace.sink != nullptr) {
        trace.sink->append(line);
        trace.sink->push_back('\n');
    }
}

void Close() {
    if (trace.file != nullptr) {
        std::fclose(trace.file);
    }
    trace = TraceState{};
}

}  // namespace platform::trace
