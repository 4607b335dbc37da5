// Whole files of the host read at once: recordings, scripts, and the data the tools and tests
// look at. Plain reads, so that a folder or a device named by mistake is a failure, not a throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ReadResult { Read, CannotRead, TooLarge };

// Reads a whole file of at most limit bytes; of a larger one (or an endless one) no more than
// the limit and a block is read, and nothing is kept.
ReadResult ReadFileUpTo(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace platform
