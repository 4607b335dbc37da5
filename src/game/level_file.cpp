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

// Another game on the same file may have rewritten it since it was opened: the rewrite is made
// from the file as it is under the lock that every rewrite holds, so that no best score written
// meanwhile is lost. A file that no longer holds the same level n (it was removed, or replaced by
// another file) is left as it is.
void LockForRewrite(int n) {
    uint8_t opened[LevelRecordSize];
    ReadAt(RecordPosition(n), opened, LevelRecordSize);
    platform::files::File* locked = nullptr;
    if (platform::files::OpenLocked(levelFile.path, locked) != platform::files::Ok) {
        support::RunTimeError(support::DiskWriteError);
    }
    platform::files::Close(levelFile.file);
    levelFile.file = locked;
    uint8_t now[LevelRecordSize];
    if (FileSize() < RecordPosition(n) + LevelRecordSize) {
        support::RunTimeError(support::DiskWriteError);
    }
    ReadAt(RecordPosition(n), now, LevelRecordSize);
    // The best score is the one field that a rewrite changes.
    if (!std::equal(opened + 2, opened + LevelRecordSize, now + 2)) {
        support::RunTimeError(support::DiskWriteError);
    }
}

// Writes the held record as record n of the locked file, then gives the lock up.
void ReplaceRecord(int n) {
    uint32_t size = FileSize();
    std::vector<uint8_t> contents(size);
    ReadAt(0, contents.data(), size);
    EncodeRecord(HeldRecord(), contents.data() + RecordPosition(n));
    if (platform::files::ReplaceContents(levelFile.path, contents.data(), size) !=
        platform::files::Ok) {
        support::RunTimeError(support::DiskWriteError);
    }
    // The locked handle still reads the replaced file: open the new one in its place.
    platform::files::File* renewed = nullptr;
    if (platform::files::Open(levelFile.path, platform::files::Access::ReadWrite, renewed) !=
        platform::files::Ok) {
        support::RunTimeError(support::DiskWriteError);
    }
    platform::files::Close(levelFile.file);
    levelFile.file = renewed;
}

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
    LockForRewrite(n);
    ReplaceRecord(n);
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
    LockForRewrite(n);
    ReadLevel(n);
    LevelRecord& record = HeldRecord();
    if (score > record.BestScore && score < 10000) {
        record.BestScore = score;
    }
    ReplaceRecord(n);
}

void ResetLevelFile() {
    if (levelFile.file != nullptr) {
        platform::files::Close(levelFile.file);
    }
    levelFile = LevelFileState{};
}

}  // namespace game
