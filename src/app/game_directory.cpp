/*
 * Picks, seeds and enters the directory a desktop run works in. EnterGameDirectory reads
 * XDG_DATA_HOME, HOME and the current directory, lets ChooseGameDirectory pick one, has
 * PrepareGameDirectory seed it from SeedSource when the choice asks for that, and only then makes
 * it the current directory. The level file is the first of support::DataFileNames and is found
 * through platform::files::MatchName. Seeding copies only the files the directory lacks.
 */
#include "app/game_directory.h"

#include "support/data_files.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace app {
namespace fs = std::filesystem;
namespace {

constexpr const char* GameFolder = "rombix3";

// Both copy_file and permissions report into one error code, so a failure in either step gives the
// same message naming both paths; skip_existing leaves a file already at the destination
// untouched.
bool Copy(const std::string& from, const std::string& to, std::string& error) {
    std::error_code failure;
    fs::copy_file(from, to, fs::copy_options::skip_existing, failure);
    if (!failure) {
        // The level file is written back with the best scores, whatever the source's mode.
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        failure);
    }
    if (failure) {
        error = "cannot copy " + from + " to " + to + ": " + failure.message();
        return false;
    }
    return true;
}

// Reads the /proc/self/exe link to the running program; an empty result means the path cannot be
// known, and callers treat it that way.
std::string ProgramPath() {
    std::error_code failure;
    std::string program = fs::read_symlink("/proc/self/exe", failure).string();
    return failure ? std::string() : program;
}

// The added slash keeps a sibling folder from matching: with the tree "/b", "/b2/game" is not
// inside it but "/b/game" is. An unknown program path counts as outside.
bool RunningFromBuildTree() {
    std::string program = ProgramPath();
    std::string tree = std::string(ROMBIX3_BUILD_TREE) + "/";
    return !program.empty() && program.compare(0, tree.size(), tree) == 0;
}

}  // namespace

std::string UserGameDirectory(const std::string& xdgDataHome, const std::string& home) {
    // Only an absolute XDG_DATA_HOME is used. A relative one is passed over for HOME, so "data"
    // with home "/home/p" gives "/home/p/.local/share/rombix3".
    if (!xdgDataHome.empty() && xdgDataHome[0] == '/') {
        return xdgDataHome + "/" + GameFolder;
    }
    if (!home.empty()) {
        return home + "/.local/share/" + GameFolder;
    }
    return {};
}

bool HoldsLevelFile(const std::string& directory) {
    // Both a matching name and an ordinary file are needed; a folder with the level file's name
    // does not count.
    std::string name = platform::files::MatchName(directory, support::DataFileNames[0]);
    return !name.empty() && platform::files::IsOrdinaryFile(directory + "/" + name);
}

GameDirectoryChoice ChooseGameDirectory(const std::string& requested, const std::string& current,
                                        const std::string& xdgDataHome, const std::string& home) {
    // A requested directory is always marked for seeding, even when it already has files; seeding
    // then only adds the missing ones. A current directory with the level file is used as it is.
    if (!requested.empty()) {
        return {requested, true};
    }
    if (HoldsLevelFile(current)) {
        return {current, false};
    }
    std::string own = UserGameDirectory(xdgDataHome, home);
    if (own.empty()) {
        return {};  // nowhere to play: the current directory has no level file to play with
    }
    return {own, true};
}

// Called only when ChooseGameDirectory found nothing, which needs HOME to be empty, so the wording
// only has to tell an empty XDG_DATA_HOME from a relative one.
std::string NoGameDirectory(const std::string& xdgDataHome) {
    std::string why = xdgDataHome.empty() ? "neither HOME nor XDG_DATA_HOME is set"
                                          : "HOME is not set and XDG_DATA_HOME (" + xdgDataHome +
                                                ") is not an absolute path";
    return "no game directory can be found: the current directory holds no level file (" +
           std::string(support::DataFileNames[0]) + "), and " + why +
           " to find the player's own; give one with --data-dir DIR";
}

bool PrepareGameDirectory(const std::string& directory, const std::string& source,
                          std::string& error) {
    std::error_code failure;
    fs::create_directories(directory, failure);
    // The IsDirectory test gives its own "not a directory" message when no error code was set but
    // the path still is no directory.
    if (failure || !platform::files::IsDirectory(directory)) {
        error = "cannot create the game directory " + directory +
                (failure ? ": " + failure.message() : ": not a directory");
        return false;
    }
    for (const char* name : support::DataFileNames) {
        std::string have = platform::files::MatchName(directory, name);
        std::string from = platform::files::MatchName(source, name);
        // Skips files the directory already has and files the source lacks, so a source missing
        // some data file is not an error; a copy keeps the source's spelling of the name.
        if (!have.empty() || from.empty()) {
            continue;
        }
        // The first failed copy ends seeding; files copied before it stay.
        if (!Copy(source + "/" + from, directory + "/" + from, error)) {
            return false;
        }
    }
    return true;
}

std::string InstalledDataDirectory() {
    std::string program = ProgramPath();
    if (!program.empty()) {
        std::error_code failure;
        // weakly_canonical folds the ".." steps of the joined path even where its tail does not
        // exist; the result is used only if it holds the level file, and otherwise the configured
        // install path is returned unchecked.
        fs::path beside = fs::weakly_canonical(
            fs::path(program).parent_path() / ROMBIX3_RELATIVE_DATA_DIR, failure);
        if (!failure && HoldsLevelFile(beside.string())) {
            return beside.string();
        }
    }
    return ROMBIX3_INSTALLED_DATA_DIR;
}

std::string SeedSource() {
    std::string installed = InstalledDataDirectory();
    std::string built = ROMBIX3_BUILD_DATA_DIR;
    bool preferBuilt = RunningFromBuildTree();
    const std::string& first = preferBuilt ? built : installed;
    const std::string& second = preferBuilt ? installed : built;
    // The first place wins unless it lacks the level file while the second has it; when neither
    // has it, the first is returned. Run from the build tree with no built level file but an
    // installed one, the installed directory is chosen.
    return HoldsLevelFile(first) || !HoldsLevelFile(second) ? first : second;
}

bool EnterGameDirectory(const std::string& requested, std::string& error) {
    std::string xdgDataHome = platform::files::Environment("XDG_DATA_HOME");
    GameDirectoryChoice choice =
        ChooseGameDirectory(requested, platform::files::CurrentDirectory(), xdgDataHome,
                            platform::files::Environment("HOME"));
    if (choice.directory.empty()) {
        error = NoGameDirectory(xdgDataHome);
        return false;
    }
    // Seeding comes before the change of directory, so a failed seed leaves the current directory
    // as it was.
    if (choice.seed && !PrepareGameDirectory(choice.directory, SeedSource(), error)) {
        return false;
    }
    std::error_code failure;
    fs::current_path(choice.directory, failure);
    if (failure) {
        error = "cannot enter the game directory " + choice.directory + ": " + failure.message();
        return false;
    }
    return true;
}

}  // namespace app
