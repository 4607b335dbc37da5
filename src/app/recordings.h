// The recordings folder of the game directory: every session in a window is recorded there,
// named for the local time it began (rombix3-2026-12-17-172000.rec; -2, -3, ... before the
// .rec for a second and later one begun in the same second), and only the newest are kept.
// Files of other names in the folder are the player's and are left alone.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace app {

constexpr const char* RecordingsFolderName = "recordings";
constexpr size_t KeptRecordings = 20;

// The recordings folder of the game directory.
std::string RecordingsFolder(const std::string& gameDirectory);

// The name of the nth recording (1 for the first) begun in the second of time.
std::string RecordingName(const std::tm& time, int nth);

// True for a name RecordingName gives.
bool IsRecordingName(const std::string& name);

// The paths of the folder's recordings by that naming, oldest first.
std::vector<std::string> RecordingsIn(const std::string& folder);

// Makes the folder where needed and creates an empty recording file in it, named for the time
// and never one that is there already; false, with why, when it cannot.
bool CreateRecordingFile(const std::string& folder, const std::tm& time, std::string& path,
                         std::string& error);

// Removes the folder's recordings by that naming but the newest kept.
void KeepNewestRecordings(const std::string& folder, size_t kept);

// The newest recording's path; empty when the folder holds none.
std::string NewestRecording(const std::string& folder);

}  // namespace app
