// Builds the level file from level sources, one level a file, in the order given; and writes
// the sources of a level file back out.
//   level_tool build OUT.DAT LEVEL.txt...
//   level_tool extract IN.DAT DIRECTORY
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "lib/level_source.h"
#include "lib/tool_io.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "level_tool: %s\n", message.c_str());
    return 1;
}

int Build(const std::string& out, int count, char** sources) {
    std::string file;
    std::map<std::string, std::string> passwords;
    for (int i = 0; i < count; ++i) {
        std::string path = sources[i], text, error;
        tools::LevelSource level;
        if (!tools::ReadFile(path, text, error) ||
            !tools::ParseLevelSource(path, text, level, error)) {
            return Fail(error);
        }
        if (!tools::CheckLevelFinishable(level, error)) {
            return Fail(path + ": " + error);
        }
        auto [found, fresh] = passwords.emplace(level.password, path);
        if (!fresh) {
            return Fail(path + ": the password " + level.password + " is also used by " +
                        found->second);
        }
        file += tools::EncodeLevelRecord(level);
    }
    std::string error;
    return tools::WriteFile(out, file, error) ? 0 : Fail(error);
}

int Extract(const std::string& in, const std::string& directory) {
    std::string bytes, error;
    if (!tools::ReadFile(in, bytes, error)) {
        return Fail(error);
    }
    size_t count = bytes.size() / tools::LevelRecordSize;
    if (count == 0) {
        return Fail(in + ": holds no whole level record");
    }
    std::filesystem::create_directories(directory);
    for (size_t i = 0; i < count; ++i) {
        tools::LevelSource level = tools::DecodeLevelRecord(
            bytes.substr(i * tools::LevelRecordSize, tools::LevelRecordSize));
        std::string text;
        if (!tools::FormatLevelSource(level, text, error)) {
            return Fail(in + ": level " + std::to_string(i + 1) + ": " + error);
        }
        char name[32];
        std::snprintf(name, sizeof name, "/level-%02zu.txt", i + 1);
        if (!tools::WriteFile(directory + name, text, error)) {
            return Fail(error);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "build" && argc >= 4) {
        return Build(argv[2], argc - 3, argv + 3);
    }
    if (mode == "extract" && argc == 4) {
        return Extract(argv[2], argv[3]);
    }
    return Fail("usage: level_tool build OUT.DAT LEVEL.txt... | level_tool extract IN.DAT DIR");
}
