// A scratch directory for a test, removed with it; the test runs with it as current directory
// when asked.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rombix3-test-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer, so pattern then holds the new directory's
        // name; on failure path_ is left empty.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        previous_ = std::filesystem::current_path();
    }
    ~TempDir() {
        // Leaving the directory before removing it keeps later tests from running in a deleted
        // current directory.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        // Full owner rights let remove_all enter folders a test made unreadable; the error code
        // forms keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // Copies are barred so that only one object removes the directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    void Enter() const { std::filesystem::current_path(path_); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string full = *this / name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // Binary mode writes the bytes unchanged, and the parent folders are made first so names
        // may contain slashes.
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

private:
    std::string path_;
    std::filesystem::path previous_;
};
