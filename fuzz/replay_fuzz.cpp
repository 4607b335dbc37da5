// The recording file: the input is the whole file. It is parsed and its stream decoded: calls,
// quits from outside and checkpoints; then it is played back against a program that makes
// exactly the calls it holds, brings a quit's shut-down where one was recorded and reports the
// recorded checkpoints (each value one higher when the program version the header names ends in
// an odd byte, so that checkpoints that differ are compared too), until the playback ends the
// program or a bounded number of calls has been made.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/checkpoint.h"
#include "platform/machine.h"
#include "platform/replay.h"
#include "platform/replay_file.h"
#include "platform/replay_stream.h"

namespace {

using namespace platform::replay;

constexpr size_t EventsMade = 5000;

struct Event {
    Next next;
    Symbol symbol;  // a call; for a quit, the call it came during
    Checkpoint checkpoint;
};

struct FuzzState {
    std::vector<Event> events;
    size_t next = 0;
    uint64_t shift = 0;  // added to every checkpoint value reported
    bool shuttingDown = false;
};

FuzzState state;

uint64_t NoReading() { return 0; }
void NoPause(uint32_t) {}

// The events a recording holds, as far as they can be decoded, at most a bounded number.
std::vector<Event> RecordedEvents(const Recording& recording) {
    std::vector<Event> events;
    StreamDecoder decoder;
    StartDecoding(decoder, recording.tokens.data(), recording.tokens.size());
    while (events.size() < EventsMade) {
        Event event;
        event.next = DecodeNext(decoder, event.symbol);
        if (event.next == Next::Quit) {
            event.symbol = {decoder.ending.call, decoder.ending.input};
        } else if (event.next == Next::Checkpoint) {
            event.checkpoint = decoder.checkpoint;
        } else if (event.next != Next::Symbol) {
            break;
        }
        events.push_back(std::move(event));
    }
    return events;
}

void MakeCall(const Symbol& call) {
    if (call.kind == Call::Pause) {
        Pause(static_cast<uint32_t>(call.payload), NoPause);
    } else {
        Reading(call.kind, NoReading);
    }
}

void ReportCheckpoint(const Checkpoint& recorded) {
    std::vector<platform::checkpoint::Value> values;
    for (const CheckValue& value : recorded.values) {
        values.push_back({value.name, value.value + state.shift});
    }
    platform::checkpoint::Report(recorded.label, values.data(), values.size());
}

// The recorded events made again, from where the last left off; a quit's call brings the
// shut-down, which goes on with the events after it, as the game's own does.
void PlayEvents() {
    while (state.next < state.events.size()) {
        const Event& event = state.events[state.next++];
        if (event.next == Next::Checkpoint) {
            ReportCheckpoint(event.checkpoint);
        } else {
            MakeCall(event.symbol);
        }
    }
    // One more call, which the recording may not have.
    Reading(Call::Clock, NoReading);
}

// A second quit during the shut-down returns at once, as the game's shut-down does.
void ShutDown() {
    if (state.shuttingDown) {
        return;
    }
    state.shuttingDown = true;
    PlayEvents();
}

void Play(const std::string& path) {
    std::string error;
    if (!StartPlayback(path, {}, false, error)) {
        return;
    }
    PlayEvents();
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
        state = FuzzState{};
        state.events = RecordedEvents(recording);
        const std::string& program = recording.header.program;
        state.shift = program.empty() ? 0 : program.back() & 1;
        platform::SetLeaveHandler(ShutDown);
        std::string path = fuzz::WriteInput("session.rec", data, size);
        // The recorded session's own exit code, a mismatch, or a recording cut short.
        fuzz::Run([&] { Play(path); }, {});
    }
    platform::ResetMachine();
    fuzz::CloseLeftovers();
    return 0;
}
