#include "game/title.h"

#include <iterator>

#include "ems/ems.h"
#include "game/cave_model.h"
#include "game/cave_text.h"
#include "game/level_file.h"
#include "game/level_setup.h"
#include "game/main_loop.h"
#include "game/play_variables.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/trace.h"
#include "screen/display.h"
#include "screen/pages.h"
#include "screen/picture.h"
#include "screen/sprites.h"
#include "support/data_files.h"
#include "support/number_text.h"
#include "support/text.h"
#include "text/font.h"

namespace game {

const std::string_view CompletionLines[CompletionLineCount] = {
    "        c o n g r a t u l a t i o n s",    "",
    "you have completed all of the levels.",    "",
    "thank you for playing rombix 3!",          "",
    "found a problem or an idea? please write", "to the rombix 3 project, on the issue",
    "tracker of the source repository that",    "the game came from.",
};

namespace {

constexpr std::string_view TitlePicture = support::TitlePictureName;
constexpr std::string_view BeginPrompt = "<ENTER> - BEGIN; <P> - PASSWORD";
constexpr std::string_view QuitQuestion = "exit to dos (Y/N)";
constexpr std::string_view PasswordPrompt = "type in password for level";

constexpr int16_t NoPaper = 255;
constexpr uint8_t TextInk = 15;
constexpr uint8_t OutlineColour = 0;

constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyPasswordEntry = 'p';  // lower case only: a capital P begins at level 1

struct LegendRow {
    CellCode cell;
    std::string_view name;
};

// Left column first, then the right one; six rows each, 25 pixels apart.
constexpr LegendRow Legend[] = {
    {CellEarth, "earth"},
    {CellWallJoined, "wall"},
    {CellDiamond, "diamond"},
    {CellBoulder, "boulder"},
    {CellToxicWall, "toxic wall"},
    {CellKey, "key (opens safes)"},
    {CellSafe, "safe"},
    {CellDroneUp, "drone"},
    {CellHive, "hive (drone home)"},
    {CellToxicGrowth, "toxic growth"},
    {CellNasty, "nasty"},
    {CellExit, "exit"},
};
constexpr int LegendRowsPerColumn = 6;

void DrawLegend() {
    for (int row = 1; row <= static_cast<int>(std::size(Legend)); ++row) {
        const LegendRow& entry = Legend[row - 1];
        const bool left = row <= LegendRowsPerColumn;
        const int line = left ? row : row - LegendRowsPerColumn;
        const auto y = static_cast<int16_t>(25 * line - 7);
        // A cell's picture is the sprite after its code, as the cave view draws it.
        screen::DrawSprite(left ? 5 : 160, y, static_cast<uint16_t>(entry.cell + 1));
        text::DrawText(left ? 31 : 186, y, NoPaper, TextInk, entry.name);
    }
}

// Black and a dim grey-green, whatever the picture's palette holds there; they stay so through
// the levels that follow.
void SetTitleColours() {
    screen::SetPaletteEntry(1, 0, 0, 0);
    screen::SetPaletteEntry(2, 12, 17, 12);
}

void ShowCompletion() {
    input::FlushKeys();
    screen::LoadPicture(TitlePicture, true);
    screen::RestoreBackBuffer();
    SetTitleColours();
    for (int i = 1; i <= CompletionLineCount; ++i) {
        text::DrawText(2, static_cast<int16_t>(text::LineHeight() * i + 3), NoPaper, TextInk,
                       CompletionLines[i - 1]);
    }
    AskQuit();
    Play().LevelIndex = 0;
}

void MoveOnAfterCompletion() {
    RecordBestScore(Play().LevelIndex, Play().Score);
    MainLoop().BestScoreDue = false;
    ++Play().LevelIndex;
    if (Play().LevelIndex >= LevelCount()) {
        ShowCompletion();
    }
}

bool JoystickButtonAlone(uint16_t button) {
    return input::ReadJoystickButtons() == button && input::JoystickPresent();
}

// Until a key is waiting, or joystick button 1 or 2 alone is pressed; gives that button, 0 for
// a key. One reading of the buttons a pass, so that a wait ended by a key makes the same calls
// whatever the buttons do.
uint16_t WaitAtTitle() {
    for (;;) {
        screen::PresentBackBuffer();
        if (input::KeyWaiting()) {
            return 0;
        }
        const uint16_t buttons = input::ReadJoystickButtons();
        if ((buttons == input::JoyButton1 || buttons == input::JoyButton2) &&
            input::JoystickPresent()) {
            return buttons;
        }
    }
}

void ChooseAtTitle() {
    Play().Score = 0;
    support::Text password;
    input::FlushKeys();
    Play().LevelIndex = 0;
    // The button is taken as it was pressed: by the time the calibration's pause is over, a
    // short press has long been let go.
    const bool quitButton = WaitAtTitle() == input::JoyButton2;
    input::CalibrateJoystick();
    uint8_t key = input::ReadKeyCode();
    if (key == input::KeyEsc || JoystickButtonAlone(input::JoyButton2) || quitButton) {
        AskQuit();
        key = 'N';
    }
    if (key == KeyPasswordEntry) {
        EnterPassword(password);
        MatchPassword(password);
    }
    screen::GrabDisplay();
}

// Takes the second code of an extended key (whose first code, 0, was just read). A key typed
// after it is left for the next step: every typed character counts, however fast it came.
void DropSecondCode(uint8_t key) {
    if (input::KeyWaiting() && key == 0) {
        input::ReadKey();
    }
}

void GiveBackExpandedMemory() {
    // A manager's handles are never 0 (that one is its own): 0 means none was allocated.
    if (ems::Ems().handle != 0) {
        ems::DeallocatePages(ems::Ems().handle);
    }
}

}  // namespace

void SelectLevel() {
    if (!OpenLevelFile()) {
        LevelFileMessage("Error while loading ROMBIX3.DAT");
    }
    if (LevelCount() == 0) {
        LevelFileMessage("No levels found in ROMBIX3.DAT file");
    }
    text::Font().textOutlineColour = OutlineColour;
    ShowTitle();
    if (Play().PlayState == StateCompleted) {
        MoveOnAfterCompletion();
    } else {
        ChooseAtTitle();
    }
    ReadLevel(Play().LevelIndex);
    CloseLevelFile();
    SetUpLevel();
    if (platform::trace::Enabled()) {
        platform::trace::Line("level " + std::to_string(Play().LevelIndex));
        TraceStateBlock();
    }
}

void ShowTitle() {
    if (Play().PlayState == StateCompleted) {
        return;
    }
    screen::LoadPicture(TitlePicture, true);
    SetTitleColours();
    screen::RestoreBackBuffer();
    DrawLegend();
    input::CalibrateJoystick();
    text::DrawText(text::CentredTextX(BeginPrompt), 171, NoPaper, TextInk, BeginPrompt);
    screen::PresentBackBuffer();
}

void AskQuit() {
    text::DrawText(text::CentredTextX(QuitQuestion), 185, NoPaper, TextInk, QuitQuestion);
    screen::PresentBackBuffer();
    uint8_t key = 0;
    do {
        while (!input::ClockAdvanced(1)) {
        }
        if (input::KeyWaiting()) {
            key = support::UpperCase(input::ReadKey());
            if (key == 0) {
                key = input::ReadKey();
            }
        }
    } while (key != 'Y' && key != 'N');
    if (key == 'Y') {
        ShutDown();
    }
}

bool IsInputCharacter(uint8_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    switch (c) {
        case ' ':
        case '!':
        case '(':
        case ')':
        case '*':
        case '-':
        case '.':
        case '/':
        case ':':
        case '?':
        case '\\':
        case '_':
            return true;
        default:
            return false;
    }
}

void ReadLineStep(support::Text& text, int16_t& position) {
    if (position == EntryEnded) {
        return;
    }
    if (position == 0) {
        position = 1;
    }
    if (!input::KeyWaiting()) {
        return;
    }
    const uint8_t key = support::UpperCase(input::ReadKey());
    if (IsInputCharacter(key)) {
        if (text.size() < MaxInputLength) {
            text.push_back(static_cast<char>(key));
            ++position;
        }
    } else if (key == KeyBackspace) {
        if (position > 0) {
            --position;
        }
        // Removes the character at the position (1-based): the text's last one, if any.
        if (position >= 1 && static_cast<size_t>(position) <= text.size()) {
            text.erase(static_cast<size_t>(position) - 1, 1);
        }
    }
    DropSecondCode(key);
    if (key == input::KeyEnter) {
        position = EntryEnded;
    } else if (key == input::KeyEsc) {
        position = EntryEnded;
        text.clear();
    }
}

void EnterPassword(support::Text& text) {
    screen::CommitRect(0, 0, screen::PageWidth, 170);
    int16_t position = 0;
    while (position != EntryEnded && text.size() < PasswordLimit) {
        screen::RestoreRect(0, 170, screen::PageWidth,
                            static_cast<int16_t>(text::LineHeight() + 19));
        text::DrawText(text::CentredTextX(PasswordPrompt), 170, NoPaper, TextInk, PasswordPrompt);
        ReadLineStep(text, position);
        // Centred as a text of the same length as the echo.
        const support::Text echo = support::Concat({"-", text, "-"});
        text::DrawText(text::CentredTextX(support::Concat({text, "--"})), 185, NoPaper, TextInk,
                       echo);
        screen::PresentBackBuffer();
    }
}

void MatchPassword(std::string_view text) {
    Play().LevelIndex = 0;
    const int count = LevelCount();
    for (int i = 0; i < count; ++i) {
        ReadLevel(i);
        if (PasswordText(HeldRecord()) == text) {
            Play().LevelIndex = static_cast<int16_t>(i);
        }
    }
}

void LevelFileMessage(std::string_view message) {
    CloseLevelFile();
    GiveBackExpandedMemory();
    platform::console::TextMode();
    platform::console::BeginErrorLines();
    platform::console::Write(message);
    platform::Exit(0);
}

}  // namespace game
