#include "platform/host_file.h"

#include <cstdint>
#include <cstdio>

namespace platform {

ReadResult ReadFileUpTo(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
    // Plain reads: a stream reading a folder, say, throws where this reports a failure.
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return ReadResult::CannotRead;
    }
    uint8_t block[64 * 1024];
    size_t got = 0;
    bool tooLarge = false;
    while (!tooLarge && (got = std::fread(block, 1, sizeof block, file)) > 0) {
        // An endless file (a device, a pipe) stops here too.
        tooLarge = got > limit - bytes.size();
        if (!tooLarge) {
            bytes.insert(bytes.end(), block, block + got);
        }
    }
    bool read = std::ferror(file) == 0;
    std::fclose(file);
    if (tooLarge) {
        bytes.clear();
        return ReadResult::TooLarge;
    }
    return read ? ReadResult::Read : ReadResult::CannotRead;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    return ReadFileUpTo(path, SIZE_MAX, bytes) == ReadResult::Read;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::vector<uint8_t> read;
    bool whole = ReadWholeFile(path, read);
    bytes.assign(read.begin(), read.end());
    return whole;
}

}  // namespace platform
