/*
 * Reads and writes the recording file. Its layout is a header (the mark, a format version, the
 * program text, one size-and-hash mark per data file, then a check value over everything before
 * it), followed by blocks. Each block holds a tag, the token length, the call count, the tokens
 * and a check over the whole block. EncodeHeader and EncodeBlock build these pieces, and
 * ParseRecording reads them back through a Reader cursor. Data files are marked by their size and
 * an FNV-1a hash that skips the score fields, so best scores written during play leave the mark
 * unchanged.
 */
#include "platform/replay/replay_file.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/host_file.h"
#include "platform/replay/replay_stream.h"

namespace platform::replay {
namespace {

// Every check value takes 8 little-endian bytes, the full width of the 64-bit hash.
constexpr size_t CheckBytes = 8;

// Writes the low `bytes` bytes of the value, least significant first: 0x0102 with 2 bytes gives 02
// 01.
void PutLittle(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The length must fit its one byte, so longer texts are cut: a 300-character text is stored as its
// first 255.
void PutShortText(std::vector<uint8_t>& out, const std::string& text) {
    size_t length = text.size() < 255 ? text.size() : 255;
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<long>(length));
}

// Reads the header's fields in order; every read fails past the end.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t offset = 0;

    // The test counts the bytes left rather than adding to offset, so it cannot wrap. Offset never
    // passes the end, because every advance here and in ReadBlock is checked first. On failure the
    // value is left untouched.
    bool Little(uint64_t& value, int count) {
        if (bytes.size() - offset < static_cast<size_t>(count)) {
            return false;
        }
        value = 0;
        for (int i = 0; i < count; ++i) {
            value |= uint64_t{bytes[offset++]} << (8 * i);
        }
        return true;
    }
    bool ShortText(std::string& text) {
        uint64_t length = 0;
        // The length byte stays consumed even when the text then runs past the end.
        if (!Little(length, 1) || bytes.size() - offset < length) {
            return false;
        }
        text.assign(bytes.begin() + static_cast<long>(offset),
                    bytes.begin() + static_cast<long>(offset + length));
        offset += length;
        return true;
    }
};

bool ReadMark(Reader& reader, DataFileMark& mark) {
    uint64_t present = 0;
    // Any presence byte other than 0 or 1 counts as damage.
    if (!reader.ShortText(mark.name) || !reader.Little(present, 1) || present > 1) {
        return false;
    }
    mark.present = present == 1;
    return reader.Little(mark.size, 8) && reader.Little(mark.hash, 8);
}

bool ReadHeaderFields(Reader& reader, Header& header) {
    uint64_t count = 0;
    if (!reader.ShortText(header.program) || !reader.Little(count, 1)) {
        return false;
    }
    // The count is a single byte, so a header holds at most 255 marks.
    header.files.resize(count);
    for (DataFileMark& mark : header.files) {
        if (!ReadMark(reader, mark)) {
            return false;
        }
    }
    uint64_t check = 0;
    // The check covers every byte from the start of the mark to here, matching EncodeHeader, which
    // hashes its output before appending the check.
    size_t checked = reader.offset;
    return reader.Little(check, CheckBytes) && check == Fnv1a64(reader.bytes.data(), checked);
}

bool ReadHeader(Reader& reader, Header& header, std::string& error) {
    uint64_t version = 0;
    if (reader.bytes.size() < sizeof Magic ||
        std::memcmp(reader.bytes.data(), Magic, sizeof Magic) != 0) {
        error = "not a recording (it does not begin with the recording mark)";
        return false;
    }
    reader.offset = sizeof Magic;
    if (!reader.Little(version, 2)) {
        error = "cut short inside its header";
        return false;
    }
    header.version = static_cast<uint16_t>(version);
    // Both older and newer versions are refused. Only the newer case adds advice to use the later
    // program.
    if (header.version < OldestFormatVersion || header.version > FormatVersion) {
        error = "recording format version " + std::to_string(header.version) +
                " is not one this program plays (it plays versions " +
                std::to_string(OldestFormatVersion) + " to " + std::to_string(FormatVersion) + ")" +
                (header.version > FormatVersion
                     ? ": a later version of the program made it; play it with that version"
                     : "");
        return false;
    }
    if (!ReadHeaderFields(reader, header)) {
        error = "its header is damaged";
        return false;
    }
    return true;
}

std::string Position(size_t offset, uint64_t calls) {
    return "at byte " + std::to_string(offset) + " (after call " + std::to_string(calls) + ")";
}

// Cut means the bytes end inside a block, which is taken as a recording cut short rather than as
// damage.
enum class BlockResult { Whole, Cut, Corrupt };

// One block at reader.offset: appended to the recording when whole.
BlockResult ReadBlock(Reader& reader, Recording& recording, std::string& error) {
    const std::vector<uint8_t>& bytes = reader.bytes;
    size_t start = reader.offset;
    // Indexing is in range because ParseRecording calls this only while offset is below the size.
    if (bytes[start] != TagBlock) {
        error = "damaged " + Position(start, recording.calls) + ": no block begins there";
        return BlockResult::Corrupt;
    }
    size_t offset = start + 1;
    uint64_t length = 0;
    uint64_t calls = 0;
    if (!GetNumber(bytes.data(), bytes.size(), offset, length)) {
        return BlockResult::Cut;
    }
    // The length is bounded before `length + CheckBytes` below, so that sum cannot wrap.
    if (length > LargestBlock) {
        error = "damaged " + Position(start, recording.calls) + ": a block of impossible size";
        return BlockResult::Corrupt;
    }
    // A block with 10 token bytes needs 18 more bytes after its call count; fewer means the file
    // stops inside it.
    if (!GetNumber(bytes.data(), bytes.size(), offset, calls) ||
        bytes.size() - offset < length + CheckBytes) {
        return BlockResult::Cut;
    }
    reader.offset = offset + length;
    uint64_t check = 0;
    reader.Little(check, CheckBytes);
    // The check spans the tag, both numbers and the tokens.
    if (check != Fnv1a64(bytes.data() + start, offset + length - start)) {
        error = "damaged " + Position(start, recording.calls) + ": a block fails its check";
        return BlockResult::Corrupt;
    }
    // CheckTokens counts calls on from the running total and may set ended. The block's stated
    // count must equal the increase: with 100 calls so far and a block saying 5, its tokens must
    // bring the total to 105.
    uint64_t counted = recording.calls;
    size_t fault = 0;
    std::string reason;
    if (!CheckTokens(bytes.data() + offset, length, counted, recording.ended, fault, reason) ||
        counted - recording.calls != calls) {
        // The reason is empty when the tokens are valid but the count disagrees.
        if (reason.empty()) {
            reason = "a block holds other calls than it says";
        }
        error = "damaged " + Position(offset + fault, counted) + ": " + reason;
        return BlockResult::Corrupt;
    }
    // The count and tokens are committed only after every check has passed.
    recording.calls = counted;
    recording.tokens.insert(recording.tokens.end(), bytes.begin() + static_cast<long>(offset),
                            bytes.begin() + static_cast<long>(offset + length));
    return BlockResult::Whole;
}

std::string Hex(uint64_t value) {
    char text[17];
    // Sixteen zero-padded hex digits plus the terminator fill the 17 bytes.
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

std::string Describe(const DataFileMark& mark) {
    if (!mark.present) {
        return "missing";
    }
    return std::to_string(mark.size) + " bytes, FNV-1a " + Hex(mark.hash);
}

}  // namespace

// Each byte is XORed in, then the hash is multiplied by the 64-bit FNV prime. Starting from a
// given hash lets a caller continue one hash over several pieces.
uint64_t Fnv1a64(const uint8_t* data, size_t size, uint64_t hash) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 0x100000001B3ull;
    }
    return hash;
}

