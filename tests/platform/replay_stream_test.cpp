/*
 * Exercises the replay stream codec: sequences of calls are built, encoded with a StreamEncoder,
 * then checked twice, once by CheckTokens scanning the bytes and once by a StreamDecoder giving
 * them back. The generators below make deterministic call sequences of different shapes, and
 * EncodeAll turns one into bytes, optionally flushing runs as it goes. Each stream is written as
 * calls, plus any quits or checkpoints, closed by EncodeEnd. It is read by StartDecoding and then
 * DecodeNext until it returns something other than a call. Further tests cover checkpoint limits,
 * streams cut between tokens, damaged bytes with the reason and offset expected, and number coding
 * at its edges.
 */
#include "platform/replay_stream.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace platform::replay;

using Calls = std::vector<Symbol>;

// Each helper builds a Symbol as a call kind and one value; KeyTest stores the flag as 1 or 0.
Symbol Clock(uint64_t step) { return {Call::Clock, step}; }
Symbol KeyTest(bool waiting) { return {Call::KeyTest, waiting ? 1u : 0u}; }
Symbol KeyRead(uint8_t key) { return {Call::KeyRead, key}; }
Symbol Switches(uint8_t bits) { return {Call::Switches, bits}; }
Symbol Axes(uint64_t packed) { return {Call::Axes, packed}; }
Symbol Pause(uint32_t millis) { return {Call::Pause, millis}; }

// A headless loop of play: each pass reads the clock (two hundredths on, as the key test moves
// it too) and tests for a key; every fifth pass is a tick that also reads the joystick.
Calls HeadlessPasses(int passes) {
    // Passes count from 1 after this opening clock. So HeadlessPasses(40) gives 1 + 39 × 2 + 7 × 2
    // = 93 calls, since passes 5 to 35 are the seven ticks.
    Calls calls{Clock(100)};
    for (int pass = 1; pass < passes; ++pass) {
        // A tick pass steps the clock by 4 rather than 2, and only tick passes add the switch and
        // axis reads.
        calls.push_back(Clock(pass % 5 == 0 ? 4 : 2));
        if (pass % 5 == 0) {
            calls.push_back(Switches(0xF0));
            calls.push_back(Axes(0x00FF00FF00000000ull));
        }
        calls.push_back(KeyTest(false));
    }
    return calls;
}

// A window: many passes within a hundredth, uneven steps, a key now and then.
Calls WindowPasses(int passes) {
    Calls calls;
    uint32_t seed = 12345;
    for (int pass = 0; pass < passes; ++pass) {
        // A fixed seed and fixed constants make every call give the same sequence, so encoded and
        // decoded calls can be compared one by one.
        seed = seed * 1103515245u + 12345u;
        // The clock moves by 1 only when the top four bits of the seed are zero, about one pass in
        // sixteen; otherwise the step is 0.
        calls.push_back(Clock(seed >> 28 == 0 ? 1 : 0));
        bool key = (seed >> 16) % 97 == 0;
        calls.push_back(KeyTest(key));
        // A waiting key is always followed by a read of 0 and then a read of a key from 72 to 79.
        if (key) {
            calls.push_back(KeyRead(0));
            calls.push_back(KeyRead(static_cast<uint8_t>(72 + (seed >> 8) % 8)));
        }
    }
    return calls;
}

// Everything at once, in no order, with the largest values each kind can carry.
Calls Jumble(int count) {
    Calls calls;
    uint64_t seed = 99;
    for (int i = 0; i < count; ++i) {
        // The top three bits choose the kind, 0 to 7. Cases 0 to 4 each take one value, and 5, 6
        // and 7 all fall to Pause.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        switch (seed >> 61) {
            case 0:
                // Clock values stay below HundredthsPerDay, since the damage test shows a step of
                // a day is refused.
                calls.push_back(Clock((seed >> 8) % HundredthsPerDay));
                break;
            case 1:
                calls.push_back(KeyTest((seed >> 20) & 1));
                break;
            case 2:
                calls.push_back(KeyRead(static_cast<uint8_t>(seed >> 30)));
                break;
            case 3:
                calls.push_back(Switches(static_cast<uint8_t>(seed >> 40)));
                break;
            case 4:
                // seed >> 50 is at most 16383, so axis values sit within 16383 of UINT64_MAX.
                calls.push_back(Axes(UINT64_MAX - (seed >> 50)));
                break;
            default:
                calls.push_back(Pause(UINT32_MAX - static_cast<uint32_t>(seed >> 58)));
        }
    }
    return calls;
}

