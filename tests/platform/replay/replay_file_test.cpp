/*
 * Tests the recording file format. A header from EncodeHeader is followed by blocks from
 * EncodeBlock, each wrapping StreamEncoder tokens with their call count. ParseRecording reads
 * these back into a Recording with its header, call count, ended flag and cut position. The tests
 * build a sample recording and damage it to see which faults are refused with a message and which
 * are read as a recording cut after its last whole block. They also pin the FNV-1a 64 hash and the
 * comparison of data file marks.
 */
#include "platform/replay/replay_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/replay/replay_stream.h"
#include "temp_dir.h"

namespace {

using namespace platform::replay;

Header SampleHeader() {
    Header header;
    header.program = "0.1.0";
    // One file marked present with its size and hash, and one marked absent with zeros.
    header.files = {{"rombix3.DAT", true, 5558, 0x1234}, {"rombix3.spr", false, 0, 0}};
    return header;
}

// Tokens for a number of key tests, and the end of the session when asked.
std::vector<uint8_t> Tokens(int keyTests, bool end) {
    StreamEncoder encoder;
    for (int i = 0; i < keyTests; ++i) {
        // Only every third key test (i = 0, 3, 6, ...) finds a key, so the values repeat in short
        // runs.
        Encode(encoder, Symbol{Call::KeyTest, static_cast<uint64_t>(i % 3 == 0)});
    }
    if (end) {
        EncodeEnd(encoder, Ending{false, Call::Clock, 0, 0});
    } else {
        // A block that does not end the session must still flush its pending run, or its tokens
        // would stop short.
        FlushRun(encoder);
    }
    return encoder.out;
}

// A header, a block of 10 calls, a block of 20 calls and the end.
std::vector<uint8_t> SampleRecording(size_t* secondBlock = nullptr) {
    std::vector<uint8_t> bytes = EncodeHeader(SampleHeader());
    // The count given to each block equals the calls its tokens hold, 10 and 20, which makes the
    // 30 checked below.
    std::vector<uint8_t> first = EncodeBlock(Tokens(10, false), 10);
    bytes.insert(bytes.end(), first.begin(), first.end());
    if (secondBlock != nullptr) {
        *secondBlock = bytes.size();
    }
    // The second block's tokens stand on their own: runs reach back only within them.
    std::vector<uint8_t> second = EncodeBlock(Tokens(20, true), 20);
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
}

TEST(ReplayFile, AWholeRecordingReadsBackWithItsHeaderAndCalls) {
    Recording recording;
    std::string error;
    ASSERT_TRUE(ParseRecording(SampleRecording(), recording, error)) << error;
    EXPECT_EQ(recording.header.version, FormatVersion);
    EXPECT_EQ(recording.header.program, "0.1.0");
    EXPECT_EQ(recording.header.files, SampleHeader().files);
    EXPECT_EQ(recording.calls, 30u);
    EXPECT_TRUE(recording.ended);
    // A cutAt of 0 means the recording was read to its end.
    EXPECT_EQ(recording.cutAt, 0u);
}

struct Fault {
    const char* name;
    std::function<void(std::vector<uint8_t>&, size_t second)> spoil;
    // The calls of the whole blocks read before a cut.
    const char* message;  // empty: the recording is read, cut short
    uint64_t callsKept;
};

TEST(ReplayFile, ARecordingOfTheFirstFormatStillReads) {
    Header header = SampleHeader();
    // A version 1 header followed by the same kind of block must still parse, keeping version 1 in
    // the result.
    header.version = 1;
    std::vector<uint8_t> bytes = EncodeHeader(header);
    std::vector<uint8_t> block = EncodeBlock(Tokens(10, true), 10);
    bytes.insert(bytes.end(), block.begin(), block.end());
    Recording recording;
    std::string error;
    ASSERT_TRUE(ParseRecording(bytes, recording, error)) << error;
    EXPECT_EQ(recording.header.version, 1);
    EXPECT_EQ(recording.calls, 10u);
    EXPECT_TRUE(recording.ended);
}

TEST(ReplayFile, DamageIsRefusedAndACutKeepsTheWholeBlocksBeforeIt) {
    const Fault cases[] = {
        {"another file", [](auto& b, size_t) { b[0] = 'P'; }, "not a recording", 0},
        {"empty", [](auto& b, size_t) { b.clear(); }, "not a recording", 0},
        {"a later format", [](auto& b, size_t) { b[8] = 4; },
         "format version 4 is not one this program plays (it plays versions 1 to 3): a later "
         "version of the program made it; play it with that version",
         0},
        {"format version 0", [](auto& b, size_t) { b[8] = 0; }, "format version 0 is not one", 0},
        {"header cut", [](auto& b, size_t) { b.resize(9); }, "cut short inside its header", 0},
        {"header byte changed", [](auto& b, size_t) { b[20] ^= 1; }, "header is damaged", 0},
        {"block byte changed", [](auto& b, size_t s) { b[s + 4] ^= 0x40; }, "fails its check", 0},
        {"no block there", [](auto& b, size_t s) { b[s] = 'X'; }, "no block begins there", 0},
        {"block of a huge size",
         [](auto& b, size_t s) {
             // Keeps only the second block's first byte, its tag, and follows it with the bytes
             // 0xFF four times and then 0x01, giving a size far beyond the nothing that follows.
             b.resize(s + 1);
             for (int i = 0; i < 4; ++i) {
                 b.push_back(0xFF);
             }
             b.push_back(0x01);
         },
         "impossible size", 0},
        {"data after the end", [](auto& b, size_t) { b.push_back(TagBlock); }, "data after the end",
         0},
        {"cut inside the last block", [](auto& b, size_t) { b.pop_back(); }, "", 10},
        {"cut right after a block", [](auto& b, size_t s) { b.resize(s); }, "", 10},
        {"cut after its header",
         [](auto& b, size_t) { b.resize(EncodeHeader(SampleHeader()).size()); }, "", 0},
    };
    // Each case damages a fresh copy of the sample, so the faults never add up.
    for (const Fault& c : cases) {
        SCOPED_TRACE(c.name);
        size_t second = 0;
        std::vector<uint8_t> bytes = SampleRecording(&second);
        c.spoil(bytes, second);
        Recording recording;
        std::string error;
        bool read = ParseRecording(bytes, recording, error);
        // An empty message marks a cut that is still read but not ended. For example, dropping the
        // last byte breaks the second block, leaving the first block's 10 calls. A cut right after
        // the header keeps 0 calls.
        if (std::string(c.message).empty()) {
            ASSERT_TRUE(read) << error;
            EXPECT_FALSE(recording.ended);
            EXPECT_NE(recording.cutAt, 0u);
            EXPECT_EQ(recording.calls, c.callsKept);
        } else {
            EXPECT_FALSE(read);
            // Messages are matched as substrings, so a case gives only the part that tells it
            // apart.
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
}

TEST(ReplayFile, ADamagedBlockIsPlacedByByteAndCall) {
    size_t second = 0;
    std::vector<uint8_t> bytes = SampleRecording(&second);
    // Flipping a bit in the second block's sixth byte must name that block's start offset and the
    // 10 calls read before it.
    bytes[second + 5] ^= 0x01;
    Recording recording;
    std::string error;
    ASSERT_FALSE(ParseRecording(bytes, recording, error));
    EXPECT_NE(error.find("at byte " + std::to_string(second) + " (after call 10)"),
              std::string::npos)
        << error;
}

TEST(ReplayFile, HashesFollowFnv1a64) {
    struct Case {
        const char* text;
        uint64_t hash;
    };
    // The empty string hashes to the FNV offset basis itself, because no bytes are mixed in.
    const Case cases[] = {
        {"", 0xCBF29CE484222325ull},
        {"a", 0xAF63DC4C8601EC8Cull},
        {"foobar", 0x85944171F73967E8ull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fnv1a64(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text)), c.hash)
            << c.text;
    }
}

TEST(ReplayFile, DataFilesAreComparedByPresenceSizeAndContent) {
    TempDir dir;
    std::string levels = dir.Write("levels", "ABCDEF");
    DataFileMark mark;
    std::string error;
    // MarkDataFile records the file's presence, size and hash under the given name; a path that
    // does not exist makes it fail.
    ASSERT_TRUE(MarkDataFile("rombix3.DAT", levels, mark, error));
    EXPECT_TRUE(mark.present);
    EXPECT_EQ(mark.size, 6u);
    EXPECT_EQ(mark.hash, Fnv1a64(reinterpret_cast<const uint8_t*>("ABCDEF"), 6));
    EXPECT_FALSE(MarkDataFile("rombix3.DAT", dir / "gone", mark, error));

    DataFileMark missing{"rombix3.spr", false, 0, 0};
    DataFileMark sprite{"rombix3.spr", true, 6, 77};
    struct Case {
        const char* name;
        std::vector<DataFileMark> recorded;
        std::vector<DataFileMark> here;
        const char* difference;  // empty: none
    };
    // A file recorded as missing and absent from the list here counts as no difference. Each other
    // case changes one of presence, size or hash.
    const Case cases[] = {
        {"the same", {sprite}, {sprite}, ""},
        {"missing both times", {missing}, {}, ""},
        {"other content", {sprite}, {{"rombix3.spr", true, 6, 78}}, "rombix3.spr differs"},
        {"other size", {sprite}, {{"rombix3.spr", true, 7, 77}}, "here 7 bytes"},
        {"gone since", {sprite}, {missing}, "here missing"},
        {"come since", {missing}, {sprite}, "when recorded missing, here 6 bytes"},
    };
    for (const Case& c : cases) {
        // DataFileDifference gives an empty string when the two lists agree, and otherwise text
        // naming the file and both states.
        std::string difference = DataFileDifference(c.recorded, c.here);
        if (std::string(c.difference).empty()) {
            EXPECT_EQ(difference, "") << c.name;
        } else {
            EXPECT_NE(difference.find(c.difference), std::string::npos) << c.name << difference;
        }
    }
}

}  // namespace
