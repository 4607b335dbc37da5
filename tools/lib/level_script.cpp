#include "lib/level_script.h"

#include "game/title.h"

namespace tools {
namespace {

// Start-up and the title screen take a few pauses of half a second; keys pressed before the
// title waits for one are flushed.
constexpr int TitleWait = 500;
// After the key that opens the password entry the title screen calibrates the joystick, with a
// pause of half a second; a key typed then would come together with the next one, and the entry
// drops a key typed quickly after another.
constexpr int EntryWait = 100;
// Between typed keys: a brisk typist's pace.
constexpr int KeyGap = 20;
// From the end of the password to the intro waiting for its key: the level is loaded and the
// curtain drawn without the clock, so this is margin.
constexpr int IntroWait = 100;
// After the last step, for the game to find the level's end.
constexpr int EndWait = 100;

// Waits in a row are written as one.
struct ScriptWriter {
    std::string text;
    int clock = 0;    // when the next line runs, in hundredths from the start
    int pending = 0;  // a wait not yet written

    void Line(const std::string& line) {
        if (pending != 0) {
            text += "wait " + std::to_string(pending) + "\n";
            pending = 0;
        }
        text += line + "\n";
    }
    void Wait(int hundredths) {
        pending += hundredths;
        clock += hundredths;
    }
};

std::string StepKey(char step) {
    switch (step) {
        case 'U':
            return "up";
        case 'D':
            return "down";
        case 'L':
            return "left";
        case 'R':
            return "right";
        default:
            return "";
    }
}

}  // namespace

std::string MakeLevelScript(const LevelSource& level, const std::string& steps) {
    ScriptWriter script;
    script.Line("# Plays the level with the password " + level.password + " by its solution.");
    script.Wait(TitleWait);
    script.Line("key p");
    script.Wait(EntryWait);
    for (char c : level.password) {
        script.Line(std::string("key ") + c);
        script.Wait(KeyGap);
    }
    // Twelve characters end the entry by themselves.
    if (level.password.size() < game::PasswordLimit) {
        script.Line("key enter");
    }
    int start = script.clock + IntroWait;
    start += (StepPhase - start % StepInterval + StepInterval) % StepInterval;
    script.Wait(start - script.clock);
    // The first key ends the intro and is the first step; a step without a move is a key that
    // play drops.
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string key = StepKey(steps[i]);
        if (!key.empty()) {
            script.Line("key " + key);
        } else if (i == 0) {
            script.Line("key space");
        }
        script.Wait(StepInterval);
    }
    script.Wait(EndWait);
    script.Line("end");
    return script.text;
}

}  // namespace tools
