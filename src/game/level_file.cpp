#include "game/level_file.h"

#include <algorithm>
#include <vector>

#include "game/cave_model.h"
#include "platform/files.h"
#include "support/runtime.h"

namespace game {
namespace {

struct LevelFileState {
    platform::files::File* file = nullptr;
    std::string path;  // every link resolved, so that a rewrite replaces the real file
};

LevelFileState levelFile;

platform::files::File* OpenFile() {
    if (levelFile.file == nullptr) {
        support::RunTimeError(support::FileNotOpen);
    }
    return levelFile.file;
}

uint32_t FileSize() {
    uint32_t size = 0;
    if (platform::files::Size(OpenFile(), size) != platform::files::Ok) {
        support::RunTimeError(support::DiskReadError);
    }
    return size;
}

void ReadAt(uint32_t position, uint8_t* bytes, uint32_t count) {
    uint32_t got = 0;
    if (platform::files::Seek(OpenFile(), position) != platform::files::Ok ||
        platform::files::Read(levelFile.file, bytes, count, got) != platform::files::Ok ||
        got != count) {
        support::RunTimeError(support::DiskReadError);
    }
}

uint32_t RecordPosition(int n) { return static_cast<uint32_t>(n) * LevelRecordSize; }

}  // namespace

bool OpenLevelFile() {
    CloseLevelFile();
    std::string name = platform::files::MatchName(".", LevelFileName);
    std::string path = name.empty() ? "" : platform::files::ResolvedPath(name);
    size_t slash = path.find_last_of('/');
    // The file is rewritten by replacing it, so its folder must take a new file too.
    if (path.empty() || !platform::files::IsWritable(path) ||
        !platform::files::IsWritable(path.substr(0, slash + 1))) {
        return false;
    }
    platform::files::File* file = nullptr;
    if (platform::files::Open(path, platform::files::Access::ReadWrite, file) !=
        platform::files::Ok) {
        return false;
    }
    levelFile = LevelFileState{file, path};
    return true;
}

int LevelCount() {
    return static_cast<int>(std::min<uint32_t>(FileSize() / LevelRecordSize, MostLevels));
}

void ReadLevel(int n) {
    uint8_t bytes[LevelRecordSize];
    ReadAt(RecordPosition(n), bytes, LevelRecordSize);
    DecodeRecord(bytes, HeldRecord());
}

void WriteLevel(int n) {
    // The new contents are the file as it stands with the record replaced.
    uint32_t size = FileSize();
    uint32_t position = RecordPosition(n);
    std::vector<uint8_t> contents(std::max<uint32_t>(size, position + LevelRecordSize));
    ReadAt(0, contents.data(), size);
    EncodeRecord(HeldRecord(), contents.data() + position);
    // A file removed or replaced behind our back is left as it is.
    if (!platform::files::SameFile(levelFile.file, levelFile.path) ||
        platform::files::ReplaceContents(levelFile.path, contents.data(),
                                         static_cast<uint32_t>(contents.size())) !=
            platform::files::Ok) {
        support::RunTimeError(support::DiskWriteError);
    }
    // The open handle still reads the replaced file: open the new one in its place.
    platform::files::Close(levelFile.file);
    levelFile.file = nullptr;
    if (platform::files::Open(levelFile.path, platform::files::Access::ReadWrite, levelFile.file) !=
        platform::files::Ok) {
        support::RunTimeError(support::DiskWriteError);
    }
}

void CloseLevelFile() {
    if (levelFile.file == nullptr) {
        return;
    }
    int result = platform::files::Close(levelFile.file);
    levelFile = LevelFileState{};
    if (result != platform::files::Ok) {
        support::RunTimeError(support::DiskWriteError);
    }
}

void RecordBestScore(int n, uint16_t score) {
    ReadLevel(n);
    LevelRecord& record = HeldRecord();
    if (score > record.BestScore && score < 10000) {
        record.BestScore = score;
    }
    WriteLevel(n);
}

void ResetLevelFile() {
    if (levelFile.file != nullptr) {
        platform::files::Close(levelFile.file);
    }
    levelFile = LevelFileState{};
}

}  // namespace game
