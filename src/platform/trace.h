// The event trace of a headless run (--trace): one event a line, in the order they happen.
// Writing is a no-op unless a trace was opened.
#pragma once

#include <string>
#include <string_view>

namespace platform::trace {

bool Open(const std::string& path);  // false when the file cannot be created
void CaptureToString(std::string* sink);  // tests: lines go to the string instead
bool Enabled();
void Line(std::string_view line);
void Close();

}  // namespace platform::trace
