// Names of the desktop's keys and of a game controller's buttons, as the settings file writes
// them. Keys are physical keys numbered as USB keyboards number them (the numbers SDL's scan
// codes use), named as SDL names them; buttons are numbered and named as SDL's controller
// buttons. Names are matched whatever their letter case.
#pragma once

#include <string>

namespace platform::input_names {

constexpr int None = -1;

int KeyCode(const std::string& name);  // None for a name of no key
std::string KeyName(int code);         // empty for a number of no named key

int PadButton(const std::string& name);  // None for a name of no button
std::string PadButtonName(int button);   // empty for a number of no button

// Every named key's number, and every button's, in order, for listing and tests.
int KeyCount();
int KeyCodeAt(int index);
int PadButtonCount();

}  // namespace platform::input_names
