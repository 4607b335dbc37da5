/*
 * Runs the game from start-up to the farewell. RunGame loads the devices and graphics, then
 * repeats PlayLevelCycle until the play state is StateQuit. Each cycle picks a level, closes the
 * curtain and calls Pass until the state leaves StatePlaying. Each pass redraws the view, runs
 * Tick once per change of the tick clock, applies the time-out and the input, and copies the play
 * band to the display. ShowOutcome then stamps a picture and a banner, and may rewrite the state
 * to decide whether the cycle waits for a key or ends. MainLoopState carries the last tick, the
 * intro flag and the best-score flags between these steps.
 */
#include "game/main_loop.h"

#include "cave/creatures.h"
#include "cave/falling.h"
#include "cave/player.h"
#include "cave/view.h"
#include "cave/view_state.h"
#include "ems/ems.h"
#include "game/cave_model.h"
#include "game/cave_text.h"
#include "game/checkpoints.h"
#include "game/farewell.h"
#include "game/level_file.h"
#include "game/play_variables.h"
#include "game/status_line.h"
#include "game/title.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/replay/replay.h"
#include "platform/trace.h"
#include "screen/display.h"
#include "screen/pages.h"
#include "screen/sprites.h"
#include "support/data_files.h"
#include "support/number_text.h"
#include "support/random.h"
#include "support/text.h"
#include "text/font.h"

