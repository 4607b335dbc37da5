// The headless backend's shots are PNG files, and the page has no PNG library: in the page a
// shot is the canvas itself.
#include "platform/headless/headless.h"

namespace platform::headless {

bool WriteShot(const std::string& path, std::string& error, bool) {
    error = "cannot write " + path + ": no PNG files in the web page";
    return false;
}

}  // namespace platform::headless
