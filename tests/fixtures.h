// Inputs kept under tests/fixtures/, most of them ones that once broke the program.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string FixtureBytes(const std::string& name) {
    std::ifstream file(std::string(ROMBIX3_SOURCE_DIR) + "/tests/fixtures/" + name,
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
