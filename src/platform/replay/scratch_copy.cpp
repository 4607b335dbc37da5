/*
 * Makes a private copy of a file for the game to run on, and discards it afterwards. Make first
 * clears any earlier copy, then resolves the path, reads the file's bytes and mode, makes a fresh
 * folder under TMPDIR (or /tmp) and writes the copy there. Only then does it record the copy in
 * the shared scratch state and register it with files::SetStandIn. Remove undoes these steps and
 * Current reads the same state, so at most one copy exists at a time.
 */
#include "platform/replay/scratch_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/host_file.h"

namespace platform::replay::scratch {
namespace {

struct ScratchState {
    std::string folder;
    std::string copy;
};

ScratchState scratch;

std::string TemporaryFolder() {
    std::string folder = files::Environment("TMPDIR");
    return folder.empty() ? "/tmp" : folder;
}

// With no slash, npos + 1 wraps to 0 and the whole path is kept; "/a/b.dat" gives "b.dat".
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

bool WriteCopy(const std::string& copy, const std::vector<uint8_t>& bytes, mode_t mode) {
    // O_EXCL fails rather than reuse an existing file, and the copy starts as 0600; it gets the
    // original's mode only after it is fully written.
    int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            break;
        }
        done += static_cast<size_t>(written);
    }
    // The copy is as writable as the file it stands for, so that the game finds it the same.
    bool whole = done == bytes.size() && fchmod(fd, mode & 0777) == 0;
    return close(fd) == 0 && whole;
}

// The folder holds the copy and any copy of it a rewrite left behind: files only.
void RemoveFolder(const std::string& folder) {
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                unlink((folder + "/" + name).c_str());
            }
        }
        closedir(dir);
    }
    rmdir(folder.c_str());
}

}  // namespace

bool Make(const std::string& path, std::string& error) {
    // The earlier copy is cleared first, so a failure below leaves no copy at all.
    Remove();
    std::string resolved = files::ResolvedPath(path);
    std::vector<uint8_t> bytes;
    struct stat info {};
    if (resolved.empty() || stat(resolved.c_str(), &info) != 0 || !ReadWholeFile(resolved, bytes)) {
        error = "cannot read " + path + " to play with a copy of it";
        return false;
    }
    std::string folder = TemporaryFolder() + "/rombix3-playback-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        error = "cannot make a folder for a scratch copy of " + path + " in " + TemporaryFolder() +
                ": " + std::strerror(errno) + "; set TMPDIR to a folder that can take one";
        return false;
    }
    std::string copy = folder + "/" + BaseName(resolved);
    if (!WriteCopy(copy, bytes, info.st_mode)) {
        error = "cannot write a scratch copy of " + path + " in " + folder + ": " +
                std::strerror(errno) + "; set TMPDIR to a folder that can take one";
        RemoveFolder(folder);
        return false;
    }
    // The state is set only once the copy is whole; a failed write removes its own folder above.
    scratch = ScratchState{folder, copy};
    files::SetStandIn(resolved, copy);
    return true;
}

void Remove() {
    if (scratch.folder.empty()) {
        return;
    }
    // The redirection is taken away before the files are deleted, so no lookup is sent to a copy
    // that is gone.
    files::SetStandIn("", "");
    RemoveFolder(scratch.folder);
    scratch = ScratchState{};
}

std::string Current() { return scratch.copy; }

}  // namespace platform::replay::scratch
