// The whole game run headless from a script in a scratch game directory: the built art, a level
// file made from small ASCII caves, and what the run left behind (output, trace, shots).
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "game/cave_model.h"
#include "game/cave_text.h"
#include "lib/pixmap_source.h"
#include "run_program.h"
#include "support/text.h"
#include "temp_dir.h"

// A level for the level file: the cave's rows from its top left corner, `P` where the player
// starts (an empty cell); every cell not given is wall.
struct TestLevel {
    std::string password;
    int time = 100;
    std::vector<std::string> cave;
    uint16_t best = 0;
};

inline std::string LevelBytes(const TestLevel& level) {
    game::LevelRecord record;
    for (game::CellCode& cell : record.Cells) {
        cell = game::CellWall;
    }
    std::vector<std::string> rows = level.cave;
    for (size_t y = 0; y < rows.size(); ++y) {
        size_t x = rows[y].find('P');
        if (x != std::string::npos) {
            rows[y][x] = '.';
            record.StartX = static_cast<uint8_t>(x + 1);
            record.StartY = static_cast<uint8_t>(y + 1);
        }
    }
    std::string error;
    EXPECT_TRUE(game::ReadCaveLines(rows, 1, 1, record.Cells, error)) << error;
    record.TimeLimit = static_cast<uint16_t>(level.time);
    record.BestScore = level.best;
    record.Password[0] = static_cast<uint8_t>(level.password.size());
    std::memcpy(record.Password + 1, level.password.data(), level.password.size());
    std::string bytes(game::LevelRecordSize, '\0');
    game::EncodeRecord(record, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

inline std::string LevelFile(const std::vector<TestLevel>& levels) {
    std::string bytes;
    for (const TestLevel& level : levels) {
        bytes += LevelBytes(level);
    }
    return bytes;
}

// A shot as palette indexes.
struct Shot {
    std::vector<uint8_t> pixels;
    bool ok = false;
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(320 * y + x)]; }
    // Pixels of the rectangle holding the colour.
    int Count(int x, int y, int w, int h, uint8_t colour) const {
        int count = 0;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                count += At(i, j) == colour ? 1 : 0;
            }
        }
        return count;
    }
};

inline Shot ReadShot(const std::string& path) {
    Shot shot;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return shot;
    }
    image.format = PNG_FORMAT_RGB_COLORMAP;
    shot.pixels.resize(PNG_IMAGE_SIZE(image));
    std::vector<uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    shot.ok = png_image_finish_read(&image, nullptr, shot.pixels.data(), 0, colours.data()) != 0 &&
              image.width == 320 && image.height == 200;
    return shot;
}

// The frames of the built sprite file; sprite n shows frame n.
inline const tools::PixmapSource& BuiltSprites() {
    static tools::PixmapSource sprites = [] {
        tools::PixmapSource source;
        std::string error;
        std::string path = std::string(ROMBIX3_DATA_DIR) + "/rombix3.spr";
        EXPECT_TRUE(tools::DecodePixmapFile(path, ReadWholeFile(path), source, error)) << error;
        return source;
    }();
    return sprites;
}

// The shot shows the rows of sprite n from the first one on, its top left corner at (x, y).
inline bool SpriteRowsAt(const Shot& shot, int x, int y, int n, int firstRow) {
    const tools::PixmapFrame& frame = BuiltSprites().frames.at(static_cast<size_t>(n - 1));
    for (int i = 0; i < frame.width; ++i) {
        for (int j = firstRow; j < frame.height; ++j) {
            uint8_t value = frame.At(i, j);
            if (value != 255 && shot.At(x + i, y + j) != value) {
                return false;
            }
        }
    }
    return true;
}

inline bool SpriteAt(const Shot& shot, int x, int y, int n) {
    return SpriteRowsAt(shot, x, y, n, 0);
}

