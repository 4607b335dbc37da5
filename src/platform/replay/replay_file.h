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
constexpr uint16_t FormatVersion = 3;        // written: the level file marked without its scores
constexpr uint16_t OldestFormatVersion = 1;  // still played: version 2, with the level file marked
                                             // whole; version 1, also without checkpoints
constexpr uint16_t FirstVersionLeavingOutScores = 3;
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

// The fields of a data file that the game writes into it (the level file's best scores): in
// every whole record of recordSize bytes, size bytes from offset on. Left out of the file's
// hash, so that a recording plays whatever best scores the player's level file holds.
struct ScoreFields {
    uint64_t recordSize = 0;  // 0: the game writes nothing into the file
    uint64_t offset = 0;
    uint64_t size = 0;
};

// FNV-1a 64 of the bytes, the score fields left out.
uint64_t HashWithoutScores(const std::vector<uint8_t>& bytes, const ScoreFields& scores);

// Marks the file found at path (an empty path: the file was not found), its score fields left
// out of the hash.
bool MarkDataFile(const std::string& name, const std::string& path, DataFileMark& mark,
                  std::string& error, const ScoreFields& scores = {});
// The first recorded mark that differs from the one here (a missing file's when there is none
// here); false when every one agrees.
bool FirstDifference(const std::vector<DataFileMark>& recorded,
                     const std::vector<DataFileMark>& here, DataFileMark& then, DataFileMark& now);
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

}  // namespace platform::replay
