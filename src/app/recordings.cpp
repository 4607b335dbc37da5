/*
 * Names, creates, lists and prunes the recording files of a folder. ReadPlace is the one parser of
 * the names RecordingName writes. FindRecordings uses it to keep only matching ordinary files,
 * sorted oldest first by stamp and then by number, and RecordingsIn, KeepNewestRecordings and
 * NewestRecording all build on that list. CreateRecordingFile takes a new name with an exclusive
 * create, trying numbers 1 to 1000 in the same second.
 */
#include "app/recordings.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace app {
namespace fs = std::filesystem;
namespace {

constexpr const char* Prefix = "rombix3-";
constexpr const char* Suffix = ".rec";
// Its length fixes how many characters after the prefix make up the stamp; each d must be a digit
// and every other character must match as it stands.
constexpr const char* StampPattern = "dddd-dd-dd-dddddd";  // d: a digit
constexpr int MostInASecond = 1000;

// Where a recording stands among the others: the time it began, then its number in that second.
struct Place {
    std::string stamp;
    int nth = 1;
    // Stamps have a fixed width and their fields run from largest to smallest, so string order is
    // time order. Ties fall back to the number compared as an int, so -2 sorts before -10.
    bool operator<(const Place& other) const {
        return stamp != other.stamp ? stamp < other.stamp : nth < other.nth;
    }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ReadPlace(const std::string& name, Place& place) {
    size_t prefix = std::strlen(Prefix);
    size_t stampSize = std::strlen(StampPattern);
    size_t suffix = std::strlen(Suffix);
    // The length test comes first so that the compare and substr calls below stay in range.
    if (name.size() < prefix + stampSize + suffix || name.compare(0, prefix, Prefix) != 0 ||
        name.compare(name.size() - suffix, suffix, Suffix) != 0) {
        return false;
    }
    place.stamp = name.substr(prefix, stampSize);
    for (size_t i = 0; i < stampSize; ++i) {
        bool digit = StampPattern[i] == 'd';
        // "2026-12-17-172000" passes; a letter where a digit belongs, or a digit where a dash
        // belongs, fails.
        if (digit != IsDigit(place.stamp[i]) || (!digit && place.stamp[i] != StampPattern[i])) {
            return false;
        }
    }
    // What lies between the stamp and ".rec"; it is empty for the first recording of a second,
    // which counts as 1.
    std::string number = name.substr(prefix + stampSize, name.size() - suffix - prefix - stampSize);
    place.nth = 1;
    if (number.empty()) {
        return true;
    }
    // "-N": N from 2 up, written plainly.
    if (number.size() < 2 || number.size() > 5 || number[0] != '-' || number[1] == '0' ||
        !std::all_of(number.begin() + 1, number.end(), IsDigit)) {
        return false;
    }
    place.nth = 0;
    for (size_t i = 1; i < number.size(); ++i) {
        place.nth = place.nth * 10 + (number[i] - '0');
    }
    return place.nth >= 2;
}

struct Found {
    Place place;
    std::string path;
};

std::vector<Found> FindRecordings(const std::string& folder) {
    std::vector<Found> found;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return found;
    }
    // readdir also yields "." and "..", which ReadPlace refuses; its order is unspecified, hence
    // the sort below.
    while (dirent* entry = readdir(dir)) {
        Found recording;
        recording.path = folder + "/" + entry->d_name;
        if (ReadPlace(entry->d_name, recording.place) &&
            platform::files::IsOrdinaryFile(recording.path)) {
            found.push_back(recording);
        }
    }
    closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.place < b.place; });
    return found;
}

}  // namespace

std::string RecordingsFolder(const std::string& gameDirectory) {
    return gameDirectory + "/" + RecordingsFolderName;
}

std::string RecordingName(const std::tm& time, int nth) {
    char stamp[32];
    // With a four-digit year this writes 17 characters in the shape of StampPattern, so ReadPlace
    // accepts the name.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &time);
    // The first recording of a second carries no number, just as ReadPlace reads an empty number
    // as 1.
    std::string number = nth > 1 ? "-" + std::to_string(nth) : "";
    return Prefix + std::string(stamp) + number + Suffix;
}

bool IsRecordingName(const std::string& name) {
    Place place;
    return ReadPlace(name, place);
}

std::vector<std::string> RecordingsIn(const std::string& folder) {
    std::vector<std::string> paths;
    for (const Found& recording : FindRecordings(folder)) {
        paths.push_back(recording.path);
    }
    return paths;
}

bool CreateRecordingFile(const std::string& folder, const std::tm& time, std::string& path,
                         std::string& error) {
    std::error_code failure;
    fs::create_directories(folder, failure);
    // is_directory catches a file that already bears the folder's name, which create_directories
    // alone may not report.
    if (failure || !fs::is_directory(folder, failure)) {
        error = "cannot make the folder " + folder +
                (failure ? ": " + failure.message() : ": something else has its name");
        return false;
    }
    // Up to 1000 tries; every such number fits the four digits ReadPlace accepts.
    for (int nth = 1; nth <= MostInASecond; ++nth) {
        path = folder + "/" + RecordingName(time, nth);
        // Created only where no file is: two games begun in the same second take two names.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            return true;
        }
        // Any other error stops the search, and path is left holding the name that failed.
        if (errno != EEXIST) {
            error = "cannot create " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    error = "cannot create a recording in " + folder + ": every name for this second is taken";
    return false;
}

void KeepNewestRecordings(const std::string& folder, size_t kept) {
    std::vector<Found> found = FindRecordings(folder);
    // Removes the oldest found.size() - kept files, and all of them when kept is 0. Writing the
    // test as i + kept avoids an unsigned underflow when fewer than kept exist. Failed removals
    // are ignored.
    for (size_t i = 0; i + kept < found.size(); ++i) {
        std::error_code ignored;
        fs::remove(found[i].path, ignored);
    }
}

std::string NewestRecording(const std::string& folder) {
    std::vector<Found> found = FindRecordings(folder);
    // After the sort in FindRecordings the last entry is the newest.
    return found.empty() ? std::string() : found.back().path;
}

}  // namespace app
