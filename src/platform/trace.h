// The event trace of a headless run (--trace): one event a line, in the order they happen.
// Writing is a no-op unless a trace was opened.
#pragma once

#include <string>
#include <string_view>

namespace platform::trace {

bool Open(const std::string& path);       // false when the file cannot be created
void CaptureToString(std::string* sink);  // tests: lines go to the string instead
bool Enabled();
void Line(std::string_view line);
void Close();
// The program is ending with the code: closes the trace, and when any of it could not be
// written says so, turning a successful end into exit code 2. Gives the exit code to use.
int Finish(int code);

}  // namespace platform::trace
