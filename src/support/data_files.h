// Finding the game's data files: the current directory first, then the directories of PATH.
#pragma once

#include "support/text.h"

namespace support {

// The game's data files, as the game spells them.
constexpr const char* LevelFileName = "rombix3.DAT";
constexpr const char* SpriteFileName = "rombix3.spr";
constexpr const char* FontFileName = "rombix3.FNT";
constexpr const char* TitlePictureName = "rombixop.epf";
constexpr const char* DataFileNames[] = {LevelFileName, SpriteFileName, FontFileName,
                                         TitlePictureName};

// The full path of the first ordinary file found, or empty when there is none.
Text LocateDataFile(std::string_view name);

// True when every name of a '|'-separated list is found; an empty entry never is.
bool DataFilesPresent(std::string_view list);

}  // namespace support
