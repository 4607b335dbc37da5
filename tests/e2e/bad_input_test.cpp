// Every bad input of the README's table, given to the whole program: each ends with its message
// and exit code, and the level file is left as it was (or, after a completed level, changed in
// that level's best score only).
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "game_run.h"

namespace {

namespace fs = std::filesystem;

// The untouched built copy of a data file, which the cases cut, alter or compare against.
std::string BuiltFile(const std::string& name) {
    return ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/" + name);
}

// Seeded bytes, so a case gets the same bytes and thus the same expected message on every run.
// Seeds differ between cases only to vary the bytes.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// A frame or glyph file: the 27-byte header, then frames of width, height and pixels.
std::string Frames(int count, uint8_t width, uint8_t height) {
    // Every byte of the 27-byte header is zero. Each frame adds 2 + width × height bytes;
    // Frames(513, 0, 0) is 27 + 513 × 2 = 1053 bytes.
    std::string bytes(27, '\0');
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>(width);
        bytes += static_cast<char>(height);
        bytes += std::string(static_cast<size_t>(width) * height, '\x07');
    }
    return bytes;
}

// Takes the string by value, so the caller's bytes are left unchanged and the altered copy is
// returned.
std::string WithByte(std::string bytes, size_t at, uint8_t value) {
    bytes[at] = static_cast<char>(value);
    return bytes;
}

// The first level's start cell, and the one to its right, in the built level file.
size_t CellOffset(const std::string& level, int dx) {
    // Bytes 4 and 5 of the first record hold its start column and row.
    int x = static_cast<uint8_t>(level[4]) + dx;
    int y = static_cast<uint8_t>(level[5]);
    // Cells are stored column by column at two bytes each, after the six leading bytes. A column
    // of 23 rows takes 46 bytes, and the 60 columns take 2760 bytes. Start (3, 5) with dx 1 gives
    // 6 + 46 × 3 + 2 × 4 = 152.
    return 6 + 46 * static_cast<size_t>(x - 1) + 2 * static_cast<size_t>(y - 1);
}

// Starts level 1 from the title, takes a step right, then quits through the quit question.
const std::string PlayAndQuit = std::string(AtTitle) +
                                "key enter\nwait 200\nkey right\nwait 100\nkey esc\nwait 20\n"
                                "key Y\nwait 100\n";
// The same, with a key to go on from the level's outcome first.
const std::string CompleteAndQuit = std::string(AtTitle) +
                                    "key enter\nwait 200\nkey right\nwait 300\nkey enter\n"
                                    "wait 300\nkey esc\nwait 20\nkey Y\nwait 100\n";

// How the level file must look after the run. Unchanged means byte for byte. BestScoreOnly means
// only the first two bytes differ. SameSize means only the size is compared, for a file too large
// to read whole.
enum class LevelFile { Unchanged, BestScoreOnly, SameSize };

struct Case {
    const char* input;
    std::function<void(const GameDir&)> setUp;
    int exitCode;
    std::string message;  // in what the program wrote, standard output or error
    std::string options = "";
    // A case left at this default plays the first level a step and quits, so a bad file is met by
    // a real game rather than only at start-up.
    std::string script = PlayAndQuit;
    LevelFile levelFile = LevelFile::Unchanged;
    std::string environment = "";  // before PATH=/nonexistent, e.g. env -u NAME
    std::string absent = "";       // nor may this be said
};

// Both helpers act inside the case's game directory.
void Put(const GameDir& dir, const char* name, const std::string& bytes) { dir.Write(name, bytes); }

void Remove(const GameDir& dir, const char* name) { fs::remove(dir / name); }

// The name is removed first, so the folder can take a data file's place.
void Folder(const GameDir& dir, const char* name) {
    Remove(dir, name);
    fs::create_directory(dir / name);
}

void Huge(const GameDir& dir, const char* name) {
    // Grows the existing file to 4 GiB plus one record of 2779 bytes. resize_file adds zeros, and
    // a sparse file takes no real disk for them.
    fs::resize_file(dir / name, (uintmax_t{1} << 32) + 2779);  // sparse
}

