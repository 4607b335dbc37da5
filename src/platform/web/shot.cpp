// The web page's shots: the page has no PNG library, and a shot there is the canvas itself, so
// a script's shot line reports that it cannot write the file.
#include "platform/capture/capture.h"

namespace platform::capture {

bool WriteShot(const std::string& path, std::string& error, bool) {
    error = "cannot write " + path + ": no PNG files in the web page";
    return false;
}

}  // namespace platform::capture
