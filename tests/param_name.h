// Readable names for parameterised test cases: any text, with everything but letters and
// digits turned into underscores, as test names allow.
#pragma once

#include <cctype>
#include <string>

inline std::string ParamName(std::string text) {
    for (char& c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            c = '_';
        }
    }
    return text;
}