void Sparse(const GameDir& dir, const char* name, uintmax_t bytes) {
    // Makes an empty file first, since resize_file needs the file to exist, then grows it to the
    // size asked for.
    Put(dir, name, "");
    fs::resize_file(dir / name, bytes);
}

// The first level's exit, open, beside its start.
void OpenExitBeside(const GameDir& dir) {
    std::string level = BuiltFile("rombix3.DAT");
    // Writes the new cell code low byte first into the cell right of the start. The player's first
    // step right then reaches it.
    level[CellOffset(level, 1)] = 26;
    level[CellOffset(level, 1) + 1] = 0;
    Put(dir, "rombix3.DAT", level);
}

const std::string Terminated = "\n\nProgram terminated";

const Case LevelFileCases[] = {
    {"level file missing", [](const GameDir& d) { Remove(d, "rombix3.DAT"); }, 0,
     "A program file is missing; reinstall from back-up"},
    {"level file a folder", [](const GameDir& d) { Folder(d, "rombix3.DAT"); }, 0,
     "A program file is missing; reinstall from back-up"},
    {"level file read-only", [](const GameDir& d) { chmod((d / "rombix3.DAT").c_str(), 0444); }, 0,
     "Error while loading ROMBIX3.DAT"},
    {"level file in a read-only folder (by a link)",
     [](const GameDir& d) {
         // The level file is moved into a folder that is then made read-only, and the game
         // directory keeps only a link to it. Opening the file still works, but nothing can be
         // made or renamed beside the real file.
         fs::create_directory(d / "ro");
         fs::rename(d / "rombix3.DAT", d / "ro/rombix3.DAT");
         fs::create_symlink("ro/rombix3.DAT", d / "rombix3.DAT");
         chmod((d / "ro").c_str(), 0555);
     },
     0, "Error while loading ROMBIX3.DAT"},
    {"level file empty", [](const GameDir& d) { Put(d, "rombix3.DAT", ""); }, 0,
     "No levels found in ROMBIX3.DAT file"},
    {"level file one byte short of a record",
     [](const GameDir& d) { Put(d, "rombix3.DAT", BuiltFile("rombix3.DAT").substr(0, 2778)); }, 0,
     "No levels found in ROMBIX3.DAT file"},
    {"level file with a partial record at its end",
     [](const GameDir& d) { Put(d, "rombix3.DAT", BuiltFile("rombix3.DAT").substr(0, 3000)); }, 0,
     "Thank you for playing Rombix 3!"},
    {"level starting outside the cave",
     [](const GameDir& d) {
         // Sets the start column to 0 and the row to 2, which the message shows back as column 0
         // row 2.
         Put(d, "rombix3.DAT", WithByte(WithByte(BuiltFile("rombix3.DAT"), 4, 0), 5, 2));
     },
     5, "LEVEL ERROR: Level 1 starts outside the cave, at column 0 row 2" + Terminated},
    {"level file of random bytes",
     [](const GameDir& d) { Put(d, "rombix3.DAT", Garbage(2 * 2779, 1)); }, 5,
     "LEVEL ERROR: Level 1 starts outside the cave, at column 255 row 137" + Terminated},
    {"level of unknown cell codes",
     [](const GameDir& d) {
         // Every cell of the first level is replaced with random codes. Only the start cell is set
         // back to 0, so the player still has a cell to stand on.
         std::string level = BuiltFile("rombix3.DAT");
         std::string cells = Garbage(2760, 2);
         // Offset 6 and length 2760 cover exactly the 60 × 23 cells of two bytes each.
         level.replace(6, 2760, cells);
         level[CellOffset(level, 0)] = 0;
         level[CellOffset(level, 0) + 1] = 0;
         Put(d, "rombix3.DAT", level);
     },
     0, "Thank you for playing Rombix 3!"},
    {"password length byte 255",
     [](const GameDir& d) { Put(d, "rombix3.DAT", WithByte(BuiltFile("rombix3.DAT"), 2766, 255)); },
     0, "Thank you for playing Rombix 3!"},
    {"level file over 4 GiB", [](const GameDir& d) { Huge(d, "rombix3.DAT"); }, 100,
     "Runtime error 100: Disk read error", "", PlayAndQuit, LevelFile::SameSize},
    {"a completed level", OpenExitBeside, 0, "Thank you for playing Rombix 3!", "", CompleteAndQuit,
     LevelFile::BestScoreOnly},
    {"a copy left beside the level file by a game ended during its write",
     [](const GameDir& d) {
         // A copy already left beside the level file must be gone after the run, as every case's
         // count of copies checks.
         OpenExitBeside(d);
         // 9000 bytes is a cut copy, not whole records.
         Put(d, ".rombix3.DAT.k1LLed", BuiltFile("rombix3.DAT").substr(0, 9000));
     },
     0, "Thank you for playing Rombix 3!", "", CompleteAndQuit, LevelFile::BestScoreOnly},
    {"a file-size limit below the level file's size", OpenExitBeside, 101,
     "Runtime error 101: Disk write error", "", CompleteAndQuit, LevelFile::Unchanged,
     "ulimit -f 16 && "},
    // The new file is in place, but the folder cannot be made to keep it. (The sanitizer build's
    // leak check cannot run under the tracer that fails the call.)
    {"the sync of the folder after the write failing", OpenExitBeside, 101,
     "Runtime error 101: Disk write error", "", CompleteAndQuit, LevelFile::BestScoreOnly,
     "LSAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -P . -e trace=fsync "
     "-e inject=fsync:error=EIO env "},
};

