// The page's side of the web backend: functions of library_web.js that the backend calls.
// Those marked waiting give the browser its turn and resume the program when they return.
#pragma once

#include <cstdint>

extern "C" {
// The local time of day in milliseconds, less the monotonic clock's present reading.
double web_day_offset();
// The next input event of the page into the arguments; its kind, or 0 when there is none.
int web_next_event(int32_t* fields, char* code, char* key, int size);
// Waiting: until the milliseconds have passed, an input event arrives, or (when asked) the
// display refreshes.
void web_wait(int millis, int untilRefresh);
// Takes the display's refresh if one has come since the last was taken (a picture may be shown
// now); either way the next is watched for.
int web_take_refresh();
void web_present(const uint8_t* rgba);
void web_show_console(const char* html);
void web_set_text_mode(int text);
// The first two game controllers' state into out (PadFields each, in the order attached).
void web_read_pads(int32_t* out);
// The controller buttons that work as keys pressed since the last call, as bits.
int web_pad_presses();
// Waiting: until the files written are kept in the browser's storage.
void web_flush_storage();
void web_exited(int code);
// Waiting, for ever: the program has ended.
void web_halt();
}

namespace platform::web {

enum EventKind { NoEvent = 0, KeyDownEvent = 1, KeyUpEvent = 2, FocusLostEvent = 3 };
constexpr int EventFields = 2;  // repeat, modifiers
constexpr int PadFields = 9;    // attached, x, y, up, down, left, right, button 1, button 2

// The controller buttons that type keys, as web_read_pads gives them.
constexpr int PadStart = 1;
constexpr int PadBack = 2;
constexpr int PadNorth = 4;
constexpr int PadWest = 8;

}  // namespace platform::web