uint64_t HashWithoutScores(const std::vector<uint8_t>& bytes, const ScoreFields& scores) {
    // With no record size, or a score field reaching past its record, the whole file is hashed.
    bool fits = scores.recordSize != 0 && scores.offset + scores.size <= scores.recordSize;
    if (!fits) {
        return Fnv1a64(bytes.data(), bytes.size());
    }
    uint64_t hash = FnvBasis;
    size_t at = 0;
    // With record size 10, field offset 4, field size 2 and 25 bytes, this hashes bytes 0-3, then
    // 6-13, then 16-24. The trailing partial record is hashed whole, and the size mark still
    // counts all 25 bytes.
    for (size_t record = 0; bytes.size() - record >= scores.recordSize;
         record += scores.recordSize) {
        hash = Fnv1a64(bytes.data() + at, record + scores.offset - at, hash);
        at = record + scores.offset + scores.size;
    }
    return Fnv1a64(bytes.data() + at, bytes.size() - at, hash);
}

bool MarkDataFile(const std::string& name, const std::string& path, DataFileMark& mark,
                  std::string& error, const ScoreFields& scores) {
    mark = DataFileMark{};
    mark.name = name;
    // An empty path means the file was not found: the mark keeps only its name, absent, and that
    // is not an error.
    if (path.empty()) {
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        error = "cannot read the data file " + path;
        return false;
    }
    mark.present = true;
    mark.size = bytes.size();
    mark.hash = HashWithoutScores(bytes, scores);
    return true;
}