// The sprite, font and picture files are taken from the game directory as made. Each case breaks
// one of them, while the level file is always the built one.
const Case ArtCases[] = {
    {"sprite file missing", [](const GameDir& d) { Remove(d, "rombix3.spr"); }, 5,
     "GFX ERROR: Unable to access Sprite File rombix3.spr" + Terminated},
    {"sprite file a folder", [](const GameDir& d) { Folder(d, "rombix3.spr"); }, 5,
     "GFX ERROR: Unable to access Sprite File rombix3.spr" + Terminated},
    {"sprite file cut inside a frame",
     [](const GameDir& d) { Put(d, "rombix3.spr", BuiltFile("rombix3.spr").substr(0, 10000)); },
     100, "Runtime error 100: Disk read error"},
    {"sprite file of 513 frames",
     [](const GameDir& d) { Put(d, "rombix3.spr", Frames(513, 0, 0)); }, 5,
     "GFX ERROR: Sprite File rombix3.spr holds more than 512 frames" + Terminated},
    {"sprite file of 65025 pixels",
     [](const GameDir& d) { Put(d, "rombix3.spr", Frames(1, 255, 255)); }, 5,
     "GFX ERROR: Sprite File rombix3.spr holds more than 64000 pixel bytes" + Terminated},
    {"sprite file of random bytes",
     [](const GameDir& d) { Put(d, "rombix3.spr", Garbage(20000, 3)); }, 100,
     "Runtime error 100: Disk read error"},
    {"sprite file empty", [](const GameDir& d) { Put(d, "rombix3.spr", ""); }, 0,
     "Thank you for playing Rombix 3!"},
    {"sprite file over 4 GiB", [](const GameDir& d) { Huge(d, "rombix3.spr"); }, 100,
     "Runtime error 100: Disk read error"},
    {"font file missing", [](const GameDir& d) { Remove(d, "rombix3.FNT"); }, 5,
     "FONT ERROR: Unable to access Font File rombix3.FNT" + Terminated},
    {"font file cut inside a glyph",
     [](const GameDir& d) { Put(d, "rombix3.FNT", BuiltFile("rombix3.FNT").substr(0, 1000)); }, 100,
     "Runtime error 100: Disk read error"},
    {"font file of 65 glyphs", [](const GameDir& d) { Put(d, "rombix3.FNT", Frames(65, 0, 0)); }, 5,
     "FONT ERROR: Font File rombix3.FNT holds more than 64 glyphs" + Terminated},
    {"font file of 65025 pixels",
     [](const GameDir& d) { Put(d, "rombix3.FNT", Frames(1, 255, 255)); }, 5,
     "FONT ERROR: Font File rombix3.FNT holds more than 64000 pixel bytes" + Terminated},
    {"font file of random bytes", [](const GameDir& d) { Put(d, "rombix3.FNT", Garbage(3000, 4)); },
     100, "Runtime error 100: Disk read error"},
    {"font file of one 200 x 200 glyph",
     [](const GameDir& d) { Put(d, "rombix3.FNT", Frames(1, 200, 200)); }, 0,
     "Thank you for playing Rombix 3!"},
    {"picture file missing", [](const GameDir& d) { Remove(d, "rombixop.epf"); }, 5,
     "DISPLAY ERROR: Unable to access Picture File rombixop.epf" + Terminated},
    {"picture file a folder", [](const GameDir& d) { Folder(d, "rombixop.epf"); }, 5,
     "DISPLAY ERROR: Unable to access Picture File rombixop.epf" + Terminated},
    {"picture file shorter than its palette",
     [](const GameDir& d) { Put(d, "rombixop.epf", BuiltFile("rombixop.epf").substr(0, 500)); },
     100, "Runtime error 100: Disk read error"},
    {"picture file of 0 frames",
     [](const GameDir& d) { Put(d, "rombixop.epf", WithByte(BuiltFile("rombixop.epf"), 34, 0)); },
     5, "GFX ERROR: Picture File rombixop.epf must hold 1 to 7 frames" + Terminated},
    {"picture file of 8 frames",
     [](const GameDir& d) { Put(d, "rombixop.epf", WithByte(BuiltFile("rombixop.epf"), 34, 8)); },
     5, "GFX ERROR: Picture File rombixop.epf must hold 1 to 7 frames" + Terminated},
    {"picture file cut inside its frame",
     [](const GameDir& d) { Put(d, "rombixop.epf", BuiltFile("rombixop.epf").substr(0, 3000)); }, 0,
     "Thank you for playing Rombix 3!"},
    {"picture file over 4 GiB", [](const GameDir& d) { Huge(d, "rombixop.epf"); }, 100,
     "Runtime error 100: Disk read error"},
};

