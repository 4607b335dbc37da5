/*
 * Builds the list of data files a recording is bound to, each with the path where the game locates
 * it. Only the level file carries score fields: the record size and the offset and size of the
 * best score within each record.
 */
#include "game/recorded_files.h"

#include <cstring>

#include "game/cave_model.h"
#include "platform/replay/replay_file.h"
#include "support/data_files.h"

namespace game {

std::vector<platform::replay::DataFile> RecordedDataFiles() {
    const platform::replay::ScoreFields scores{LevelRecordSize, BestScoreOffset, BestScoreSize};
    std::vector<platform::replay::DataFile> files;
    for (const char* name : support::DataFileNames) {
        // strcmp compares the names' characters, so the level file is found even when the two
        // pointers differ.
        bool levels = std::strcmp(name, support::LevelFileName) == 0;
        files.push_back({name, support::LocateDataFile(name),
                         levels ? scores : platform::replay::ScoreFields{}});
    }
    return files;
}

}  // namespace game
