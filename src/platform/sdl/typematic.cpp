/*
 * Emulates the keyboard's own repeat for one held key, kept in a single file-wide state. KeyDown
 * makes a key the held one and schedules its first repeat after the delay; SetValue records what
 * it types once that is known; PressDue then pushes each due repeat into the keyboard buffer.
 * KeyUp of the held key, ReleaseAll and Reset clear the state. Nothing repeats until SetValue has
 * run after KeyDown. The interval is read from the current typematic setting at each repeat, so a
 * new rate counts from the next one.
 */
#include "platform/sdl/typematic.h"

#include "platform/keyboard.h"

namespace platform::sdl::typematic {
namespace {

// After a long stall the keyboard would have filled the buffer; no more repeats than that.
constexpr int MostRepeatsAtOnce = keyboard::BufferSize;

struct TypematicState {
    bool held = false;
    bool valueKnown = false;
    int key = 0;
    uint8_t character = 0;
    uint8_t scan = 0;
    uint64_t nextDue = Never;
};

TypematicState typematic;

uint64_t Interval() { return keyboard::RepeatIntervalMillis(keyboard::CurrentTypematic().rate); }

}  // namespace

void KeyDown(int key, uint64_t now) {
    // A new key replaces the old one entirely, its value included, so it waits for its own value
    // before repeating.
    typematic = TypematicState{};
    typematic.held = true;
    typematic.key = key;
    typematic.nextDue = now + keyboard::RepeatDelayMillis(keyboard::CurrentTypematic().delay);
}

void SetValue(uint8_t character, uint8_t scan) {
    // A value arriving after the key was released is dropped.
    if (typematic.held) {
        typematic.valueKnown = true;
        typematic.character = character;
        typematic.scan = scan;
    }
}

void KeyUp(int key) {
    // Releasing any other key leaves the held key repeating.
    if (typematic.held && typematic.key == key) {
        ReleaseAll();
    }
}

void ReleaseAll() { typematic = TypematicState{}; }

void PressDue(uint64_t now) {
    if (!typematic.held || !typematic.valueKnown) {
        return;
    }
    // Repeats are timed from their schedule, not from now, so late calls catch up, but by no more
    // than a buffer's worth.
    for (int i = 0; i < MostRepeatsAtOnce && now >= typematic.nextDue; ++i) {
        keyboard::Press(typematic.character, typematic.scan);
        typematic.nextDue += Interval();
    }
    // Still behind after the cap: the backlog is dropped and the next repeat is one interval from
    // now.
    if (now >= typematic.nextDue) {
        typematic.nextDue = now + Interval();
    }
}

uint64_t NextDue() { return typematic.held && typematic.valueKnown ? typematic.nextDue : Never; }

void Reset() { typematic = TypematicState{}; }

}  // namespace platform::sdl::typematic