// These cases give their own options, so no run uses the default script unless it names s.txt.
// Cases with no setUp have only the level file and s.txt.
const Case CommandLineCases[] = {
    {"script missing", nullptr, 2, "rombix3: cannot read script none.txt",
     "--headless --script none.txt"},
    {"script a folder", nullptr, 2, "rombix3: cannot read script .", "--headless --script ."},
    {"script of random bytes", [](const GameDir& d) { Put(d, "g.txt", Garbage(300, 5)); }, 2,
     "rombix3: g.txt:1: unknown command 'c\\xCE\\xEF", "--headless --script g.txt"},
    {"script line of only a carriage return and blanks",
     [](const GameDir& d) { Put(d, "c.txt", "wait 10\n \r \nkey esc\n"); }, 0, "",
     "--headless --script c.txt"},
    {"script wait of more than a day", [](const GameDir& d) { Put(d, "w.txt", "wait 8640001\n"); },
     2, "rombix3: w.txt:1: wait needs one whole number of hundredths of a second",
     "--headless --script w.txt"},
    {"script shot into no folder",
     [](const GameDir& d) { Put(d, "p.txt", "wait 300\nshot /nonexistent/x.png\nwait 10\n"); }, 0,
     "script line 2: cannot create /nonexistent/x.png", "--headless --script p.txt"},
    {"trace into no folder", nullptr, 2, "rombix3: cannot create trace /nonexistent/t.txt",
     "--headless --trace /nonexistent/t.txt"},
    {"recording a folder", nullptr, 6, "rombix3: cannot read the recording .",
     "--headless --play ."},
    {"recording into no folder", nullptr, 6,
     "rombix3: cannot create the recording /nonexistent/r.rec",
     "--headless --record /nonexistent/r.rec"},
    {"script of more than 16 MiB",
     [](const GameDir& d) { Sparse(d, "big.txt", (uintmax_t{16} << 20) + 1); }, 2,
     "rombix3: script big.txt holds more than 16 MiB, the most a script may hold",
     "--headless --script big.txt"},
    {"recording of more than 64 MiB",
     [](const GameDir& d) { Sparse(d, "big.rec", (uintmax_t{64} << 20) + 1); }, 6,
     "rombix3: the recording big.rec holds more than 64 MiB, the most a recording may hold",
     "--headless --play big.rec"},
    // The line after it is malformed too, so that a run never starts a day of typing.
    {"script type line of more than a day of typing",
     [](const GameDir& d) { Put(d, "t.txt", "type " + std::string(1728001, 'a') + "\nbad\n"); }, 2,
     "rombix3: t.txt:1: type takes at most 1728000 characters", "--headless --script t.txt"},
    {"trace onto a full disk", nullptr, 2,
     "rombix3: cannot write trace /dev/full: No space left on device",
     "--headless --script s.txt --trace /dev/full"},
    {"recording onto a full disk", nullptr, 6,
     "rombix3: cannot write the recording /dev/full: No space left on device",
     "--headless --script s.txt --record /dev/full", PlayAndQuit, LevelFile::Unchanged, "",
     "rombix3: \n"},
    {"ems-fail of a function the game never calls", nullptr, 2,
     "FUNCTION 41, 43, 44 or 45 and STATUS 01 to FF", "--headless --ems-fail 42:80"},
    {"ems-fail of a function beyond the manager's", nullptr, 2,
     "FUNCTION 41, 43, 44 or 45 and STATUS 01 to FF", "--headless --ems-fail 40:80:1"},
    {"ems-fail with status 00", nullptr, 2, "FUNCTION 41, 43, 44 or 45 and STATUS 01 to FF",
     "--headless --ems-fail 43:0"},
};