// A repeating stretch longer than the window a run can reach back.
Calls LongPeriod(int repeats) {
    Calls calls;
    for (int r = 0; r < repeats; ++r) {
        // One repeat is 100 distinct keys. The size bound below allows 200 bytes per repeat plus
        // 3, so little or no collapsing is expected here.
        for (uint8_t k = 0; k < 100; ++k) {
            calls.push_back(KeyRead(k));
        }
    }
    return calls;
}

// A flushEvery of 0 never flushes. Otherwise i % flushEvery == 0 also holds at i = 0, so the first
// call is always followed by a flush.
std::vector<uint8_t> EncodeAll(const Calls& calls, const Ending& ending, int flushEvery) {
    StreamEncoder encoder;
    for (size_t i = 0; i < calls.size(); ++i) {
        Encode(encoder, calls[i]);
        if (flushEvery > 0 && i % flushEvery == 0) {
            FlushRun(encoder);  // as when a block is cut
        }
    }
    // The end record goes last, after any flushes, and the returned bytes are the encoder's whole
    // output.
    EncodeEnd(encoder, ending);
    return encoder.out;
}

// One round-trip case: the calls, how the stream ends, and a size ceiling for the unflushed
// encoding.
struct RoundTrip {
    const char* name;
    Calls calls;
    Ending ending;
    size_t largestSize;  // compact enough: at most this many bytes
};

// Each case is encoded three ways, so flushed runs must decode exactly as unflushed ones.
TEST(ReplayStream, CallsComeBackAsTheyWentInAndRunsCollapse) {
    // Ending fields are in the order duringCall, call, input, code, as compared at the end of the
    // test. A million identical key tests within 12 bytes holds only if runs collapse.
    const RoundTrip cases[] = {
        {"nothing", {}, {false, Call::Clock, 0, 0}, 4},
        {"headless passes", HeadlessPasses(100000), {true, Call::KeyTest, 0, 0}, 40},
        {"a quiet stretch", Calls(1000000, KeyTest(false)), {false, Call::Clock, 0, 5}, 12},
        {"window passes", WindowPasses(5000), {true, Call::Pause, 500, 0}, 2500},
        {"a jumble of every kind", Jumble(3000), {false, Call::Clock, 0, 255}, 3000 * 11},
        {"a period past the window", LongPeriod(5), {false, Call::Clock, 0, 0}, 5 * 200 + 3},
    };
    for (const RoundTrip& c : cases) {
        for (int flushEvery : {0, 7, 1000}) {
            SCOPED_TRACE(std::string(c.name) + ", flushed every " + std::to_string(flushEvery));
            std::vector<uint8_t> bytes = EncodeAll(c.calls, c.ending, flushEvery);
            if (flushEvery == 0) {
                // Only the unflushed encoding is held to the ceiling, since flushing cuts runs and
                // adds bytes.
                EXPECT_LE(bytes.size(), c.largestSize);
            }
            uint64_t counted = 0;
            bool ended = false;
            size_t fault = 0;
            std::string reason;
            // CheckTokens scans without decoding. On success it reports the call count and whether
            // an end was seen; on failure it gives the offset and reason.
            ASSERT_TRUE(CheckTokens(bytes.data(), bytes.size(), counted, ended, fault, reason))
                << reason << " at " << fault;
            EXPECT_EQ(counted, c.calls.size());
            EXPECT_TRUE(ended);

            StreamDecoder decoder;
            StartDecoding(decoder, bytes.data(), bytes.size());
            Symbol symbol;
            for (size_t i = 0; i < c.calls.size(); ++i) {
                // ASSERT stops at the first mismatch, so one slip does not report every later
                // call.
                ASSERT_EQ(DecodeNext(decoder, symbol), Next::Symbol) << "call " << i;
                ASSERT_EQ(symbol, c.calls[i]) << "call " << i;
            }
            // After the last call the next result must be End, and the decoder's ending then holds
            // the encoded fields.
            ASSERT_EQ(DecodeNext(decoder, symbol), Next::End);
            EXPECT_EQ(decoder.ending.duringCall, c.ending.duringCall);
            EXPECT_EQ(decoder.ending.call, c.ending.call);
            EXPECT_EQ(decoder.ending.input, c.ending.input);
            EXPECT_EQ(decoder.ending.code, c.ending.code);
        }
    }
}

// A stream event as the decoder gives it: a call, a quit during a call, or a checkpoint.
struct Event {
    Next next;
    Symbol symbol;  // the call; for a quit, the call it came during and its input
    Checkpoint checkpoint;
};

