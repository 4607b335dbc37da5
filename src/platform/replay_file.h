// A recording's file: a header that names the program and the data files it ran with, then
// blocks of the call stream, each with its own check so that a recording cut short by a kill
// keeps every whole block before the cut. The layout is described in docs/replay-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::replay {

constexpr uint8_t Magic[8] = {'R', 'B', 'X', '3', 'R', 'E', 'C', 0x1A};
constexpr uint16_t FormatVersion = 2;        // written: checkpoints and quits in the stream
constexpr uint16_t OldestFormatVersion = 1;  // still played: no checkpoints
constexpr uint8_t TagBlock = 'B';
constexpr size_t LargestBlock = size_t{1} << 20;

constexpr uint64_t FnvBasis = 0xCBF29CE484222325ull;
uint64_t Fnv1a64(const uint8_t* data, size_t size, uint64_t hash = FnvBasis);

// A data file as it stood when the recording began.
struct DataFileMark {
    std::string name;  // as the game spells it
    bool present = false;
    uint64_t size = 0;
    uint64_t hash = 0;  // FNV-1a 64 of its bytes
    bool operator==(const DataFileMark&) const = default;
};

struct Header {
    uint16_t version = FormatVersion;
    std::string program;  // the program's version
    std::vector<DataFileMark> files;
};

// Marks the file found at path (an empty path: the file was not found).
bool MarkDataFile(const std::string& name, const std::string& path, DataFileMark& mark,
                  std::string& error);
// Empty when the marks agree; else a sentence naming the first file that differs.
std::string DataFileDifference(const std::vector<DataFileMark>& recorded,
                               const std::vector<DataFileMark>& here);

std::vector<uint8_t> EncodeHeader(const Header& header);
std::vector<uint8_t> EncodeBlock(const std::vector<uint8_t>& tokens, uint64_t calls);

struct Recording {
    Header header;
    std::vector<uint8_t> tokens;  // the tokens of every whole block, in order
    uint64_t calls = 0;           // the calls they hold
    bool ended = false;           // they close with the end record
    size_t cutAt = 0;             // where a recording cut short stops being whole; 0 if it is
};

// Reads a recording's bytes; false with a message naming the fault and where it lies.
bool ParseRecording(const std::vector<uint8_t>& bytes, Recording& recording, std::string& error);

// The most a recording to play may hold: hours of play take a few megabytes, and playing one
// back holds it in memory about twice over.
constexpr size_t LargestRecording = size_t{64} << 20;

enum class ReadResult { Read, CannotRead, TooLarge };
// Reads a whole file of at most limit bytes; of a larger one (or an endless one) no more than
// the limit and a block is read.
ReadResult ReadFileUpTo(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace platform::replay
