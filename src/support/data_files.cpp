/*
 * Finds data files by name regardless of letter case. LocateDataFile tries the name as given,
 * then, for a relative name, each PATH directory in order, and gives the first full path found.
 * FindIn makes each try by asking the platform for a case-blind match of the base name in its
 * directory. DataFilesPresent checks a '|'-separated list and stops at the first name missing.
 */
#include "support/data_files.h"

#include <vector>

#include "platform/files.h"

namespace support {
namespace {

// A name is matched without regard to letter case within its directory, as the game spells
// its file names in mixed case.
Text FindIn(const std::string& directory, std::string_view name) {
    std::string path = directory.empty() ? std::string(name) : directory + "/" + std::string(name);
    size_t slash = path.find_last_of('/');
    // A name without a slash is looked up in "."; a path such as "/x" leaves an empty directory
    // part, which becomes the root below.
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (dir.empty()) {
        dir = "/";
    }
    if (base.empty()) {
        return {};
    }
    std::string match = platform::files::MatchName(dir, base);
    if (match.empty()) {
        return {};
    }
    return platform::files::FullPath(dir + "/" + match);
}

std::vector<std::string> PathDirectories() {
    std::vector<std::string> directories;
    std::string path = platform::files::Environment("PATH");
    size_t start = 0;
    // An empty PATH yields no directories. Empty entries, as in "a::b" or a trailing ':', are
    // skipped and do not stand for the current directory.
    while (start <= path.size() && !path.empty()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string entry = path.substr(start, end - start);
        // "/usr/bin/" is trimmed to "/usr/bin" so that it joins with a single slash, while a lone
        // "/" is kept.
        while (entry.size() > 1 && entry.back() == '/') {
            entry.pop_back();
        }
        if (!entry.empty()) {
            directories.push_back(entry);
        }
        start = end + 1;
    }
    return directories;
}

}  // namespace

Text LocateDataFile(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    Text found = FindIn("", name);
    // An absolute name is tried only as given and is never joined to a PATH directory.
    if (!found.empty() || (!name.empty() && name[0] == '/')) {
        return found;
    }
    for (const std::string& directory : PathDirectories()) {
        found = FindIn(directory, name);
        if (!found.empty()) {
            return found;
        }
    }
    return {};
}

bool DataFilesPresent(std::string_view list) {
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('|', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        std::string_view entry = list.substr(start, end - start);
        // An empty entry stands for a name no file can have, so it is always missing.
        if (entry.empty() || LocateDataFile(entry).empty()) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace support
