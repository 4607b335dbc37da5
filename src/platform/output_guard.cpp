/*
 * Decides whether a path the run will write would overwrite a file it reads, or would stand in for
 * one. Files are matched by stat identity, and, for guarded files the game finds in any letter
 * case, also by a name that differs only in case inside the same folder.
 */
#include "platform/output_guard.h"

#include <strings.h>
#include <sys/stat.h>

namespace platform::output_guard {
namespace {

// An empty path, or one that stat cannot reach, is never identified, so it matches nothing.
bool Identify(const std::string& path, struct stat& status) {
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return Identify(a, first) && Identify(b, second) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// "a/b" gives "a", "/b" gives "/", and a name with no slash gives ".".
std::string Folder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An output that is not there yet still matches here, because only its folder must exist.
bool SameNameInSameFolder(const std::string& output, const std::string& path) {
    std::string name = BaseName(output);
    return !name.empty() && ::strcasecmp(name.c_str(), BaseName(path).c_str()) == 0 &&
           SameFile(Folder(output), Folder(path));
}

}  // namespace

// The first guarded entry that matches is returned; its address stays valid only as long as the
// vector it points into.
const Guarded* Overwritten(const std::string& output, const std::vector<Guarded>& guarded) {
    for (const Guarded& file : guarded) {
        if (SameFile(output, file.path) ||
            (file.anyCase && SameNameInSameFolder(output, file.path))) {
            return &file;
        }
    }
    return nullptr;
}

}  // namespace platform::output_guard
