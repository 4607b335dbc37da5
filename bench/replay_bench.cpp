// Recording and playing back device calls: the cost a call adds, and how large a recording grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/replay.h"
#include "platform/replay_stream.h"

namespace {

using namespace platform;

// A window's loop of play: many passes within a hundredth, a key now and then.
std::vector<replay::Symbol> WindowPasses(int passes) {
    std::vector<replay::Symbol> calls;
    uint32_t seed = 12345;
    for (int pass = 0; pass < passes; ++pass) {
        seed = seed * 1103515245u + 12345u;
        calls.push_back({replay::Call::Clock, seed >> 28 == 0 ? 1u : 0u});
        calls.push_back({replay::Call::KeyTest, (seed >> 16) % 97 == 0 ? 1u : 0u});
    }
    return calls;
}

void BM_EncodeCalls(benchmark::State& state) {
    std::vector<replay::Symbol> calls = WindowPasses(100000);
    size_t bytes = 0;
    for (auto _ : state) {
        replay::StreamEncoder encoder;
        for (const replay::Symbol& call : calls) {
            replay::Encode(encoder, call);
        }
        replay::FlushRun(encoder);
        bytes = encoder.out.size();
        benchmark::DoNotOptimize(encoder.out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls.size()));
    state.counters["bytes_per_call"] = static_cast<double>(bytes) / calls.size();
}
BENCHMARK(BM_EncodeCalls);

void BM_DecodeCalls(benchmark::State& state) {
    std::vector<replay::Symbol> calls = WindowPasses(100000);
    replay::StreamEncoder encoder;
    for (const replay::Symbol& call : calls) {
        replay::Encode(encoder, call);
    }
    replay::FlushRun(encoder);
    for (auto _ : state) {
        replay::StreamDecoder decoder;
        replay::StartDecoding(decoder, encoder.out.data(), encoder.out.size());
        replay::Symbol symbol;
        while (replay::DecodeNext(decoder, symbol) == replay::Next::Symbol) {
            benchmark::DoNotOptimize(symbol);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls.size()));
}
BENCHMARK(BM_DecodeCalls);

// A headless loop of play recorded to a file: a time-of-day reading and a key test a pass, the
// virtual clock two hundredths on. Reports the file's bytes per recorded second.
void BM_RecordHeadlessLoop(benchmark::State& state) {
    std::string path = (std::filesystem::temp_directory_path() / "rombix3-bench.rec").string();
    const int passes = 50000;
    double bytesPerSecond = 0;
    for (auto _ : state) {
        ResetMachine();
        headless::Options options;
        std::string error;
        headless::ParseScript("wait 8640000\n", "bench", options.script, error);
        options.scripted = true;
        headless::Install(std::move(options));
        replay::StartRecording(path, {}, error);
        for (int pass = 0; pass < passes; ++pass) {
            benchmark::DoNotOptimize(clock::GetTime());
            benchmark::DoNotOptimize(keyboard::KeyPressed());
        }
        replay::Finish(0);
        bytesPerSecond = static_cast<double>(std::filesystem::file_size(path)) /
                         (headless::VirtualClock() / 100.0);
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * passes * 2);
    state.counters["file_bytes_per_second"] = bytesPerSecond;
}
BENCHMARK(BM_RecordHeadlessLoop);

}  // namespace