// A windowed run started where there is no level file, with no way to find the player's own
// game directory; no desktop either, should it go on to open a window.
const std::string NoHome = "env -u HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY ";

// The game directory is found neither in the current folder nor through HOME or XDG_DATA_HOME. The
// first case has no setting at all; the second has a relative XDG_DATA_HOME.
const Case GameDirectoryCases[] = {
    {"no game directory: neither HOME nor XDG_DATA_HOME",
     [](const GameDir& d) { Remove(d, "rombix3.DAT"); }, 2,
     "rombix3: no game directory can be found: the current directory holds no level file "
     "(rombix3.DAT), and neither HOME nor XDG_DATA_HOME is set to find the player's own; give "
     "one with --data-dir DIR",
     "--fullscreen", PlayAndQuit, LevelFile::Unchanged, NoHome},
    {"no game directory: no HOME and XDG_DATA_HOME relative",
     [](const GameDir& d) { Remove(d, "rombix3.DAT"); }, 2,
     "HOME is not set and XDG_DATA_HOME (data) is not an absolute path", "--fullscreen",
     PlayAndQuit, LevelFile::Unchanged, NoHome + "XDG_DATA_HOME=data "},
};

// The copies of the level file that its writes make beside it, and rename or remove.
int CopiesOfTheLevelFile(const GameDir& dir) {
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // Counts only names beginning with ".rombix3.DAT.", the prefix of the copies. Other files
        // in the folder are not counted.
        copies += entry.path().filename().string().rfind(".rombix3.DAT.", 0) == 0 ? 1 : 0;
    }
    return copies;
}

