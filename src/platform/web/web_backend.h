// The web backend: the display drawn into the page's canvas through the palette, the text
// console into its <pre>, keys and game controllers from the page's events, and the browser's
// monotonic clock. Every wait gives the browser its turn, so the page stays responsive.
#pragma once

#include <string>

namespace platform::web {

void Start();

// After a file was replaced: waits until the browser's storage keeps it.
void FlushStorage(const std::string& path);

// The program has ended with the code: the page shows the last text screen and is told.
[[noreturn]] void Finished(int code);

}  // namespace platform::web
