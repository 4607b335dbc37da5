// The BIOS keyboard: its type-ahead buffer, read as the run-time's console reads it (a
// character, or 0 and then the scan code for an extended key).
#pragma once

#include <cstdint>

namespace platform::keyboard {

constexpr int BufferSize = 15;

bool KeyPressed();  // does not wait and does not remove the key
uint8_t ReadKey();  // waits for a key
void Flush();       // the buffer's head is set to its tail
void SetTypematic(uint8_t rate, uint8_t delay);

// For backends: a key press into the buffer; false when the buffer was full and it was lost.
bool Press(uint8_t character, uint8_t scan);

struct Typematic {
    uint8_t rate;   // 0 (30 a second) to 31 (2 a second)
    uint8_t delay;  // 0 to 3 for 250 to 1000 ms
};
Typematic CurrentTypematic();
uint32_t RepeatIntervalMillis(uint8_t rate);
uint32_t RepeatDelayMillis(uint8_t delay);
int WaitingCount();

}  // namespace platform::keyboard
