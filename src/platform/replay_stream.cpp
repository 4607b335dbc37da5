/*
 * Turns device calls into the compact token stream and back. Each call is either written in full
 * (its tag, 1 to 6, then a LEB128 payload) or folded into a run token that repeats the calls D
 * back. End, quit and checkpoint records sit between them. The encoder keeps a 128-entry ring of
 * recent calls and a bit mask of distances that still repeat the calls held back. Every non-call
 * record flushes first, so held calls come before it in the stream. The decoder keeps the same
 * ring and hands out one call per DecodeNext while a run lasts, and CheckTokens walks a block with
 * the same token reader without keeping calls.
 */
#include "platform/replay_stream.h"

#include <bit>
#include <utility>

namespace platform::replay {
namespace {

// A held stretch of one call is written as a call token; two or more become a run.
constexpr uint64_t MinRun = 2;  // one call alone is shorter written out in full
// The longest run length a reader accepts, which bounds the length a corrupt run can claim.
constexpr uint64_t LongestRun = uint64_t{1} << 48;

enum class TokenKind { Call, Run, End, Quit, Checkpoint };

// One parsed token; only the fields of its kind are filled.
struct Token {
    TokenKind kind = TokenKind::Call;
    Symbol symbol;
    uint32_t distance = 0;
    uint64_t length = 0;
    Ending ending;  // of an end, or the call a quit came during
    Checkpoint checkpoint;
};

// The highest payload each kind can hold, used to reject impossible values: a clock step stays
// below one day of hundredths, and the axes fill all 64 bits with four 16-bit readings.
uint64_t LargestPayload(Call kind) {
    switch (kind) {
        case Call::Clock:
            return HundredthsPerDay - 1;
        case Call::KeyTest:
            return 1;
        case Call::KeyRead:
        case Call::Switches:
            return 0xFF;
        case Call::Axes:
            return UINT64_MAX;
        case Call::Pause:
            return UINT32_MAX;
    }
    return 0;
}

bool ReadCall(const uint8_t* data, size_t size, size_t& offset, uint8_t tag, Symbol& symbol,
              std::string& reason) {
    // ReadToken has already checked the tag with IsCall, so the cast names a real kind.
    symbol.kind = static_cast<Call>(tag);
    if (!GetNumber(data, size, offset, symbol.payload)) {
        reason = "a call's value is cut off";
        return false;
    }
    if (symbol.payload > LargestPayload(symbol.kind)) {
        reason = std::string("a ") + CallName(symbol.kind) + " with an impossible value";
        return false;
    }
    return true;
}

// The call a session was ended during: its kind and its input.
bool ReadCallInProgress(const uint8_t* data, size_t size, size_t& offset, Ending& ending) {
    if (offset >= size || !IsCall(data[offset])) {
        return false;
    }
    ending.duringCall = true;
    ending.call = static_cast<Call>(data[offset++]);
    return GetNumber(data, size, offset, ending.input);
}

bool ReadCheckText(const uint8_t* data, size_t size, size_t& offset, std::string& text) {
    uint64_t length = 0;
    // Comparing the remaining bytes instead of offset + length cannot overflow; a successful
    // GetNumber leaves offset at most size.
    if (!GetNumber(data, size, offset, length) || length > LongestCheckText ||
        size - offset < length) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(data + offset), length);
    offset += length;
    return true;
}

bool ReadCheckpoint(const uint8_t* data, size_t size, size_t& offset, Checkpoint& checkpoint,
                    std::string& reason) {
    uint64_t count = 0;
    if (!ReadCheckText(data, size, offset, checkpoint.label) ||
        !GetNumber(data, size, offset, count) || count > MostCheckValues) {
        reason = "a malformed checkpoint";
        return false;
    }
    // The count is bounded before the resize, so a corrupt count cannot force a huge allocation.
    checkpoint.values.resize(count);
    for (CheckValue& value : checkpoint.values) {
        if (!ReadCheckText(data, size, offset, value.name) ||
            !GetNumber(data, size, offset, value.value)) {
            reason = "a malformed checkpoint";
            return false;
        }
    }
    return true;
}

void PutCheckText(std::vector<uint8_t>& out, const std::string& text) {
    // Cut to the same bound the reader enforces, so every written text reads back: a 70-byte label
    // is written as length 64 and its first 64 bytes.
    size_t length = text.size() < LongestCheckText ? text.size() : LongestCheckText;
    PutNumber(out, length);
    out.insert(out.end(), text.begin(), text.begin() + static_cast<long>(length));
}

bool ReadEnding(const uint8_t* data, size_t size, size_t& offset, Ending& ending,
                std::string& reason) {
    uint64_t flags = 0;
    uint64_t code = 0;
    // The flag is 1 only when a call in progress follows, which matches what EncodeEnd writes.
    if (!GetNumber(data, size, offset, flags) || flags > 1) {
        reason = "a malformed end record";
        return false;
    }
    if (flags == 1 && !ReadCallInProgress(data, size, offset, ending)) {
        reason = "an end record names no call";
        return false;
    }
    if (!GetNumber(data, size, offset, code) || code > 0xFF) {
        reason = "an end record without a valid exit code";
        return false;
    }
    ending.code = static_cast<uint32_t>(code);
    return true;
}

bool ReadToken(const uint8_t* data, size_t size, size_t& offset, Token& token,
               std::string& reason) {
    // Callers check offset < size before calling, so the tag byte is always there.
    uint8_t tag = data[offset++];
    if (IsCall(tag)) {
        token.kind = TokenKind::Call;
        return ReadCall(data, size, offset, tag, token.symbol, reason);
    }
    if (tag == TagRun) {
        token.kind = TokenKind::Run;
        if (offset >= size) {
            reason = "a run is cut off";
            return false;
        }
        // The distance is a single raw byte, not a LEB128 number; the encoder writes it as the
        // lowest candidate bit plus one, at most 64.
        token.distance = data[offset++];
        if (!GetNumber(data, size, offset, token.length)) {
            reason = "a run is cut off";
            return false;
        }
        return true;
    }
    if (tag == TagEnd) {
        token.kind = TokenKind::End;
        return ReadEnding(data, size, offset, token.ending, reason);
    }
    if (tag == TagQuit) {
        token.kind = TokenKind::Quit;
        if (!ReadCallInProgress(data, size, offset, token.ending)) {
            reason = "a quit record names no call";
            return false;
        }
        return true;
    }
    if (tag == TagCheckpoint) {
        token.kind = TokenKind::Checkpoint;
        return ReadCheckpoint(data, size, offset, token.checkpoint, reason);
    }
    reason = "an unknown token";
    return false;
}

// A run must repeat calls that were made, at most Window back, at least once.
bool RunFits(const Token& token, uint64_t calls, std::string& reason) {
    // Because the distance is at most the calls made and at most Window, which is half of
    // HistorySize, the entry D back is still in the ring.
    if (token.distance == 0 || token.distance > Window || token.distance > calls) {
        reason = "a run repeats calls that were never made";
        return false;
    }
    if (token.length == 0 || token.length > LongestRun) {
        reason = "a run of an impossible length";
        return false;
    }
    return true;
}

void Push(Symbol* history, uint64_t& count, Symbol symbol) {
    history[count % HistorySize] = symbol;
    ++count;
}

void PutCall(std::vector<uint8_t>& out, Symbol symbol) {
    out.push_back(static_cast<uint8_t>(symbol.kind));
    PutNumber(out, symbol.payload);
}

// Gives a mask of distances 1 to count, or all 64 once count reaches Window: with count 3 it gives
// 0b111. The early branch also avoids shifting by 64.
uint64_t AllDistances(uint64_t count) {
    return count >= Window ? UINT64_MAX : (uint64_t{1} << count) - 1;
}

// The distances among the candidates at which the call D back equals this one.
uint64_t Matching(const StreamEncoder& encoder, uint64_t candidates, Symbol symbol) {
    uint64_t kept = 0;
    // Visits each set bit, clearing the lowest one every pass; bit k stands for distance k + 1.
    for (uint64_t bits = candidates; bits != 0; bits &= bits - 1) {
        int distance = std::countr_zero(bits) + 1;
        // Candidates never exceed count, so count - distance does not wrap.
        if (encoder.history[(encoder.count - distance) % HistorySize] == symbol) {
            kept |= uint64_t{1} << (distance - 1);
        }
    }
    return kept;
}

}  // namespace

