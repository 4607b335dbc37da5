// Runs the game's program as a player or a script would, and collects what it said.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host_file.h"

struct ProgramResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// The file's bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    platform::ReadWholeFile(path, bytes);
    return bytes;
}

// Runs the program with the arguments (already quoted for the shell) in the directory.
inline ProgramResult RunProgram(const std::string& directory, const std::string& arguments,
                                const std::string& environment = "") {
    std::string out = directory + "/.stdout";
    std::string err = directory + "/.stderr";
    std::string command = "cd '" + directory + "' && " + environment + " '" ROMBIX3_BINARY "' " +
                          arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
    int status = std::system(command.c_str());
    ProgramResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return result;
}