// Collects decoded events until DecodeNext returns something other than a call, quit or
// checkpoint. That last result (End, OutOfData or Corrupt) is not kept.
std::vector<Event> DecodeEvents(const std::vector<uint8_t>& bytes) {
    std::vector<Event> events;
    StreamDecoder decoder;
    StartDecoding(decoder, bytes.data(), bytes.size());
    for (;;) {
        Event event;
        event.next = DecodeNext(decoder, event.symbol);
        if (event.next == Next::Quit) {
            // A quit's call and input are read from decoder.ending, not from the symbol DecodeNext
            // fills.
            event.symbol = {decoder.ending.call, decoder.ending.input};
        } else if (event.next == Next::Checkpoint) {
            event.checkpoint = decoder.checkpoint;
        } else if (event.next != Next::Symbol) {
            return events;
        }
        events.push_back(event);
    }
}

TEST(ReplayStream, QuitsAndCheckpointsComeBackInTheirPlaceAmongTheCalls) {
    const Checkpoint endOfLevel{"end of level", {{"score", 26}, {"cave", UINT64_MAX}}};
    const Checkpoint empty{"", {}};
    StreamEncoder encoder;
    std::vector<Event> events;
    // Each call is encoded and recorded as an expected event in the same step, so expected order
    // matches stream order.
    auto call = [&](Symbol symbol) {
        Encode(encoder, symbol);
        events.push_back({Next::Symbol, symbol, {}});
    };
    // Runs before and after each: a checkpoint cuts a run but not the history it reaches back to.
    for (const Symbol& s : HeadlessPasses(40)) {
        call(s);
    }
    // The checkpoint sits between two identical stretches, so runs on its far side can still reach
    // back over it.
    EncodeCheckpoint(encoder, endOfLevel);
    events.push_back({Next::Checkpoint, {}, endOfLevel});
    for (const Symbol& s : HeadlessPasses(40)) {
        call(s);
    }
    // A quit is not an end: a checkpoint and a call follow it, and the decoder must go on past it.
    EncodeQuit(encoder, Call::Pause, 500);
    events.push_back({Next::Quit, Pause(500), {}});
    EncodeCheckpoint(encoder, empty);
    events.push_back({Next::Checkpoint, {}, empty});
    call(KeyTest(true));
    EncodeEnd(encoder, {false, Call::Clock, 0, 0});

    uint64_t counted = 0;
    bool ended = false;
    size_t fault = 0;
    std::string reason;
    ASSERT_TRUE(CheckTokens(encoder.out.data(), encoder.out.size(), counted, ended, fault, reason))
        << reason;
    // 93 calls per stretch twice plus the final key test gives 187.
    EXPECT_EQ(counted, 2 * HeadlessPasses(40).size() + 1);  // quits and checkpoints are no calls
    std::vector<Event> decoded = DecodeEvents(encoder.out);
    ASSERT_EQ(decoded.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(decoded[i].next, events[i].next) << i;
        EXPECT_EQ(decoded[i].symbol, events[i].symbol) << i;
        EXPECT_EQ(decoded[i].checkpoint, events[i].checkpoint) << i;
    }
}

TEST(ReplayStream, CheckpointTextsAndValuesAreKeptWithinTheirLimits) {
    // The label is longer than LongestCheckText, and there are five values more than
    // MostCheckValues, with 70-character names.
    Checkpoint large{std::string(100, 'L'), {}};
    for (size_t i = 0; i < MostCheckValues + 5; ++i) {
        large.values.push_back({std::string(70, static_cast<char>('a' + i % 26)), i});
    }
    StreamEncoder encoder;
    EncodeCheckpoint(encoder, large);
    std::vector<Event> decoded = DecodeEvents(encoder.out);
    ASSERT_EQ(decoded.size(), 1u);
    const Checkpoint& kept = decoded[0].checkpoint;
    // Texts are cut to LongestCheckText and extra values dropped. The last kept value is index
    // MostCheckValues − 1, with its letter taken modulo 26.
    EXPECT_EQ(kept.label, std::string(LongestCheckText, 'L'));
    ASSERT_EQ(kept.values.size(), MostCheckValues);
    EXPECT_EQ(kept.values.back().name,
              std::string(LongestCheckText, 'a' + (MostCheckValues - 1) % 26));
    EXPECT_EQ(kept.values.back().value, MostCheckValues - 1);
}

