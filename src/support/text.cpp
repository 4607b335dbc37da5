/*
 * Concatenates texts, taking from each part only as much as still fits within 255 characters.
 */
#include "support/text.h"

namespace support {

Text Concat(std::initializer_list<std::string_view> parts) {
    Text text;
    for (std::string_view part : parts) {
        text.append(part.substr(0, MaxTextLength - text.size()));
    }
    return text;
}

}  // namespace support