namespace game {
namespace {

constexpr uint16_t SetUpSprites = 40;

// Where the outcome pictures go: the player's cell and the one above it.
constexpr int16_t PictureX = 148;
constexpr int16_t PlayerPictureY = 93;
constexpr int16_t AbovePictureY = 70;

constexpr uint16_t SpriteEmpty = 1;
constexpr uint16_t SpriteQuit = 18;
constexpr uint16_t SpriteCrushedByDiamond = 19;
constexpr uint16_t SpriteCrushedByBoulder = 20;
constexpr uint16_t SpriteToxicWall = 21;
constexpr uint16_t SpriteNasty = 22;
constexpr uint16_t SpriteToxicGrowth = 23;
constexpr uint16_t SpriteDrone = 24;
constexpr uint16_t SpriteCompleted = 25;
constexpr uint16_t SpriteOutOfTime = 26;

// The band of the view window and the status line: rows 24 to 184.
constexpr uint16_t PlayBandOffset = 24 * screen::PageWidth;
// 161 rows, because rows 24 and 184 are both part of the band.
constexpr uint16_t PlayBandBytes = 161 * screen::PageWidth;

// Once IdleTicks passes this, the player takes an idle pose.
constexpr int16_t IdleLimit = 20;

MainLoopState mainLoop;

bool Playing() { return Play().PlayState == StatePlaying; }

void TraceLine(const std::string& line) {
    if (platform::trace::Enabled()) {
        platform::trace::Line(line);
    }
}

// The curtain: the BackBuffer squeezed into a band of the display rows around the middle.
void CurtainFrame(int16_t height) {
    // The band's top row is 100 - height/2. For example, height 200 starts at row 0, and height 10
    // starts at row 95.
    screen::CurtainBlit(0, 0, screen::PageHeight, 0, static_cast<int16_t>(100 - height / 2),
                        screen::PageWidth, height);
}

void CloseCurtain() {
    // 21 frames, from heights 200 down to 0 in steps of 10.
    for (int16_t height = 200; height >= 0; support::AddTo(height, -10)) {
        CurtainFrame(height);
    }
}

void OpenCurtain() {
    // Heights 1, 11, and so on up to 191: the next step, 201, fails the test.
    for (int16_t height = 1; height <= 200; support::AddTo(height, 10)) {
        CurtainFrame(height);
    }
}

// Waits for a key and takes it whole: an extended key's second code too.
void TakeOneKey() {
    input::FlushKeys();
    while (!input::KeyWaiting()) {
    }
    // A read of 0 is taken as the first code of an extended key, so reading continues until a
    // nonzero code is taken.
    while (input::ReadKey() == 0) {
    }
}

void ShowIntro() {
    mainLoop.IntroPending = false;
    input::FlushKeys();
    StatusLine().LastMessage.clear();
    DrawStatusFields();
    ShowBanner(" get ready   ");
    OpenCurtain();
    screen::PresentBackBuffer();
    DrawLevelTitle();
    ShowMessage("collect all diamonds");
    // The key is left waiting: it is the level's first input.
    while (!input::KeyWaiting()) {
    }
    screen::RestoreBackBuffer();
}

void Tick(uint16_t currentTick) {
    TickRules();
    if (platform::trace::Enabled()) {
        platform::trace::Line("tick");
        TraceStateBlock();
    }
    // Recording the clock here means the next Tick happens only when the clock moves again, so a
    // tick's rules never run twice.
    mainLoop.LastTick = currentTick;
    // Joystick moves come at most once a tick.
    if (input::ReadJoystickDirections() != 0 && Playing()) {
        cave::PollInput();
    }
    // Joystick button 2 ends the level as a quit, which then goes to the quit question in
    // ShowOutcome.
    if (input::ReadJoystickButtons() == input::JoyButton2 && input::JoystickPresent()) {
        Play().PlayState = StateQuit;
    }
    // TickCount wraps to 0 once every 100 ticks, so this reports every tenth second of play.
    if (Play().TickCount == 0) {
        ReportCheckpoint("ten seconds of play");
    }
}

void ShowPlayMessages() {
    if (Play().DiamondsTaken == Play().DiamondsNeeded) {
        ShowMessage("head for the exit");
    } else if (Play().TimeLeft < 20) {
        ShowMessage("hurry up!!!");
    }
}

// One pass of the loop of play; false when the level has ended.
bool Pass() {
    if (!Playing()) {
        return false;
    }
    TraceLine("pass");
    cave::UpdateView();
    if (mainLoop.IntroPending) {
        // This runs on the first pass only, after the view is drawn, so the intro appears over the
        // new cave.
        ShowIntro();
    }
    const uint16_t currentTick = input::ReadCurrentTick();
    if (currentTick != mainLoop.LastTick) {
        Tick(currentTick);
    }
    screen::RestoreRect(15, 167, 290, static_cast<int16_t>(text::LineHeight() + 3));
    DrawStatusFields();
    // Time running out overrides whatever this pass decided.
    if (Play().TimeLeft == 0) {
        Play().PlayState = StateOutOfTime;
    }
    ShowPlayMessages();
    if (input::KeyWaiting() && Playing()) {
        cave::PollInput();
    }
    screen::CopySpan(screen::BackBufferPage, screen::DisplayPage, PlayBandOffset, PlayBandBytes);
    return true;
}

// The time left counts down into the score: a point for every fifth unit, 0 included.
void CountTimeBonus() {
    // Saved before counting starts, so LeaveGame can record the full bonus even if the program
    // ends while the count is still on screen.
    mainLoop.ScoreWithBonus = ScoreAfterTimeBonus(Play().Score, Play().TimeLeft);
    for (int32_t t = Play().TimeLeft; t >= 0; --t) {
        Play().TimeLeft = static_cast<uint16_t>(t);
        screen::RestoreRect(0, StatusRow, screen::PageWidth,
                            static_cast<int16_t>(text::LineHeight() + 1));
        // Points come at each multiple of 5 from TimeLeft down to 0. For example, a TimeLeft of 12
        // gives 10, 5 and 0, which is 3 points, matching 12/5 + 1 in ScoreAfterTimeBonus.
        if (t % 5 == 0) {
            support::AddTo(Play().Score, 1);
        }
        DrawStatusFields();
        screen::PresentBackBuffer();
    }
}

uint16_t DeathPicture(CellCode code) {
    switch (code) {
        case CellToxicWall:
            return SpriteToxicWall;
        case CellToxicGrowth:
            return SpriteToxicGrowth;
        case CellDroneUp:
        case CellDroneRight:
        case CellDroneDown:
        case CellDroneLeft:
            return SpriteDrone;
        case CellNasty:
            return SpriteNasty;
        default:
            // 0 means no picture, and DrawDeathPicture then stamps nothing.
            return 0;
    }
}

void DrawDeathPicture() {
    if (cave::CrushedFromAbove()) {
        screen::StampSprite(PictureX, AbovePictureY, SpriteEmpty);
        // The cell above the player decides whether the crushing picture shows a diamond or a
        // boulder.
        const bool diamond = Cell(Play().PlayerX, Play().PlayerY - 1) == CellDiamond;
        screen::StampSprite(PictureX, PlayerPictureY,
                            diamond ? SpriteCrushedByDiamond : SpriteCrushedByBoulder);
        return;
    }
    const uint16_t picture = DeathPicture(Cell(Play().PlayerX, Play().PlayerY));
    if (picture != 0) {
        screen::StampSprite(PictureX, PlayerPictureY, picture);
    }
}

// N turns the quit into a death without a key wait; Y keeps it, and the cycle ends.
void AskQuitInPlay() {
    screen::StampSprite(PictureX, PlayerPictureY, SpriteQuit);
    ShowMessage("exit to dos (Y/N)");
    screen::PresentBackBuffer();
    uint8_t key = 0;
    do {
        key = support::UpperCase(input::ReadKey());
    } while (key != 'Y' && key != 'N');
    if (key == 'N') {
        // StateDead keeps RunGame looping to a new level cycle, and PlayLevelCycle skips its key
        // wait for StateDead. Y leaves StateQuit, which ends RunGame's loop.
        Play().PlayState = StateDead;
    }
}

void ShowOutcome() {
    if (Play().PlayState == StateCompleted) {
        screen::StampSprite(PictureX, PlayerPictureY, SpriteCompleted);
        CountTimeBonus();
        ShowBanner(" well done   ");
        return;
    }
    DrawDeathPicture();
    if (Play().PlayState == StateQuit) {
        AskQuitInPlay();
    } else if (Play().PlayState == StateOutOfTime) {
        screen::StampSprite(PictureX, PlayerPictureY, SpriteOutOfTime);
        ShowBanner(" out of time   ");
    } else if (Play().PlayState == StateDead) {
        ShowBanner(" you're dead dude   ");
        // The key wait then follows, and the title screen.
        Play().PlayState = StateOutOfTime;
    }
}

void PlayLevelCycle() {
    SelectLevel();
    mainLoop.LastTick = input::ReadCurrentTick();
    CloseCurtain();
    // Must come before RestoreBackBuffer, which then draws from the filled backdrops.
    screen::FillBackdrops(cave::OutsideColour);  // the play background
    screen::ResetSceneRect(0, 0, screen::PageWidth, screen::PageHeight);
    screen::RestoreBackBuffer();
    StatusLine().LevelTitle = LevelTitleFor(Play().LevelIndex, PasswordText(HeldRecord()));
    mainLoop.IntroPending = true;
    cave::View().DrawnPose = -1;
    input::FlushKeys();
    text::Font().textOutlineColour = text::NoColour;
    // A new level makes its completed score eligible for LeaveGame again.
    mainLoop.BestScoreDue = true;
    mainLoop.ScoreWithBonus.reset();
    while (Pass()) {
    }
    TraceLine("end " + std::to_string(Play().PlayState));
    ShowOutcome();
    screen::PresentBackBuffer();
    ReportCheckpoint("end of level");
    if (Play().PlayState != StateDead && Play().PlayState != StateQuit) {
        TakeOneKey();
    }
}

std::string PlayStateName(PlayStateCode state) {
    switch (state) {
        case StatePlaying:
            return "StatePlaying";
        case StateDead:
            return "StateDead";
        case StateCompleted:
            return "StateCompleted";
        case StateQuit:
            return "StateQuit";
        case StateOutOfTime:
            return "StateOutOfTime";
        default:
            return std::to_string(state);
    }
}

}  // namespace

void RunGame() {
    platform::replay::SetSummaryProvider(GameSummary);
    cave::SetLandingViewUpdate(cave::UpdateView);
    // The check comes before the display is set up, so the error line appears on the plain
    // console.
    if (!support::DataFilesPresent(support::LevelFileName)) {
        platform::console::BeginErrorLines();
        platform::console::WriteLine("A program file is missing; reinstall from back-up");
        platform::Exit(0);
    }
    screen::InitDisplay();
    Play().LevelIndex = 0;
    Play().Score = 0;
    Play().PlayState = StatePlaying;
    StartUp();
    input::SetKeyRepeat(0, 0);
    // Only StateQuit ends the loop. Every other outcome, including a death, starts another level
    // cycle.
    do {
        PlayLevelCycle();
    } while (Play().PlayState != StateQuit);
    ShutDown();
    platform::Exit(0);
}

void TickRules() {
    // TickCount runs from 0 to 99. The time left drops on each tick whose count is a multiple of
    // 10, so by one every ten ticks.
    Play().TickCount = static_cast<int16_t>((Play().TickCount + 1) % 100);
    if (Play().TickCount % 10 == 0) {
        support::AddTo(Play().TimeLeft, -1);
    }
    support::AddTo(Play().IdleTicks, 1);
    if (Play().IdleTicks > IdleLimit) {
        // Setting it to 10 rather than 0 brings the next idle pose after 11 more ticks, if nothing
        // else resets the count.
        Play().IdleTicks = 10;
        Play().PlayerPose = static_cast<int16_t>(27 + support::Random(6));
    }
    TickSteps();
}

void TickSteps() {
    cave::UpdateFalling();
    cave::UpdateCreatures();
    cave::CheckHeadLanding();
}

void StartUp() {
    // Expanded memory is allocated first, then the pages, and each font and sprite store is
    // prepared before its file is loaded into it.
    ems::Allocate();
    screen::AllocatePages();
    text::InitFont();
    screen::InitSprites();
    text::LoadFont(support::FontFileName);
    screen::LoadSprites(support::SpriteFileName);
    for (uint16_t n = 1; n <= SetUpSprites; ++n) {
        screen::SetSpriteAnimation(n, n, n, 1);
    }
}

void ShutDown() {
    if (mainLoop.ShuttingDown) {
        return;
    }
    // Set before any release, so a ShutDown reached during these steps returns at once.
    mainLoop.ShuttingDown = true;
    input::FlushKeys();
    screen::FreePages();
    text::FreeFont();
    screen::FreeSprites();
    // A manager's handles are never 0 (that one is its own): 0 means nothing was allocated yet.
    if (ems::Ems().handle != 0) {
        ems::Release();
    }
    ShowFarewell();
    platform::Exit(0);
}

void LeaveGame() {
    if (Play().PlayState == StateCompleted && mainLoop.BestScoreDue) {
        // Cleared before writing, so a second LeaveGame in the same level cannot record the score
        // twice.
        mainLoop.BestScoreDue = false;
        const uint16_t score =
            mainLoop.ScoreWithBonus.value_or(ScoreAfterTimeBonus(Play().Score, Play().TimeLeft));
        // A level file that cannot be opened now takes no score: the farewell still follows.
        if (OpenLevelFile()) {
            RecordBestScore(Play().LevelIndex, score);
            CloseLevelFile();
        }
    }
    ShutDown();
}

uint16_t ScoreAfterTimeBonus(uint16_t score, uint16_t timeLeft) {
    // Adds timeLeft/5 + 1. For example, a score of 100 with 12 left gives 103.
    support::AddTo(score, static_cast<int16_t>(timeLeft / 5 + 1));
    return score;
}

support::Text LevelTitleFor(int levelIndex, std::string_view password) {
    const support::Text number = support::IntToText(levelIndex + 1);
    if (password.empty()) {
        // Level index 0 with no password gives " Level - 1   "; with the password abc, it gives "
        // 1 - 'abc'   ".
        return support::Concat({" Level - ", number, "   "});
    }
    return support::Concat({" ", number, " - '", password, "'   "});
}

std::string GameSummary() {
    return "level " + std::to_string(Play().LevelIndex + 1) + ", score " +
           std::to_string(Play().Score) + ", state " + PlayStateName(Play().PlayState);
}

MainLoopState& MainLoop() { return mainLoop; }

void ResetMainLoop() { mainLoop = MainLoopState{}; }

}  // namespace game