// The built font's glyphs, in the font file's order: A to Z, 0 to 9, then the marks.
inline const tools::PixmapSource& BuiltFont() {
    static tools::PixmapSource font = [] {
        tools::PixmapSource source;
        std::string error;
        std::string path = std::string(ROMBIX3_DATA_DIR) + "/rombix3.FNT";
        EXPECT_TRUE(tools::DecodePixmapFile(path, ReadWholeFile(path), source, error)) << error;
        return source;
    }();
    return font;
}

inline const tools::PixmapFrame& GlyphOf(char c) {
    const std::string order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?!*-+=/()%@;><\\:'";
    return BuiltFont().frames.at(order.find(support::UpperCase(c)));
}

// Where the first ink of a message centred on the message line lies: the text is as wide as
// its glyphs (a blank as wide as A) and each glyph is drawn one pixel in from its pen.
inline int MessageLeft(const std::string& message) {
    int width = 0;
    for (char c : message) {
        width += GlyphOf(c == ' ' ? 'A' : c).width;
    }
    const tools::PixmapFrame& first = GlyphOf(message[0]);
    int column = 0;
    while (column < first.width && std::all_of(first.pixels.begin() + column * first.height,
                                               first.pixels.begin() + (column + 1) * first.height,
                                               [](uint8_t p) { return p == 255; })) {
        ++column;
    }
    return 160 - width / 2 + 1 + column;
}

// The first column of the message line that shows the message ink.
inline int ShownMessageLeft(const Shot& shot) {
    for (int x = 0; x < 320; ++x) {
        if (shot.Count(x, 186, 1, 12, 15) > 0) {
            return x;
        }
    }
    return -1;
}

struct GameRun {
    ProgramResult result;
    std::string trace;

    // The trace's event lines, state blocks left out, and `pass` too unless asked for.
    std::vector<std::string> Events(bool withPasses = false) const {
        std::vector<std::string> events;
        std::istringstream lines(trace);
        std::string line;
        int skip = 0;
        while (std::getline(lines, line)) {
            if (skip > 0) {
                --skip;
            } else if (line.rfind("state ", 0) == 0) {
                skip = game::CaveRows;
            } else if (withPasses || line != "pass") {
                events.push_back(line);
            }
        }
        return events;
    }

    // The state line that follows the nth (0-based) line equal to the event.
    std::string StateAfter(const std::string& event, int nth = 0) const {
        std::istringstream lines(trace);
        std::string line;
        bool found = false;
        while (std::getline(lines, line)) {
            if (found) {
                return line;
            }
            if (line == event && nth-- == 0) {
                found = true;
            }
        }
        return "";
    }

    // The events with the rand and move lines left out: the course of the game.
    std::string Course() const {
        std::string course;
        std::string last;
        for (const std::string& event : Events()) {
            if (event.rfind("rand ", 0) == 0 || event == last) {
                continue;
            }
            course += (course.empty() ? "" : " | ") + event;
            last = event;
        }
        return course;
    }
};

// A scratch game directory with the built art.
class GameDir : public TempDir {
public:
    GameDir() {
        for (const char* name : {"rombix3.spr", "rombix3.FNT", "rombixop.epf"}) {
            Write(name, ReadWholeFile(std::string(ROMBIX3_DATA_DIR) + "/" + name));
        }
    }

    void Levels(const std::vector<TestLevel>& levels) const {
        Write("rombix3.DAT", LevelFile(levels));
    }

    // Runs the script; PATH names no folder, so only this directory's files are found.
    GameRun Run(const std::string& script, const std::string& options = "") const {
        Write("s.txt", script);
        GameRun run;
        run.result = RunProgram(path(), "--headless --script s.txt --trace t.txt " + options,
                                "PATH=/nonexistent");
        run.trace = ReadWholeFile(*this / "t.txt");
        return run;
    }

    Shot ShotNamed(const std::string& name) const { return ReadShot(*this / name); }
};

// Script pieces: the title screen is up and waiting for a key after the start-up status lines
// and the joystick calibration; the intro waits once the title's second calibration is over.
constexpr const char* AtTitle = "wait 300\n";
constexpr const char* AtIntro = "wait 100\n";
