#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <vector>

namespace platform::files {

struct File {
    std::FILE* stream;
};

namespace {

// Every file open now, so that the ones a run left open can be closed when it ends early.
struct FilesState {
    std::vector<File*> open;
    void (*replacedHook)(const std::string& path) = nullptr;
    std::string standInFor;  // resolved
    std::string standIn;
};

FilesState files;

int FromErrno(int fallback) {
    switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return AccessDenied;
        default:
            return fallback;
    }
}

}  // namespace

int Open(const std::string& path, Access access, File*& file) {
    file = nullptr;
    if (path.empty()) {
        return NotFound;
    }
    if (IsDirectory(path)) {
        return AccessDenied;
    }
    std::FILE* stream = std::fopen(path.c_str(), access == Access::Read ? "rb" : "r+b");
    if (stream == nullptr) {
        return FromErrno(AccessDenied);
    }
    file = new File{stream};
    files.open.push_back(file);
    return Ok;
}

int Read(File* file, void* buffer, uint32_t count, uint32_t& got) {
    got = static_cast<uint32_t>(std::fread(buffer, 1, count, file->stream));
    return std::ferror(file->stream) ? ReadFault : Ok;
}

int Write(File* file, const void* buffer, uint32_t count) {
    size_t written = std::fwrite(buffer, 1, count, file->stream);
    if (written != count || std::fflush(file->stream) != 0) {
        return WriteFault;
    }
    return Ok;
}

int Seek(File* file, uint32_t position) {
    return std::fseek(file->stream, static_cast<long>(position), SEEK_SET) == 0 ? Ok : ReadFault;
}

int Size(File* file, uint32_t& size) {
    struct stat info {};
    // DOS sizes are 32 bits: a larger file cannot be told apart from a small one, and a level
    // file rewritten at its cut size would lose the rest.
    if (fstat(fileno(file->stream), &info) != 0 || info.st_size > UINT32_MAX) {
        return ReadFault;
    }
    size = static_cast<uint32_t>(info.st_size);
    return Ok;
}

int Close(File* file) {
    int result = std::fclose(file->stream) == 0 ? Ok : WriteFault;
    files.open.erase(std::remove(files.open.begin(), files.open.end(), file), files.open.end());
    delete file;
    return result;
}

int OpenCount() { return static_cast<int>(files.open.size()); }

void CloseAll() {
    while (!files.open.empty()) {
        Close(files.open.back());
    }
}

bool IsOrdinaryFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string MatchName(const std::string& directory, const std::string& name) {
    std::string dir = directory.empty() ? "." : directory;
    if (IsOrdinaryFile(dir + "/" + name)) {
        return name;
    }
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) {
        return {};
    }
    std::string match;
    while (dirent* entry = readdir(stream)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0 &&
            IsOrdinaryFile(dir + "/" + entry->d_name)) {
            match = entry->d_name;
            break;
        }
    }
    closedir(stream);
    return match;
}

std::string FullPath(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    std::string absolute = path[0] == '/' ? path : CurrentDirectory() + "/" + path;
    size_t slash = absolute.find_last_of('/');
    std::string dir = absolute.substr(0, slash);
    char resolved[PATH_MAX];
    if (realpath(dir.empty() ? "/" : dir.c_str(), resolved) == nullptr) {
        return absolute;
    }
    std::string result = resolved;
    if (result != "/") {
        result += "/";
    }
    return result + absolute.substr(slash + 1);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ResolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return "";
    }
    return !files.standInFor.empty() && files.standInFor == resolved ? files.standIn : resolved;
}

void SetStandIn(const std::string& path, const std::string& standIn) {
    files.standInFor = path;
    files.standIn = standIn;
}

bool IsWritable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 &&
           access(path.c_str(), W_OK) == 0;
}

bool SameFile(File* file, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fileno(file->stream), &opened) == 0 && stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

namespace {

// Waits for the whole file's lock. A file system that keeps no locks cannot keep one rewrite
// from another, and the file is rewritten without one, as it always could be there.
void LockWhole(int fd) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

}  // namespace

int OpenLocked(const std::string& path, File*& file) {
    for (;;) {
        int result = Open(path, Access::ReadWrite, file);
        if (result != Ok) {
            return result;
        }
        LockWhole(fileno(file->stream));
        if (SameFile(file, path)) {
            return Ok;
        }
        // Replaced while the lock was awaited: the lock that counts is the new file's.
        Close(file);
    }
}

void FailOversizeWrites() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

bool WriteWhole(int fd, const uint8_t* bytes, uint32_t count) {
    while (count > 0) {
        ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<uint32_t>(written);
    }
    return true;
}

// The rename is durable only once the folder that holds the name is.
bool SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

// The new contents are first written to a copy named "." + name + "." + six letters or digits.
bool IsCopyName(const std::string& entry, const std::string& prefix) {
    return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(entry.begin() + static_cast<long>(prefix.size()), entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A copy is stale when no process holds its lock: its writer ended before it could rename or
// remove it. A copy whose lock cannot be asked for is kept, as is anything but a plain file.
void RemoveIfStale(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        unlink(path.c_str());
    }
    close(fd);
}

void RemoveStaleCopies(const std::string& directory, const std::string& name) {
    DIR* stream = opendir(directory.c_str());
    if (stream == nullptr) {
        return;
    }
    std::vector<std::string> copies;
    std::string prefix = "." + name + ".";
    while (dirent* entry = readdir(stream)) {
        if (IsCopyName(entry->d_name, prefix)) {
            copies.push_back(directory + entry->d_name);
        }
    }
    closedir(stream);
    for (const std::string& copy : copies) {
        RemoveIfStale(copy);
    }
}

// The whole new file in the copy, with the permissions of the file it replaces. Owner and group
// are kept where the host allows it (a file of another owner becomes ours, which is not a
// failure).
bool WriteCopy(int fd, const struct stat& info, const void* bytes, uint32_t count) {
    bool ownerKept = fchown(fd, info.st_uid, info.st_gid) == 0;
    static_cast<void>(ownerKept);
    return WriteWhole(fd, static_cast<const uint8_t*>(bytes), count) &&
           fchmod(fd, info.st_mode & 07777) == 0 && fsync(fd) == 0;
}

}  // namespace

int ReplaceContents(const std::string& path, const void* bytes, uint32_t count) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return WriteFault;
    }
    size_t slash = path.find_last_of('/');
    std::string directory = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    RemoveStaleCopies(directory, name);
    std::string copy = directory + "." + name + ".XXXXXX";
    int fd = mkstemp(copy.data());
    if (fd < 0) {
        return WriteFault;
    }
    // Held until the copy has taken the file's place, so that no other writer takes it for stale.
    LockWhole(fd);
    if (!WriteCopy(fd, info, bytes, count) || rename(copy.c_str(), path.c_str()) != 0) {
        unlink(copy.c_str());
        close(fd);
        return WriteFault;
    }
    bool synced = SyncDirectory(directory);
    if (close(fd) != 0 || !synced) {
        return WriteFault;
    }
    if (files.replacedHook != nullptr) {
        files.replacedHook(path);
    }
    return Ok;
}

void SetReplacedHook(void (*hook)(const std::string& path)) { files.replacedHook = hook; }

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

}  // namespace platform::files
