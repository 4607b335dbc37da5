// A log of when keys arrive and pictures are presented, for the script that measures the
// desktop's latency: written only when ROMBIX3_FRAME_LOG names a file. Times are microseconds
// since the epoch, so that a script can compare its own clock with them.
#pragma once

namespace platform::sdl::frame_log {

void Open();  // reads ROMBIX3_FRAME_LOG
bool Enabled();
void Line(const char* event, int first = -1, int last = -1);
void Close();

}  // namespace platform::sdl::frame_log