void RunCases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        // A fresh game directory for each case, so no case sees another's files.
        GameDir dir;
        // The level file is always written new, and the case's setUp then alters or replaces it.
        dir.Write("rombix3.DAT", BuiltFile("rombix3.DAT"));
        if (c.setUp) {
            c.setUp(dir);
        }
        std::string level = dir / "rombix3.DAT";
        bool huge = c.levelFile == LevelFile::SameSize;
        // The huge case's file is past 4 GiB and is never read whole; only its size is compared.
        std::string before = huge ? "" : ReadWholeFile(level);
        // A level file that was removed or made a folder counts as size 0, before and after alike.
        uintmax_t size = fs::is_regular_file(level) ? fs::file_size(level) : 0;
        ProgramResult run;
        // The script is written even for cases whose options name another, so s.txt exists for
        // those that use it.
        dir.Write("s.txt", c.script);
        // The case's environment text comes before PATH=/nonexistent in the command. That text may
        // be a shell command ending in "&&", or a program such as env or strace that the run goes
        // through.
        if (c.options.empty()) {
            run = RunProgram(dir.path(), "--headless --script s.txt",
                             c.environment + "PATH=/nonexistent");
        } else {
            run = RunProgram(dir.path(), c.options, c.environment + "PATH=/nonexistent");
        }
        EXPECT_EQ(run.exitCode, c.exitCode) << c.input << "\n" << run.out << run.err;
        // The message may appear anywhere in standard output or error together.
        EXPECT_NE((run.out + run.err).find(c.message), std::string::npos)
            << c.input << ": " << run.out << run.err;
        if (!c.absent.empty()) {
            EXPECT_EQ((run.out + run.err).find(c.absent), std::string::npos)
                << c.input << ": " << run.out << run.err;
        }
        // A copy left behind means a write did not finish its rename or removal.
        EXPECT_EQ(CopiesOfTheLevelFile(dir), 0) << c.input;
        uintmax_t sizeAfter = fs::is_regular_file(level) ? fs::file_size(level) : 0;
        EXPECT_EQ(sizeAfter, size) << c.input;
        if (huge) {
            continue;
        }
        std::string after = ReadWholeFile(level);
        if (c.levelFile == LevelFile::BestScoreOnly) {
            EXPECT_EQ(after.size(), before.size()) << c.input;
            // A completed level must change the first level's best score, the record's first two
            // bytes, and leave every later byte alone.
            EXPECT_NE(after.substr(0, 2), before.substr(0, 2)) << c.input;
            EXPECT_EQ(after.substr(2), before.substr(2)) << c.input;
        } else {
            EXPECT_EQ(after, before) << c.input;
        }
        // Makes the "ro" folder of the read-only case writable again, so its contents can be
        // removed with the directory. For other cases there is no such folder, and the call's
        // failure is ignored.
        chmod((dir / "ro").c_str(), 0755);
    }
}

TEST(BadInput, TheLevelFile) { RunCases(LevelFileCases, std::size(LevelFileCases)); }

// The exit code of a headless run of the script; what it said is kept beside the script.
int RunScript(const GameDir& dir, const std::string& script) {
    // Runs the binary through the shell with input from /dev/null. Everything the run writes goes
    // to the script's name plus ".out", so two runs at once do not mix their output.
    std::string command = "cd '" + dir.path() +
                          "' && PATH=/nonexistent '" ROMBIX3_BINARY "' --headless --script " +
                          script + " >" + script + ".out 2>&1 </dev/null";
    int status = std::system(command.c_str());
    // A run ended by a signal, not by exit, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

uint16_t StoredBestScore(const GameDir& dir, int level) {
    // The whole file is read each time, so the value is what is on disk after both games have
    // ended.
    std::string bytes = ReadWholeFile(dir / "rombix3.DAT");
    size_t at = static_cast<size_t>(level) * game::LevelRecordSize;
    // The best score is the record's first two bytes, low byte first. level counts from 0.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes.at(at)) |
                                 static_cast<uint8_t>(bytes.at(at + 1)) << 8);
}

