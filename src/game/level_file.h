// The level file: records of 2779 bytes with no header, opened by its plain name from the current
// directory. Only the best score of a completed level is ever written back, and that write
// replaces the whole file at once, so no moment of it leaves a damaged file. Games played at once
// on the same file take turns to write it, each writing the file as the other left it.
#pragma once

#include "support/data_files.h"

#include <cstdint>

namespace game {

constexpr const char* LevelFileName = support::LevelFileName;

// Opens the level file for reading and writing, its name matched without regard to letter case.
// False, with nothing open, when it is missing or cannot be written.
bool OpenLevelFile();

// The level index is a signed 16-bit number: records past the 32767th are never played or read.
constexpr uint32_t MostLevels = 32767;

// The number of whole records, at most MostLevels; a shorter tail is ignored.
int LevelCount();

// Reads record n (0-based) into the record held in memory, replacing the Cave.
void ReadLevel(int n);

// Writes the record held in memory as record n, into the file as it stands now: the other
// records as another game may have written them since it was opened. A file that no longer
// holds level n as it was opened (removed, replaced by another) is not written: run-time
// error 101.
void WriteLevel(int n);

void CloseLevelFile();

// Reads record n again (the cave as played is discarded), stores the score as its best score
// when it beats the stored one and is below 10000, and writes the record back; the read and the
// write are one turn, so a higher score another game stored meanwhile is kept.
void RecordBestScore(int n, uint16_t score);

// Closes the file if it is open, without a word: for tests.
void ResetLevelFile();

}  // namespace game
