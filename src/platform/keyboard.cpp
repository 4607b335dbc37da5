#include "platform/keyboard.h"

#include "platform/devices.h"
#include "platform/machine.h"
#include "platform/replay.h"

namespace platform::keyboard {
namespace {

struct Entry {
    uint8_t character;
    uint8_t scan;
};

// A ring of 16 words holds at most 15 keys: head == tail means empty.
struct KeyboardState {
    Entry ring[BufferSize + 1]{};
    int head = 0;
    int tail = 0;
    bool scanPending = false;  // the console's read gave 0; the scan code comes next
    uint8_t pendingScan = 0;
    Typematic typematic{12, 1};  // the BIOS default: 10.9 a second after 500 ms
};

KeyboardState keyboard;

bool BufferEmpty() { return keyboard.head == keyboard.tail; }

bool TestBuffer() {
    CurrentBackend().BeforeKeyTest();
    return keyboard.scanPending || !BufferEmpty();
}

uint8_t ReadBuffer() {
    if (keyboard.scanPending) {
        keyboard.scanPending = false;
        return keyboard.pendingScan;
    }
    while (BufferEmpty()) {
        replay::Waiting();
        CurrentBackend().WaitForKey();
    }
    Entry entry = keyboard.ring[keyboard.head];
    keyboard.head = (keyboard.head + 1) % (BufferSize + 1);
    if (entry.character == 0) {
        keyboard.scanPending = true;
        keyboard.pendingScan = entry.scan;
    }
    return entry.character;
}

}  // namespace

bool KeyPressed() {
    return replay::Reading(replay::Call::KeyTest, [] { return uint64_t{TestBuffer()}; }) != 0;
}

uint8_t ReadKey() {
    return static_cast<uint8_t>(
        replay::Reading(replay::Call::KeyRead, [] { return uint64_t{ReadBuffer()}; }));
}

void Flush() { keyboard.head = keyboard.tail; }

void SetTypematic(uint8_t rate, uint8_t delay) {
    keyboard.typematic.rate = static_cast<uint8_t>(rate & 31);
    keyboard.typematic.delay = static_cast<uint8_t>(delay & 3);
}

bool Press(uint8_t character, uint8_t scan) {
    int next = (keyboard.tail + 1) % (BufferSize + 1);
    if (next == keyboard.head) {
        return false;
    }
    keyboard.ring[keyboard.tail] = Entry{character, scan};
    keyboard.tail = next;
    return true;
}

Typematic CurrentTypematic() { return keyboard.typematic; }

// The typematic rate byte: bits 0-2 give A, bits 3-4 give B; the period is
// (8 + A) * 2^B * 4.17 ms, so 0 is 30 a second and 31 is 2 a second.
uint32_t RepeatIntervalMillis(uint8_t rate) {
    uint32_t a = rate & 7u;
    uint32_t b = (rate >> 3) & 3u;
    return ((8 + a) * (1u << b) * 417u + 50u) / 100u;
}

uint32_t RepeatDelayMillis(uint8_t delay) { return 250u * ((delay & 3u) + 1u); }

int WaitingCount() { return (keyboard.tail - keyboard.head + BufferSize + 1) % (BufferSize + 1); }

}  // namespace platform::keyboard

namespace platform::detail {
void ResetKeyboard() { keyboard::keyboard = keyboard::KeyboardState{}; }
}  // namespace platform::detail