// Two games on one game directory complete levels 1 and 2 at about the same moment, round
// after round: both best scores are kept every time.
TEST(BadInput, TwoGamesAtOnceOnOneGameDirectory) {
    GameDir dir;
    // One level picture for all three levels, with the player beside the cell it steps right onto.
    const std::vector<std::string> exitBeside = {"####", "#P@#", "####"};
    const std::string toNextLevel = "wait 200\nkey right\nwait 300\nkey enter\nwait 300\n";
    const std::string quit = "key esc\nwait 20\nkey Y\nwait 100\n";
    dir.Write("one.txt", std::string(AtTitle) + "key enter\n" + toNextLevel + quit);
    // The second game starts from the password TWO, so the two games complete different levels of
    // the same file.
    dir.Write("two.txt", std::string(AtTitle) + "key p\nwait 100\ntype TWO\nwait 5\nkey enter\n" +
                             toNextLevel + quit);
    for (int round = 0; round < 20; ++round) {
        // The file is written anew every round, so a best score can only come from this round's
        // games.
        dir.Levels({{"ONE", 100, exitBeside}, {"TWO", 100, exitBeside}, {"END", 100, exitBeside}});
        int first = -1;
        // The first game runs on another thread while this one runs the second, so both write the
        // level file at about the same time.
        std::thread other([&] { first = RunScript(dir, "one.txt"); });
        int second = RunScript(dir, "two.txt");
        other.join();
        ASSERT_EQ(first, 0) << "round " << round << "\n" << ReadWholeFile(dir / "one.txt.out");
        ASSERT_EQ(second, 0) << "round " << round << "\n" << ReadWholeFile(dir / "two.txt.out");
        ASSERT_GT(StoredBestScore(dir, 0), 0) << "round " << round;
        ASSERT_GT(StoredBestScore(dir, 1), 0) << "round " << round;
        // The third level is never played, and a write that mixed records would show here as a
        // nonzero score.
        ASSERT_EQ(StoredBestScore(dir, 2), 0) << "round " << round;
    }
}

TEST(BadInput, TheSpriteFontAndPictureFiles) { RunCases(ArtCases, std::size(ArtCases)); }

TEST(BadInput, ScriptsTracesAndRecordings) {
    RunCases(CommandLineCases, std::size(CommandLineCases));
}

TEST(BadInput, NoGameDirectory) { RunCases(GameDirectoryCases, std::size(GameDirectoryCases)); }

// Every file of the game directory with its bytes.
std::map<std::string, std::string> Contents(const GameDir& dir) {
    // Maps each file's name to its bytes. A file made or changed by the run then shows as a
    // difference from the earlier map.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        files[entry.path().filename()] = ReadWholeFile(entry.path());
    }
    return files;
}

struct OutputCase {
    const char* input;
    std::string options;
    std::string message;
    std::string script = "wait 300\n";
};

// An output named to be a file the run reads is refused before anything at all is written:
// the trace (t.txt) named with it is not even made.
TEST(BadInput, OutputsOntoTheFilesARunReads) {
    // The message begins with the program's name and the option as given, then names the data file
    // it resolves to.
    const std::string over = " would write over the data file ";
    const OutputCase cases[] = {
        {"recording onto the level file", "--record rombix3.DAT",
         "rombix3: --record rombix3.DAT" + over + "rombix3.DAT"},
        {"trace onto the level file", "--trace rombix3.DAT",
         "rombix3: --trace rombix3.DAT" + over + "rombix3.DAT"},
        {"shot at the end onto the level file", "--trace t.txt --shot-at-end rombix3.DAT",
         "rombix3: --shot-at-end rombix3.DAT" + over + "rombix3.DAT"},
        {"trace onto the font file", "--trace rombix3.FNT",
         "rombix3: --trace rombix3.FNT" + over + "rombix3.FNT"},
        {"recording onto the sprite file in other letters", "--trace t.txt --record ROMBIX3.SPR",
         "rombix3: --record ROMBIX3.SPR" + over + "rombix3.spr"},
        {"trace onto the picture file through a link", "--trace link",
         "rombix3: --trace link" + over + "rombixop.epf"},
        {"recording onto the level file through a hard link", "--trace t.txt --record hard",
         "rombix3: --record hard" + over + "rombix3.DAT"},
        {"script shot onto the level file", "--trace t.txt",
         "rombix3: s.txt:2: shot ./rombix3.DAT" + over + "rombix3.DAT",
         "wait 300\nshot ./rombix3.DAT\n"},
        {"trace onto its script", "--trace s.txt",
         "rombix3: --trace s.txt would write over the script"},
    };
    for (const OutputCase& c : cases) {
        GameDir dir;
        dir.Write("rombix3.DAT", BuiltFile("rombix3.DAT"));
        dir.Write("s.txt", c.script);
        // Both links are made in every directory, even where a case does not name them, and they
        // are part of the contents compared.
        fs::create_symlink("rombixop.epf", dir / "link");
        fs::create_hard_link(dir / "rombix3.DAT", dir / "hard");
        const auto before = Contents(dir);
        ProgramResult run =
            RunProgram(dir.path(), "--headless --script s.txt " + c.options, "PATH=/nonexistent");
        EXPECT_EQ(run.exitCode, 2) << c.input << "\n" << run.out << run.err;
        // The message must open standard error, with nothing written before it.
        EXPECT_EQ(run.err.find(c.message), 0u) << c.input << ": " << run.err;
        // Comparing the whole folder also proves that t.txt, named as a trace in some cases, was
        // never made.
        EXPECT_TRUE(Contents(dir) == before) << c.input;
    }
}