const char* CallName(Call kind) {
    switch (kind) {
        case Call::Clock:
            return "time-of-day reading";
        case Call::KeyTest:
            return "key test";
        case Call::KeyRead:
            return "key read";
        case Call::Switches:
            return "joystick switch reading";
        case Call::Axes:
            return "joystick axis reading";
        case Call::Pause:
            return "pause";
    }
    return "unknown call";
}

// The call tags are exactly the enum values 1 to 6; the other tags start at 0x10.
bool IsCall(uint8_t tag) { return tag >= 1 && tag <= 6; }

// Greedy: the calls since runStart are held back while some distance still repeats all of
// them; when none does, they are written out as one run and the call starts afresh.
void Encode(StreamEncoder& encoder, Symbol symbol) {
    for (;;) {
        // Nothing is held back: every distance the history allows is tried afresh. Example: after
        // A, B, a new A matches distance 2 and is held; a following B keeps distance 2; a C then
        // matches nothing, so the run (distance 2, length 2) is flushed and C is tried again
        // afresh.
        bool fresh = encoder.runStart == encoder.count;
        uint64_t pool = fresh ? AllDistances(encoder.count) : encoder.candidates;
        uint64_t kept = Matching(encoder, pool, symbol);
        if (kept != 0) {
            encoder.candidates = kept;
            Push(encoder.history, encoder.count, symbol);
            return;
        }
        // With nothing held and no match, the call is written in full and runStart moves past it,
        // so it is not held.
        if (fresh) {
            PutCall(encoder.out, symbol);
            Push(encoder.history, encoder.count, symbol);
            encoder.runStart = encoder.count;
            return;
        }
        // After a flush the next pass is fresh, so the loop ends within two passes.
        FlushRun(encoder);
    }
}

