// The stream of device calls inside a recording: every call the program made, in order, as a
// compact run of tokens. A token is one call written out in full, a run that repeats the calls
// of the last D calls N times over (so alternating calls, steady clock steps and long quiet
// stretches collapse into one token), the session being ended from outside (the window closed)
// during a call, a checkpoint of the game's state, or the end of the session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::replay {

// The kinds of device call a recording holds; the numbers are the tags of their tokens.
enum class Call : uint8_t {
    Clock = 1,     // time of day, hundredths since midnight
    KeyTest = 2,   // is a key waiting: 0 or 1
    KeyRead = 3,   // the byte a key read gave
    Switches = 4,  // the joystick switch byte
    Axes = 5,      // the four joystick axis readings, 16 bits each, joystick 1 x first
    Pause = 6,     // a timed pause: the milliseconds the program asked for
};

const char* CallName(Call kind);
bool IsCall(uint8_t tag);

constexpr uint32_t HundredthsPerDay = 24u * 3600u * 100u;

// One call as stored. A clock reading is stored as its step from the reading before (from 0
// for the first), so that a steady clock repeats as a run.
struct Symbol {
    Call kind = Call::Clock;
    uint64_t payload = 0;
    bool operator==(const Symbol&) const = default;
};

// How the session ended: the program called its exit, or the session was ended from outside
// (the window closed, a script's end) while a call was in progress.
struct Ending {
    bool duringCall = false;
    Call call = Call::Clock;  // the call in progress, when duringCall
    uint64_t input = 0;       // its input (a pause's milliseconds)
    uint32_t code = 0;        // the exit code
};

// A checkpoint: where the game stood at a moment every run of the session reaches (a level's
// end), as named values, so that a playback can say which of them differs.
struct CheckValue {
    std::string name;
    uint64_t value = 0;
    bool operator==(const CheckValue&) const = default;
};
struct Checkpoint {
    std::string label;
    std::vector<CheckValue> values;
    bool operator==(const Checkpoint&) const = default;
};
constexpr size_t LongestCheckText = 64;  // a label's or a value name's bytes
constexpr size_t MostCheckValues = 64;

constexpr uint8_t TagRun = 0x10;
constexpr uint8_t TagEnd = 0x20;
constexpr uint8_t TagQuit = 0x30;
constexpr uint8_t TagCheckpoint = 0x40;
constexpr uint32_t Window = 64;  // a run repeats at most the last 64 calls
constexpr size_t HistorySize = 128;

struct StreamEncoder {
    Symbol history[HistorySize];
    uint64_t count = 0;        // calls so far
    uint64_t runStart = 0;     // the first call not yet written out
    uint64_t candidates = 0;   // bit D-1: the calls since runStart repeat those D back
    std::vector<uint8_t> out;  // tokens written and not yet taken
};

void Encode(StreamEncoder& encoder, Symbol symbol);
// Writes out the calls still held back; the next call starts a fresh run.
void FlushRun(StreamEncoder& encoder);
void EncodeEnd(StreamEncoder& encoder, const Ending& ending);
// The session is ended from outside during a call (its kind and input): the game's shut-down
// follows, and the call itself is never finished unless that shut-down returns at once.
void EncodeQuit(StreamEncoder& encoder, Call call, uint64_t input);
// Texts longer than LongestCheckText and values past MostCheckValues are left out.
void EncodeCheckpoint(StreamEncoder& encoder, const Checkpoint& checkpoint);

enum class Next { Symbol, Quit, Checkpoint, End, OutOfData, Corrupt };

struct StreamDecoder {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    Symbol history[HistorySize];
    uint64_t count = 0;     // calls decoded so far
    uint32_t distance = 0;  // the run being played
    uint64_t left = 0;      // its calls still to come
    Ending ending;          // after Next::End; after Next::Quit, the call it came during
    Checkpoint checkpoint;  // after Next::Checkpoint
};

void StartDecoding(StreamDecoder& decoder, const uint8_t* data, size_t size);
Next DecodeNext(StreamDecoder& decoder, Symbol& symbol);

// Checks the tokens of one block without playing them: tags, numbers, run distances (calls is
// the count before the block and after it). False with the block offset of the fault.
bool CheckTokens(const uint8_t* data, size_t size, uint64_t& calls, bool& ended,
                 size_t& faultOffset, std::string& reason);

// Unsigned LEB128 numbers, as every number in the stream is written.
void PutNumber(std::vector<uint8_t>& out, uint64_t value);
size_t PutNumber(uint8_t* out, uint64_t value);  // at most 10 bytes; gives how many
bool GetNumber(const uint8_t* data, size_t size, size_t& offset, uint64_t& value);

}  // namespace platform::replay
