/*
 * Wraps the platform's keyboard and clock calls. Key reads pass straight through, and ReadKeyCode
 * folds an extended key into its second code without waiting. ClockAdvanced paces loops: it
 * divides the hundredths within the minute by a step and compares the result with the value stored
 * at its last true result. That stored value is the module's only state.
 */
#include "input/keyboard.h"

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace input {
namespace {

struct KeyboardState {
    uint16_t lastClock = 0;
};

KeyboardState state;

// Seconds and hundredths of the time of day: 0 to 5999.
uint16_t ReadClockWithinMinute() {
    platform::clock::TimeOfDay time = platform::clock::GetTime();
    return static_cast<uint16_t>(time.seconds * 100 + time.hundredths);
}

}  // namespace

void SetKeyRepeat(uint8_t rate, uint8_t delay) { platform::keyboard::SetTypematic(rate, delay); }

void FlushKeys() { platform::keyboard::Flush(); }

bool KeyWaiting() { return platform::keyboard::KeyPressed(); }

uint8_t ReadKey() { return platform::keyboard::ReadKey(); }

uint8_t ReadKeyCode() {
    if (!KeyWaiting()) {
        return 0;
    }
    uint8_t code = ReadKey();
    // A first code of 0 marks an extended key; its second code is already in the buffer, so the
    // second read does not wait.
    if (code == 0) {
        code = ReadKey();
    }
    return code;
}

bool ClockAdvanced(uint16_t step) {
    if (step == 0) {
        step = 1;  // a step of 0 would divide by zero; the smallest step is meant
    }
    uint16_t t = ReadClockWithinMinute();
    // With step 10 and lastClock 1234, a t of 1239 gives 123 on both sides, so false; 1240 gives
    // 124, so true and 1240 is stored. When the minute rolls over, t drops and the quotients
    // differ, which also gives true.
    if (t / step == state.lastClock / step) {
        return false;
    }
    state.lastClock = t;
    return true;
}

uint16_t LastClock() { return state.lastClock; }

// Hundredths 0 to 5999 divided by 10 give tenths 0 to 599; the value wraps to 0 each minute.
uint16_t ReadCurrentTick() { return static_cast<uint16_t>(ReadClockWithinMinute() / 10); }

void ResetKeyboard() { state = KeyboardState{}; }

}  // namespace input