// The level index is a signed 16-bit number: of a file of 32769 records the 32767th is the last
// played, and a password found only past it is no match.
TEST(BadInput, LevelsPastTheLastTheIndexReaches) {
    GameDir dir;
    const std::vector<std::string> room = {"#######", "#P::*E#", "#:::::#", "#######"};
    std::string path = dir / "rombix3.DAT";
    // 32769 records of 2779 bytes each, mostly zeros. Only the four records written below hold
    // levels.
    Sparse(dir, "rombix3.DAT", uintmax_t{32769} * 2779);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    const std::pair<long, TestLevel> levels[] = {{0, {"FIRST", 100, room}},
                                                 {32766, {"LAST", 100, room}},
                                                 {32767, {"OVER", 100, room}},
                                                 {32768, {"OVER", 100, room}}};
    for (const auto& [index, level] : levels) {
        // Records are counted from 0, so index 32766 is the 32767th record, the last a signed
        // 16-bit index reaches. Both OVER records lie beyond it.
        file.seekp(index * 2779);
        file << LevelBytes(level);
    }
    file.close();
    const std::string complete =
        "key right\nwait 20\nkey right\nwait 20\nkey right\nwait 20\nkey right\nwait 300\n"
        "key enter\nwait 100\nkey n\nwait 100\n";
    struct PasswordCase {
        const char* password;
        std::string keys;
        std::vector<std::string> levels;  // the level events of the run
    };
    const PasswordCase cases[] = {
        // The completion screen, and N to its question: level 1 at once.
        {"LAST", complete, {"level 32766", "level 0"}},
        {"OVER", "wait 100\n", {"level 0"}},
    };
    for (const PasswordCase& c : cases) {
        // Each run enters its password at the title and then plays the keys given.
        GameRun run = dir.Run(std::string(AtTitle) + "key p\nwait 100\ntype " + c.password +
                              "\nwait 5\nkey enter\n" + AtIntro + c.keys);
        EXPECT_EQ(run.result.exitCode, 0) << c.password << run.result.out;
        std::vector<std::string> shown;
        for (const std::string& event : run.Events()) {
            // Only the run's events that begin with "level " are kept, in order.
            if (event.rfind("level ", 0) == 0) {
                shown.push_back(event);
            }
        }
        EXPECT_EQ(shown, c.levels) << c.password;
    }
}

// Memory running out is the run-time's heap overflow stop. A recording reads every data file
// whole to mark it, so one larger than the memory allowed runs out.
TEST(BadInput, MemoryRunningOut) {
#if defined(__SANITIZE_ADDRESS__)
    // The skip comes first, as the sanitizer's own reserved address space would break the limit
    // before the test proper.
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
    GameDir dir;
    dir.Write("rombix3.DAT", BuiltFile("rombix3.DAT"));
    dir.Write("s.txt", "wait 300\n");
    // A 128 MiB sparse sprite file, read whole for the recording. 128 MiB is all of the 131072 KiB
    // address space allowed below, so the program itself leaves no room for it.
    Sparse(dir, "rombix3.spr", uintmax_t{128} << 20);
    // The environment's place in the command takes the shell's limit of address space, in KiB.
    ProgramResult run = RunProgram(dir.path(), "--headless --script s.txt --record r.rec",
                                   "ulimit -v 131072 && PATH=/nonexistent");
    // The run must end with the heap overflow code, not be killed.
    EXPECT_EQ(run.exitCode, 203) << run.out << run.err;
    EXPECT_NE(run.out.find("Runtime error 203: Heap overflow error"), std::string::npos)
        << run.out << run.err;
}

}  // namespace
