// The recording file: the input is the whole file. It is parsed and its call stream decoded;
// then it is played back against a program that makes exactly the calls it holds, until the
// playback ends the program or a bounded number of calls has been made.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/machine.h"
#include "platform/replay.h"
#include "platform/replay_file.h"
#include "platform/replay_stream.h"

namespace {

using namespace platform::replay;

constexpr int CallsMade = 5000;

uint64_t NoReading() {
    return 0;
}
void NoPause(uint32_t) {}

// The calls a recording holds, as far as they can be decoded, at most a bounded number.
std::vector<Symbol> RecordedCalls(const Recording& recording) {
    std::vector<Symbol> calls;
    StreamDecoder decoder;
    StartDecoding(decoder, recording.tokens.data(), recording.tokens.size());
    Symbol symbol;
    while (calls.size() < CallsMade && DecodeNext(decoder, symbol) == Next::Symbol) {
        calls.push_back(symbol);
    }
    return calls;
}

// The recorded calls, made again, then one more that the recording may not have.
void Play(const std::string& path, const std::vector<Symbol>& calls) {
    std::string error;
    if (!StartPlayback(path, {}, false, error)) {
        return;
    }
    for (const Symbol& call : calls) {
        if (call.kind == Call::Pause) {
            Pause(static_cast<uint32_t>(call.payload), NoPause);
        } else {
            Reading(call.kind, NoReading);
        }
    }
    Reading(Call::Clock, NoReading);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareProcess();
    platform::ResetMachine();
    std::vector<uint8_t> bytes(data, data + size);
    Recording recording;
    std::string error;
    if (!ParseRecording(bytes, recording, error)) {
        if (error.empty()) {
            std::abort();  // a refused recording always says why
        }
    } else {
        std::vector<Symbol> calls = RecordedCalls(recording);
        std::string path = fuzz::WriteInput("session.rec", data, size);
        // The recorded session's own exit code, a mismatch, or a recording cut short.
        fuzz::Run([&] { Play(path, calls); }, {});
    }
    platform::ResetMachine();
    fuzz::CloseLeftovers();
    return 0;
}
