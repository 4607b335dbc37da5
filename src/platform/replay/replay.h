// Recording a session and playing it back exactly. The game is deterministic, so what the
// machine gave it is enough: every time-of-day reading, key test, key read, joystick reading
// and pause goes through the hooks below. While recording they are written to a file; while
// playing back every one returns the recorded value, live input is ignored, and a call that
// differs from the recorded one stops the playback with a report of where. The session being
// ended from outside (the window closed) is recorded at the call it came during and brought
// back there; checkpoints of the game's state are recorded and compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/replay_file.h"
#include "platform/replay/replay_stream.h"

namespace platform::replay {

constexpr int MismatchExit = 4;   // the program no longer makes the recorded calls
constexpr int RecordingExit = 6;  // the recording cannot be played, or could not be written

// A data file the game reads, with the path it was found at (empty when it was not found).
// The game writes best scores into the one with score fields: they are left out of its mark,
// and while a recording plays they go to a scratch copy, never into the player's file.
struct DataFile {
    std::string name;
    std::string path;
    ScoreFields scores;
};

enum class Mode { Off, Recording, Playing };
Mode CurrentMode();

// Marks the data files as they stand and starts writing every device call to the file. A
// recording made by the way (every session in a window is) ends with the program's own exit
// code even when it could not all be written.
enum class Kind { Asked, ByTheWay };
bool StartRecording(const std::string& path, const std::vector<DataFile>& files, std::string& error,
                    Kind kind = Kind::Asked);

// Loads a recording and checks it against the data files as they stand; refuses it, with the
// reason and what to do, when it is unreadable or was made with other data (where to find the
// data, for a refusal because of them, is the backend's advice). Paced: each recorded time of
// day is waited for on the backend's clock, counted from the first one, as in the recorded
// session. The game plays with a scratch copy of each file it writes into, removed at the end.
bool StartPlayback(const std::string& path, const std::vector<DataFile>& files, bool paced,
                   std::string& error, const std::string& dataAdvice = "");

// The game's own account of where it stands (level, score, state), added to the line that
// ends a playback.
void SetSummaryProvider(std::string (*provider)());

// Device hooks: a reading the backend gives through live(), and a pause.
uint64_t Reading(Call kind, uint64_t (*live)());
void Pause(uint32_t millis, void (*live)(uint32_t));

// The session is asked to end from outside (a leave request taken, see platform/machine.h):
// during a call it comes at once, between two calls with the next one; while playing back it
// stops the playback.
void AskQuit();

// A call is waiting for the machine (a key read with no key yet): the calls recorded so far
// still go out on time.
void Waiting();

// A checkpoint reported by the game: recorded, or compared with the recorded one.
void TakeCheckpoint(const Checkpoint& checkpoint);

// The program is ending with the code: ends the recording, or checks that the recorded
// session ended here too. Gives the exit code to use.
int Finish(int code);

}  // namespace platform::replay
