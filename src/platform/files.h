// File access with the host's conventions. Results are DOS-style codes: 0 for success, 2 file
// not found, 5 access denied, 100 read error, 101 write error.
#pragma once

#include <cstdint>
#include <string>

namespace platform::files {

constexpr int Ok = 0;
constexpr int NotFound = 2;
constexpr int AccessDenied = 5;
constexpr int ReadFault = 100;
constexpr int WriteFault = 101;

enum class Access { Read, ReadWrite };
struct File;

int Open(const std::string& path, Access access, File*& file);
int Read(File* file, void* buffer, uint32_t count, uint32_t& got);
int Write(File* file, const void* buffer, uint32_t count);
int Seek(File* file, uint32_t position);
int Size(File* file, uint32_t& size);
int Close(File* file);

// How many files are open, and closing them all. A fuzz target's input that ends in a fatal
// error leaves open the file it was reading; DOS closes a program's files when it ends, and
// the target does the same before the next input.
int OpenCount();
void CloseAll();

bool IsOrdinaryFile(const std::string& path);
bool IsDirectory(const std::string& path);
// The entry of the directory whose name matches, letter case aside (an exact match first);
// empty when none does.
std::string MatchName(const std::string& directory, const std::string& name);
std::string FullPath(const std::string& path);
std::string Environment(const char* name);

// The path with every link and relative step resolved; empty when it names nothing. A file
// given a stand-in resolves to the stand-in.
std::string ResolvedPath(const std::string& path);
// From now on ResolvedPath gives the stand-in for the file at the (resolved) path: a recording
// played back keeps the best scores it sets in a scratch copy of the level file. Empty paths
// take the stand-in away.
void SetStandIn(const std::string& path, const std::string& standIn);
// Writable as DOS sees a file or folder: a write permission bit is set (a read-only attribute
// holds even for the host's superuser) and the host grants writing.
bool IsWritable(const std::string& path);
// True while the path still names the file that was opened.
bool SameFile(File* file, const std::string& path);
// Opens the file at the (resolved) path for reading and writing with its lock held: the lock
// every process takes to rewrite it, waited for while another holds it. The file opened is the
// one the path names once the lock is held, so a rewrite made meanwhile is seen. Closing the
// file gives the lock up. The codes of Open.
int OpenLocked(const std::string& path, File*& file);
// Replaces the contents of the file at the (resolved) path as one step: a complete new file is
// written beside it, made durable and renamed over it, keeping its permissions, and the folder
// is made durable. At every moment the path names either the old or the new contents. Copies
// that earlier writers left behind (ended before they could rename them) are removed first;
// the caller holds the file's lock, so no other writer's copy is in the making. Ok or
// WriteFault, also when the rename cannot be made durable.
int ReplaceContents(const std::string& path, const void* bytes, uint32_t count);
// Called with the path after each replacement that succeeded, when set: a host whose storage
// must be told to keep what was written (a browser's) does so here.
void SetReplacedHook(void (*hook)(const std::string& path));
// A write beyond the host's limit on file sizes fails as a write error, where the host would
// otherwise end the program without a word.
void FailOversizeWrites();
std::string CurrentDirectory();

}  // namespace platform::files