TEST(ReplayStream, AStreamCutBetweenTokensRunsOutOfData) {
    StreamEncoder encoder;
    for (const Symbol& s : HeadlessPasses(50)) {
        Encode(encoder, s);
    }
    // Without this flush the last pending run would not be written, and fewer calls would decode.
    // No end is encoded, so the stream just stops.
    FlushRun(encoder);
    StreamDecoder decoder;
    StartDecoding(decoder, encoder.out.data(), encoder.out.size());
    Symbol symbol;
    int calls = 0;
    Next next;
    while ((next = DecodeNext(decoder, symbol)) == Next::Symbol) {
        ++calls;
    }
    // Stopping between tokens with no end record reads as OutOfData, not Corrupt.
    EXPECT_EQ(next, Next::OutOfData);
    EXPECT_EQ(calls, static_cast<int>(HeadlessPasses(50).size()));
}

// A damaged stream, the text its reason must contain, and the offset of the token where the fault
// lies.
struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
    size_t offset;
};

TEST(ReplayStream, DamagedTokensAreFoundWhereTheyLie) {
    // Offsets point at the start of the bad token: after a sound two-byte token the fault is at 2,
    // and the call after a three-byte end is at 3.
    const Damage cases[] = {
        {"unknown tag", {1, 5, 0x7F}, "an unknown token", 2},
        {"run of nothing made", {1, 5, TagRun, 2, 3}, "never made", 2},
        {"run of distance zero", {1, 5, TagRun, 0, 3}, "never made", 2},
        {"run past the window", {TagRun, 65, 1}, "never made", 0},
        {"run of length zero", {1, 5, TagRun, 1, 0}, "impossible length", 2},
        {"key test of two", {2, 2}, "key test with an impossible value", 0},
        {"key read past a byte", {3, 0x80, 0x02}, "key read with an impossible value", 0},
        {"clock step of a day", {1, 0x80, 0xAC, 0x8F, 0x04}, "impossible value", 0},
        {"number cut off", {1, 0x80}, "cut off", 0},
        {"number past 64 bits",
         {5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02},
         "cut off",
         0},
        {"run cut off", {1, 5, TagRun}, "a run is cut off", 2},
        {"calls after the end", {TagEnd, 0, 0, 1, 5}, "after the end", 3},
        {"end with an exit code past 255", {TagEnd, 0, 0x80, 0x02}, "exit code", 0},
        {"end during no call", {TagEnd, 1, 9, 0, 0}, "names no call", 0},
        {"quit during no call", {1, 5, TagQuit, 0, 0}, "a quit record names no call", 2},
        {"quit cut off", {TagQuit, 6}, "a quit record names no call", 0},
        {"checkpoint label too long", {TagCheckpoint, 65}, "a malformed checkpoint", 0},
        {"checkpoint of too many values", {TagCheckpoint, 0, 65}, "a malformed checkpoint", 0},
        {"checkpoint cut inside a name",
         {TagCheckpoint, 1, 'x', 1, 4, 's'},
         "a malformed checkpoint",
         0},
        {"checkpoint value cut off",
         {TagCheckpoint, 0, 1, 1, 's', 0x80},
         "a malformed checkpoint",
         0},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t calls = 0;
        bool ended = false;
        // The fault starts at 99, so a check that never sets it fails the offset comparison.
        size_t fault = 99;
        std::string reason;
        EXPECT_FALSE(CheckTokens(c.bytes.data(), c.bytes.size(), calls, ended, fault, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(fault, c.offset);

        StreamDecoder decoder;
        StartDecoding(decoder, c.bytes.data(), c.bytes.size());
        Symbol symbol;
        Next next;
        while ((next = DecodeNext(decoder, symbol)) == Next::Symbol) {
        }
        // Calls after the end may reach the decoder only as End, so only the other cases must
        // decode as Corrupt.
        if (std::string(c.name) != "calls after the end") {
            EXPECT_EQ(next, Next::Corrupt);
        }
    }
}

TEST(ReplayStream, NumbersRoundTripAtTheirEdges) {
    // Values lie on either side of 127/128 and 16383/16384, and at the 32- and 64-bit maxima.
    for (uint64_t value : {uint64_t{0}, uint64_t{127}, uint64_t{128}, uint64_t{16383},
                           uint64_t{16384}, uint64_t{UINT32_MAX}, UINT64_MAX}) {
        std::vector<uint8_t> out;
        PutNumber(out, value);
        // Ten bytes is room enough for UINT64_MAX; the raw overload returns the count it wrote,
        // which must equal the vector form's length.
        uint8_t raw[10];
        ASSERT_EQ(PutNumber(raw, value), out.size());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), raw));
        size_t offset = 0;
        uint64_t back = 0;
        ASSERT_TRUE(GetNumber(out.data(), out.size(), offset, back));
        EXPECT_EQ(back, value);
        // Decoding must consume exactly the bytes written, leaving the offset at the end.
        EXPECT_EQ(offset, out.size());
    }
}

}  // namespace
