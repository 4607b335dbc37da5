/*
 * Reads, fills out and rewrites the settings file at a path such as StandardPath gives. Load reads
 * the text with ReadText, hands it to settings::Parse and turns each problem into a FILE:LINE
 * message. When asked, and when the file lacks settings, it writes the text back through
 * WithMissing: a missing file goes through WriteNew, an existing one through Rewrite.
 * RememberWindowSize follows the same read and parse steps but changes only the window line.
 * Neither writes when AllText finds a line that is not text.
 */
#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace platform::settings_file {
namespace {

constexpr size_t LargestFile = 1 << 20;  // far more than any settings file holds
constexpr const char* FileName = "rombix3.conf";

enum class ReadResult { Read, Missing, Failed };

// Missing covers both a file that is not there and a path through something that is not a folder,
// so Load treats either as a file to create; every other open or read error is Failed. Reading
// stops once more than LargestFile bytes are held, so at most one buffer past the limit is read
// before the size check rejects the file.
ReadResult ReadText(const std::string& path, std::string& text, std::string& why) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    }
    text.clear();
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 && text.size() <= LargestFile) {
        text.append(buffer, static_cast<size_t>(got));
    }
    int error = errno;
    close(fd);
    if (got < 0) {
        why = std::strerror(error);
        return ReadResult::Failed;
    }
    if (text.size() > LargestFile) {
        why = "larger than 1 MiB, which no settings file is";
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

// Makes each prefix that ends before a slash, then the whole folder, taking one that exists
// already as made; the search starts at 1 so a leading slash gives no empty prefix. Example: /a/b
// makes /a, then /a/b. The result is whether the whole path is a directory at the end.
bool MakeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return files::IsDirectory(folder);
        }
    }
}

// A new file: written whole beside its place and renamed there, so that no half-written file is
// ever left under its name, and one that appeared meanwhile is not written over.
bool WriteNew(const std::string& path, const std::string& text, std::string& why) {
    std::string folder = Folder(path);
    if (!MakeFolders(folder)) {
        why = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool written = fchmod(fd, 0644) == 0 &&
                   write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   fsync(fd) == 0;
    int error = errno;
    written = close(fd) == 0 && written;
    // link, unlike rename, fails when the name already exists, so a file that appeared meanwhile
    // is kept; the temporary name is removed whether the link succeeded or not.
    if (!written || link(temporary.c_str(), path.c_str()) != 0) {
        why = std::strerror(written ? errno : error);
        unlink(temporary.c_str());
        return false;
    }
    unlink(temporary.c_str());
    return true;
}

bool Rewrite(const std::string& path, const std::string& text, std::string& why) {
    if (files::ReplaceContents(path, text.data(), static_cast<uint32_t>(text.size())) !=
        files::Ok) {
        why = "cannot write it";
        return false;
    }
    return true;
}

bool AllText(const std::vector<settings::Problem>& problems) {
    for (const settings::Problem& problem : problems) {
        if (problem.what == "not a line of text") {
            return false;
        }
    }
    return true;
}

}  // namespace

// XDG_CONFIG_HOME counts only when it starts with a slash; otherwise HOME/.config is used.
// Example: XDG_CONFIG_HOME=/x gives /x/rombix3/rombix3.conf.
std::string StandardPath() {
    std::string config = files::Environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {
        std::string home = files::Environment("HOME");
        if (home.empty()) {
            return {};
        }
        config = home + "/.config";
    }
    return config + "/rombix3/" + FileName;
}

// A bare name gives ".", a file at the root gives "/", and /a/b.conf gives "/a".
std::string Folder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

Loaded Load(const std::string& path, bool write) {
    Loaded loaded;
    loaded.settings = settings::Defaults();
    std::string text;
    std::string why;
    ReadResult read = ReadText(path, text, why);
    if (read == ReadResult::Failed) {
        loaded.messages.push_back(path + ": cannot read it (" + why + "); the defaults are used");
        return loaded;
    }
    settings::Parsed parsed = settings::Parse(text);
    loaded.settings = parsed.settings;
    const std::vector<std::string>& present = parsed.present;
    const std::vector<settings::Problem>& problems = parsed.problems;
    for (const settings::Problem& problem : problems) {
        loaded.messages.push_back(path + ":" + std::to_string(problem.line) + ": " + problem.what);
    }
    // Nothing is written when not asked, when a line is not text, or when present holds as many
    // settings as Keys lists, that is, every one.
    if (!write || !AllText(problems) || present.size() == settings::Keys().size()) {
        return loaded;
    }
    std::string fuller = settings::WithMissing(text, present);
    bool written =
        read == ReadResult::Missing ? WriteNew(path, fuller, why) : Rewrite(path, fuller, why);
    if (!written) {
        loaded.messages.push_back(path + ": cannot write it (" + why + ")");
    }
    return loaded;
}

bool RememberWindowSize(const std::string& path, int width, int height, std::string& why) {
    std::string text;
    // No path, or a file that is missing or cannot be read, counts as nothing to do and returns
    // true.
    if (path.empty() || ReadText(path, text, why) != ReadResult::Read) {
        return true;
    }
    settings::Parsed parsed = settings::Parse(text);
    const settings::Settings& read = parsed.settings;
    if (!AllText(parsed.problems) || (read.windowWidth == width && read.windowHeight == height)) {
        return true;
    }
    return Rewrite(
        path, settings::WithValue(text, "window", settings::WindowSizeText(width, height)), why);
}

}  // namespace platform::settings_file
