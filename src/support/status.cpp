/*
 * Writes a module's status line and pauses after it, or writes its error line, which first returns
 * the display to text mode and then ends the program with exit code 5.
 */
#include "support/status.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/machine.h"

namespace support {

void FatalError(std::string_view source, std::string_view message) {
    platform::console::TextMode();
    platform::console::BeginErrorLines();
    platform::console::WriteLine(Concat({UpperCaseText(source), " ERROR: ", message}));
    platform::console::WriteLine();
    platform::console::WriteLine("Program terminated");
    platform::Exit(FatalExitCode);
}

void ShowStatus(std::string_view source, std::string_view message) {
    platform::console::WriteLine(Concat({UpperCaseText(source), " STATUS: ", message}));
    platform::clock::Delay(StatusPauseMillis);
}

Text UpperCaseText(std::string_view text) {
    // The text is cut to 255 characters before it is upper-cased.
    Text upper(text.substr(0, MaxTextLength));
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

}  // namespace support