void FlushRun(StreamEncoder& encoder) {
    uint64_t length = encoder.count - encoder.runStart;
    if (length == 0) {
        return;
    }
    if (length < MinRun) {
        for (uint64_t i = encoder.runStart; i < encoder.count; ++i) {
            PutCall(encoder.out, encoder.history[i % HistorySize]);
        }
    } else {
        encoder.out.push_back(TagRun);
        // Every candidate repeats all the held calls; the lowest is taken.
        encoder.out.push_back(static_cast<uint8_t>(std::countr_zero(encoder.candidates) + 1));
        PutNumber(encoder.out, length);
    }
    encoder.runStart = encoder.count;
}

void EncodeEnd(StreamEncoder& encoder, const Ending& ending) {
    // Held calls are flushed first so they precede the record, as the decoder replays them in
    // stream order.
    FlushRun(encoder);
    encoder.out.push_back(TagEnd);
    PutNumber(encoder.out, ending.duringCall ? 1 : 0);
    if (ending.duringCall) {
        encoder.out.push_back(static_cast<uint8_t>(ending.call));
        PutNumber(encoder.out, ending.input);
    }
    PutNumber(encoder.out, ending.code);
}

void EncodeQuit(StreamEncoder& encoder, Call call, uint64_t input) {
    FlushRun(encoder);
    encoder.out.push_back(TagQuit);
    // The call byte is raw, which ReadCallInProgress expects and checks with IsCall.
    encoder.out.push_back(static_cast<uint8_t>(call));
    PutNumber(encoder.out, input);
}