bool FirstDifference(const std::vector<DataFileMark>& recorded,
                     const std::vector<DataFileMark>& here, DataFileMark& then, DataFileMark& now) {
    // Each recorded mark is compared in order against the present mark with the same name; the
    // last one wins if several match, and none found means missing. Present files that were never
    // recorded are not compared.
    for (const DataFileMark& mark : recorded) {
        now = DataFileMark{mark.name, false, 0, 0};
        for (const DataFileMark& found : here) {
            if (found.name == mark.name) {
                now = found;
            }
        }
        if (!(now == mark)) {
            then = mark;
            return true;
        }
    }
    return false;
}

std::string DataFileDifference(const std::vector<DataFileMark>& recorded,
                               const std::vector<DataFileMark>& here) {
    DataFileMark then;
    DataFileMark now;
    if (!FirstDifference(recorded, here, then, now)) {
        return {};
    }
    // With no difference the function returned an empty text above, so callers can test for
    // emptiness.
    return then.name + " differs: when recorded " + Describe(then) + ", here " + Describe(now);
}

// Writes the fields in exactly the order ReadHeader reads them.
std::vector<uint8_t> EncodeHeader(const Header& header) {
    std::vector<uint8_t> out(std::begin(Magic), std::end(Magic));
    PutLittle(out, header.version, 2);
    PutShortText(out, header.program);
    out.push_back(static_cast<uint8_t>(header.files.size()));
    for (const DataFileMark& mark : header.files) {
        PutShortText(out, mark.name);
        out.push_back(mark.present ? 1 : 0);
        PutLittle(out, mark.size, 8);
        PutLittle(out, mark.hash, 8);
    }
    PutLittle(out, Fnv1a64(out.data(), out.size()), CheckBytes);
    return out;
}

// The token length and call count use PutNumber, whose encoding ReadBlock reads back with
// GetNumber.
std::vector<uint8_t> EncodeBlock(const std::vector<uint8_t>& tokens, uint64_t calls) {
    std::vector<uint8_t> out{TagBlock};
    PutNumber(out, tokens.size());
    PutNumber(out, calls);
    out.insert(out.end(), tokens.begin(), tokens.end());
    PutLittle(out, Fnv1a64(out.data(), out.size()), CheckBytes);
    return out;
}

bool ParseRecording(const std::vector<uint8_t>& bytes, Recording& recording, std::string& error) {
    recording = Recording{};
    Reader reader{bytes};
    if (!ReadHeader(reader, recording.header, error)) {
        return false;
    }
    // Blocks are read until the bytes run out.
    while (reader.offset < bytes.size()) {
        // No bytes may follow the token that ends the session.
        if (recording.ended) {
            error = "damaged " + Position(reader.offset, recording.calls) +
                    ": data after the end of the session";
            return false;
        }
        size_t start = reader.offset;
        BlockResult result = ReadBlock(reader, recording, error);
        if (result == BlockResult::Corrupt) {
            return false;
        }
        // A cut block is dropped and its start kept as cutAt. The whole blocks before it remain
        // playable.
        if (result == BlockResult::Cut) {
            recording.cutAt = start;
            return true;
        }
    }
    // A recording without an end token is marked as cut at its last byte.
    if (!recording.ended) {
        recording.cutAt = bytes.size();
    }
    return true;
}

}  // namespace platform::replay
