/*
 * Feeds the page's keyboard, focus and controller input into the BIOS keyboard and the joystick
 * reading. TakeEvents drains the page's event queue, sends each key down through KeyDown into the
 * typematic and keyboard::Press, releases keys on key up or lost focus, then types the
 * controllers' key buttons and the due repeats, in that order. ReadPads turns the page's two
 * controller records into one JoystickReading. The typematic's state is shared by every call, and
 * Reset clears it.
 */
#include "platform/web/web_input.h"

#include "platform/keyboard.h"
#include "platform/sdl/pad_reading.h"
#include "platform/sdl/typematic.h"
#include "platform/web/key_map.h"
#include "platform/web/page_glue.h"

namespace platform::web::input {
namespace {

// The room for the code and key names of one event; it is also passed to web_next_event as their
// limit.
constexpr int NameSize = 32;

struct PadKey {
    int bit;
    BiosKey value;
};

// The controller buttons that type keys: Start is Enter, Back is Esc, the north and west face
// buttons are the answers Y and N.
constexpr PadKey PadKeys[] = {
    {PadStart, {13, 28}}, {PadBack, {27, 1}}, {PadNorth, {'Y', 21}}, {PadWest, {'N', 49}}};

// The typematic learns the held key before its value is known; SetValue follows only when KeyValue
// yields a character, and the first press is typed here at once.
void KeyDown(const int32_t* fields, const char* code, const char* key, uint64_t now) {
    auto modifiers = static_cast<uint8_t>(fields[1]);
    if (fields[0] != 0 || IsModifierKey(key)) {
        return;  // the browser's repeat; the typematic makes our own
    }
    if ((modifiers & ModLeftAlt) != 0) {
        sdl::typematic::ReleaseAll();
        return;  // Alt combinations type nothing here
    }
    sdl::typematic::KeyDown(KeyIdentity(code), now);
    if (auto value = KeyValue(key, modifiers)) {
        keyboard::Press(value->character, value->scan);
        sdl::typematic::SetValue(value->character, value->scan);
    }
}

// web_pad_presses gives a bit mask, and each set bit types its key once; several buttons in one
// call are typed in table order: Start, Back, North, West.
void TakePadKeys() {
    int pressed = web_pad_presses();
    for (const PadKey& padKey : PadKeys) {
        if ((pressed & padKey.bit) != 0) {
            keyboard::Press(padKey.value.character, padKey.value.scan);
        }
    }
}

// The fields are attached, stick x, stick y, up, down, left, right, button 1 and button 2; the
// stick values are cut to 16 bits.
sdl::PadState PadAt(const int32_t* fields) {
    sdl::PadState pad;
    pad.attached = fields[0] != 0;
    pad.stickX = static_cast<int16_t>(fields[1]);
    pad.stickY = static_cast<int16_t>(fields[2]);
    pad.up = fields[3] != 0;
    pad.down = fields[4] != 0;
    pad.left = fields[5] != 0;
    pad.right = fields[6] != 0;
    pad.button1 = fields[7] != 0;
    pad.button2 = fields[8] != 0;
    return pad;
}

}  // namespace

void TakeEvents(uint64_t now) {
    int32_t fields[EventFields];
    char code[NameSize];
    char key[NameSize];
    // Events of any other kind are taken from the queue and skipped.
    for (int kind; (kind = web_next_event(fields, code, key, NameSize)) != NoEvent;) {
        if (kind == KeyDownEvent) {
            KeyDown(fields, code, key, now);
        } else if (kind == KeyUpEvent) {
            sdl::typematic::KeyUp(KeyIdentity(code));
        } else if (kind == FocusLostEvent) {
            sdl::typematic::ReleaseAll();
        }
    }
    TakePadKeys();
    PressRepeats(now);
}

void PressRepeats(uint64_t now) { sdl::typematic::PressDue(now); }

uint64_t NextRepeat() { return sdl::typematic::NextDue(); }

JoystickReading ReadPads() {
    // The two controllers lie back to back, PadFields values each.
    int32_t pads[2 * PadFields];
    web_read_pads(pads);
    return sdl::ReadingOf(PadAt(pads), PadAt(pads + PadFields));
}

void Reset() { sdl::typematic::Reset(); }

}  // namespace platform::web::input
