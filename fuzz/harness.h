// What every fuzz target shares: a scratch folder for inputs that the game reads by file name,
// and a program end that hands control back to the fuzzer.
//
// A fatal error line and the run-time's error stop end the program through platform::Exit. The
// targets install an exit hook that throws ProgramEnded, caught here around each input: the
// throw unwinds the game's frames, so every object on the way is destroyed as it would be by a
// return, and the next input starts from a machine in one piece. A longjmp would skip those
// destructors and leak on every such input. The game itself never throws; only the hook does,
// and only in these targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace fuzz {

struct ProgramEnded {
    int code;
};

// Once per process: a scratch folder (removed at exit), the console and the trace silent, the
// exit hook installed.
void PrepareProcess();

// The scratch folder is the current directory while one of these lives (the level file is
// read from there). Only for the length of one input: the fuzzer reads its corpus folders by
// the paths it was given.
class InScratchFolder {
public:
    InScratchFolder();
    ~InScratchFolder();
    InScratchFolder(const InScratchFolder&) = delete;
    InScratchFolder& operator=(const InScratchFolder&) = delete;

private:
    int previous_;  // the folder left, held open
};

// Once per process: expanded memory, the pages, the sprite store and the glyph store, as at
// start-up.
void PrepareScreen();

// The scratch folder's path.
const std::string& ScratchFolder();

// Writes the bytes to a file of that name in the scratch folder; gives its full path.
std::string WriteInput(const char* name, const uint8_t* data, size_t size);

// Closes every file a run left open: an input that ended in an exit leaves the file it was
// reading open. Call it after the modules' own resets, which close the files they hold.
void CloseLeftovers();

// Runs the work. Gives -1 when it returned, else the exit code the program ended with, which
// must be one of the codes expected (an empty list takes any); any other code is a fault and
// aborts.
template <typename Work>
int Run(Work&& work, std::initializer_list<int> expected) {
    try {
        work();
    } catch (const ProgramEnded& ended) {
        if (expected.size() == 0) {
            return ended.code;
        }
        for (int code : expected) {
            if (ended.code == code) {
                return code;
            }
        }
        std::abort();
    }
    return -1;
}

}  // namespace fuzz