void EncodeCheckpoint(StreamEncoder& encoder, const Checkpoint& checkpoint) {
    FlushRun(encoder);
    encoder.out.push_back(TagCheckpoint);
    PutCheckText(encoder.out, checkpoint.label);
    size_t count =
        checkpoint.values.size() < MostCheckValues ? checkpoint.values.size() : MostCheckValues;
    PutNumber(encoder.out, count);
    for (size_t i = 0; i < count; ++i) {
        PutCheckText(encoder.out, checkpoint.values[i].name);
        PutNumber(encoder.out, checkpoint.values[i].value);
    }
}

void StartDecoding(StreamDecoder& decoder, const uint8_t* data, size_t size) {
    // Resets the history, count and any run; the bytes are not copied, so they must outlive the
    // decoding.
    decoder = StreamDecoder{};
    decoder.data = data;
    decoder.size = size;
}

Next DecodeNext(StreamDecoder& decoder, Symbol& symbol) {
    // A left count of 0 means no run is playing, so a new token is read.
    if (decoder.left == 0) {
        if (decoder.offset >= decoder.size) {
            return Next::OutOfData;
        }
        Token token;
        std::string reason;
        if (!ReadToken(decoder.data, decoder.size, decoder.offset, token, reason)) {
            return Next::Corrupt;
        }
        // End, quit and checkpoint records neither count nor enter the history, just as in the
        // encoder, so run distances count calls only.
        if (token.kind == TokenKind::End) {
            decoder.ending = token.ending;
            return Next::End;
        }
        if (token.kind == TokenKind::Quit) {
            decoder.ending = token.ending;
            return Next::Quit;
        }
        if (token.kind == TokenKind::Checkpoint) {
            decoder.checkpoint = std::move(token.checkpoint);
            return Next::Checkpoint;
        }
        if (token.kind == TokenKind::Call) {
            symbol = token.symbol;
            Push(decoder.history, decoder.count, symbol);
            return Next::Symbol;
        }
        if (!RunFits(token, decoder.count, reason)) {
            return Next::Corrupt;
        }
        decoder.distance = token.distance;
        decoder.left = token.length;
    }
    // Calls a run produces enter the history, so a run may be longer than its distance: after A,
    // B, distance 2 and length 5 give A, B, A, B, A.
    symbol = decoder.history[(decoder.count - decoder.distance) % HistorySize];
    Push(decoder.history, decoder.count, symbol);
    --decoder.left;
    return Next::Symbol;
}

bool CheckTokens(const uint8_t* data, size_t size, uint64_t& calls, bool& ended,
                 size_t& faultOffset, std::string& reason) {
    // calls and ended carry over from earlier blocks, so distances and a prior end record are
    // judged across the whole recording.
    size_t offset = 0;
    while (offset < size) {
        // Set before each token, so a failure reports where the bad token starts.
        faultOffset = offset;
        if (ended) {
            reason = "calls after the end record";
            return false;
        }
        Token token;
        if (!ReadToken(data, size, offset, token, reason)) {
            return false;
        }
        if (token.kind == TokenKind::Call) {
            ++calls;
        } else if (token.kind == TokenKind::Run) {
            if (!RunFits(token, calls, reason)) {
                return false;
            }
            calls += token.length;
        } else if (token.kind == TokenKind::End) {
            ended = true;
        }
    }
    return true;
}

void PutNumber(std::vector<uint8_t>& out, uint64_t value) {
    // Writes seven bits per byte, lowest first, with the high bit marking more bytes to come: 300
    // gives 0xAC 0x02.
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// The buffer must hold 10 bytes, enough for any 64-bit value.
size_t PutNumber(uint8_t* out, uint64_t value) {
    size_t length = 0;
    while (value >= 0x80) {
        out[length++] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    out[length++] = static_cast<uint8_t>(value);
    return length;
}

bool GetNumber(const uint8_t* data, size_t size, size_t& offset, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (offset >= size) {
            return false;
        }
        uint8_t byte = data[offset++];
        // The tenth byte holds only bit 63, so any value above 1 there, including one with the
        // continue bit, overflows 64 bits.
        if (shift == 63 && byte > 1) {
            return false;  // more than 64 bits
        }
        value |= uint64_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace platform::replay
