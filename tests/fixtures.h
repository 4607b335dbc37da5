// Inputs kept under tests/fixtures/, most of them ones that once broke the program.
#pragma once

#include <string>

#include "run_program.h"

inline std::string FixtureBytes(const std::string& name) {
    return ReadWholeFile(std::string(ROMBIX3_SOURCE_DIR) + "/tests/fixtures/" + name);
}
