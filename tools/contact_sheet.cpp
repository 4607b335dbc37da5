// Draws the game's art for review, with its own simple drawing (not the game's screen code):
//   contact_sheet sheet PALETTE.txt SPRITES FONT OUT.png      every sprite and glyph, enlarged
//   contact_sheet play PALETTE.txt SPRITES FONT LEVELS N OUT.png   level N's first screen
//   contact_sheet title PALETTE.txt SPRITES FONT PICTURE OUT.png   the title screen's layout
#include <cstdio>
#include <string>
#include <vector>

#include "game/title.h"
#include "lib/level_source.h"
#include "lib/picture_file.h"
#include "lib/pixmap_source.h"
#include "lib/tool_io.h"
#include "text/font.h"

namespace {

// An indexed picture of one byte per pixel, row by row. Put ignores pixels outside the picture and
// the colour 255, so every drawing routine here treats 255 as transparent.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Image(int w, int h, uint8_t fill) : width(w), height(h), pixels(size_t(w * h), fill) {}
    void Put(int x, int y, int colour) {
        if (x >= 0 && y >= 0 && x < width && y < height && colour != 255) {
            pixels[size_t(y * width + x)] = uint8_t(colour);
        }
    }
};

// Everything every mode loads first: the palette text and the two pixmap files.
struct Art {
    tools::Palette palette;
    tools::PixmapSource sprites;
    tools::PixmapSource font;
};

// Prints the message and returns 1, so callers can return it straight as the exit code.
int Fail(const std::string& message) {
    std::fprintf(stderr, "contact_sheet: %s\n", message.c_str());
    return 1;
}

// Reads, then decodes; the && stops at the first failure, leaving that step's message in error.
bool LoadBinary(const std::string& path, tools::PixmapSource& source, std::string& error) {
    std::string bytes;
    return tools::ReadFile(path, bytes, error) &&
           tools::DecodePixmapFile(path, bytes, source, error);
}

// argv here starts past the program name and mode: argv[0] is the palette, argv[1] the sprites,
// argv[2] the font.
bool LoadArt(char** argv, Art& art, std::string& error) {
    std::string text;
    return tools::ReadFile(argv[0], text, error) &&
           tools::ParsePalette(argv[0], text, art.palette, error) &&
           LoadBinary(argv[1], art.sprites, error) && LoadBinary(argv[2], art.font, error);
}

// Each output pixel (i, j) samples frame pixel (i / scale, j / scale), so at scale 3 every source
// pixel becomes a 3 by 3 block.
void DrawFrame(Image& image, const tools::PixmapFrame& frame, int x, int y, int scale = 1) {
    for (int i = 0; i < frame.width * scale; ++i) {
        for (int j = 0; j < frame.height * scale; ++j) {
            image.Put(x + i, y + j, frame.At(i / scale, j / scale));
        }
    }
}

// The font frame (from 0) of a character, -1 for none: the game's own character map.
int GlyphOf(unsigned char c) {
    // A negative index from GlyphIndex means no glyph; otherwise one is taken off to index frames
    // from 0.
    int glyph = text::GlyphIndex(c);
    return glyph < 0 ? -1 : glyph - 1;
}

// Draws every non-255 pixel of the glyph in the single ink colour, shifted one pixel right and
// down. Returns the glyph's width as the advance, or 0 when the character has no frame in this
// font, so such characters take no room.
int DrawGlyph(Image& image, const Art& art, int x, int y, int ink, char c) {
    int g = GlyphOf(static_cast<unsigned char>(c));
    if (g < 0 || g >= int(art.font.frames.size())) {
        return 0;
    }
    const tools::PixmapFrame& glyph = art.font.frames[size_t(g)];
    for (int i = 0; i < glyph.width; ++i) {
        for (int j = 0; j < glyph.height; ++j) {
            if (glyph.At(i, j) != 255) {
                image.Put(x + 1 + i, y + 1 + j, ink);
            }
        }
    }
    return glyph.width;
}

// Measures what DrawText advances by: a space counts as frame 0's width, a character without a
// glyph as 0.
int TextWidth(const Art& art, const std::string& text) {
    int width = 0;
    for (char c : text) {
        int g = c == ' ' ? 0 : GlyphOf(static_cast<unsigned char>(c));
        width += g < 0 ? 0 : art.font.frames[size_t(g)].width;
    }
    return width;
}

// With an outline colour (>= 0), each glyph is first drawn in it one pixel left, up, right and
// down, then in ink on top, giving a one-pixel border. Only the ink draw's width moves x on.
void DrawText(Image& image, const Art& art, int x, int y, int ink, const std::string& text,
              int outline = -1) {
    for (char c : text) {
        if (c == ' ') {
            x += art.font.frames[0].width;
            continue;
        }
        if (outline >= 0) {
            DrawGlyph(image, art, x - 1, y, outline, c);
            DrawGlyph(image, art, x, y - 1, outline, c);
            DrawGlyph(image, art, x + 1, y, outline, c);
            DrawGlyph(image, art, x, y + 1, outline, c);
        }
        x += DrawGlyph(image, art, x, y, ink, c);
    }
}

void DrawCentred(Image& image, const Art& art, int y, int ink, const std::string& text,
                 int outline = -1) {
    // Centres on x = 160, half of the 320-pixel width: text 40 wide starts at 140.
    DrawText(image, art, 160 - TextWidth(art, text) / 2, y, ink, text, outline);
}

// Stretches a glyph to fill a boxW by boxH box. Each set source pixel becomes a block int(sx)+1 by
// int(sy)+1 at its scaled position, so neighbouring blocks overlap rather than leave gaps. For a
// glyph 8 wide in a box 32 wide, sx is 4 and pixel i = 2 covers x+8 to x+12.
void DrawLarge(Image& image, const Art& art, int x, int y, int boxW, int boxH, int ink, char c) {
    int g = GlyphOf(static_cast<unsigned char>(c));
    if (g < 0) {
        return;
    }
    const tools::PixmapFrame& glyph = art.font.frames[size_t(g)];
    double sx = double(boxW) / glyph.width, sy = double(boxH) / glyph.height;
    for (int i = 0; i < glyph.width; ++i) {
        for (int j = 0; j < glyph.height; ++j) {
            if (glyph.At(i, j) == 255) {
                continue;
            }
            int px = x + int(i * sx), py = y + int(j * sy);
            for (int a = 0; a <= int(sx); ++a) {
                for (int b = 0; b <= int(sy); ++b) {
                    image.Put(px + a, py + b, ink);
                }
            }
        }
    }
}

void DrawBanner(Image& image, const Art& art, const std::string& text) {
    // Splits the 320 columns evenly among the characters, character i (from 1) at w * i. For the
    // 20 characters of the dead banner w is 16, and each character is drawn in 170 two pixels left
    // and up, then in 178 on top.
    int w = 320 / int(text.size());
    for (size_t i = 1; i <= text.size(); ++i) {
        DrawLarge(image, art, w * int(i) - 2, 33, w, 50, 170, text[i - 1]);
        DrawLarge(image, art, w * int(i), 35, w, 50, 178, text[i - 1]);
    }
}

bool Save(const std::string& path, const Image& image, const Art& art, int scale,
          std::string& error) {
    // Nearest-neighbour enlargement: the 320 by 330 sheet at scale 3 is written as 960 by 990.
    Image big(image.width * scale, image.height * scale, 0);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
            big.pixels[size_t(y * big.width + x)] =
                image.pixels[size_t((y / scale) * image.width + x / scale)];
        }
    }
    return tools::WriteIndexedPng(path, big.width, big.height, big.pixels, art.palette, error);
}

int Sheet(char** argv) {
    Art art;
    std::string error;
    if (!LoadArt(argv, art, error)) {
        return Fail(error);
    }
    // Sprites go in a grid 12 across, 26 pixels apart and 30 down, each labelled below with its
    // number from 1.
    Image image(320, 330, 20);
    for (size_t f = 0; f < art.sprites.frames.size(); ++f) {
        int x = 4 + int(f % 12) * 26, y = 4 + int(f / 12) * 30;
        DrawFrame(image, art.sprites.frames[f], x, y);
        DrawText(image, art, x + 4, y + 22, 15, std::to_string(f + 1));
    }
    int y = 130;
    std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,?!*-+=/()%@;><\\:'";
    all += char(156);
    DrawText(image, art, 4, y, 15, all);
    DrawText(image, art, 4, y + 14, 69, "d-0005    t-0120    s-0000");
    DrawText(image, art, 4, y + 28, 15, "<ENTER> - BEGIN; <P> - PASSWORD", 0);
    DrawText(image, art, 4, y + 42, 15, "key (opens safes)  hive (drone home)  exit to dos (Y/N)",
             0);
    for (size_t g = 0; g < art.font.frames.size(); ++g) {
        // Every font frame, in rows of 28 cells 11 wide and 12 high.
        DrawFrame(image, art.font.frames[g], 4 + int(g % 28) * 11, y + 60 + int(g / 28) * 12);
    }
    // The banner is drawn on its own 174-filled picture, then copied whole, background included,
    // into rows 230 to 329.
    Image banner(320, 100, 174);
    DrawBanner(banner, art, " you're dead dude   ");
    for (int j = 0; j < 100; ++j) {
        for (int i = 0; i < 320; ++i) {
            image.Put(i, 230 + j, banner.pixels[size_t(j * 320 + i)]);
        }
    }
    return Save(argv[3], image, art, 3, error) ? 0 : Fail(error);
}

// Gives a wall (code 2) its shape from its neighbours; cells outside 1..60 by 1..23 count as no
// wall. Walls on both sides, or one above, give 35; a wall only to the left gives 34, only to the
// right 33, none stays 2.
uint16_t Shaped(const tools::LevelSource& level, int x, int y) {
    auto wall = [&level](int cx, int cy) {
        return cx >= 1 && cx <= 60 && cy >= 1 && cy <= 23 && tools::CellAt(level, cx, cy) == 2;
    };
    uint16_t code = tools::CellAt(level, x, y);
    if (code != 2) {
        return code;
    }
    if ((wall(x - 1, y) && wall(x + 1, y)) || wall(x, y - 1)) {
        return 35;
    }
    return wall(x - 1, y) ? 34 : wall(x + 1, y) ? 33 : 2;
}

int Play(char** argv) {
    Art art;
    std::string error, bytes;
    long number = 0;
    if (!LoadArt(argv, art, error) || !tools::ReadFile(argv[3], bytes, error)) {
        return Fail(error);
    }
    // Only whole records count; trailing bytes are ignored. With no whole record, ParseNumber's
    // range 1..0 rejects any N.
    size_t count = bytes.size() / game::LevelRecordSize;
    if (!tools::ParseNumber(argv[4], 1, long(count), number)) {
        return Fail(std::string("no level ") + argv[4]);
    }
    tools::LevelSource level = tools::DecodeLevelRecord(
        bytes.substr(size_t(number - 1) * game::LevelRecordSize, game::LevelRecordSize));
    Image image(320, 200, 174);
    // A view 13 cells wide and 7 high around the start, 23 pixels per cell: dx = -6 lands at x 10,
    // dy = -3 at y 24. The start cell shows sprite 17; others show their shaped code plus one, as
    // frames are indexed by sprite - 1.
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            int x = level.startX + dx, y = level.startY + dy;
            if (x < 1 || x > 60 || y < 1 || y > 23) {
                continue;
            }
            int sprite = (dx == 0 && dy == 0) ? 17 : Shaped(level, x, y) + 1;
            DrawFrame(image, art.sprites.frames[size_t(sprite - 1)], (dx + 6) * 23 + 10,
                      (dy + 4) * 23 + 1);
        }
    }
    // The level number and password, enlarged into even slots the way DrawBanner does, 15 pixels
    // high at the top.
    std::string title = " " + std::to_string(number) + " - '" + level.password + "'   ";
    int w = 320 / int(title.size());
    for (size_t i = 1; i <= title.size(); ++i) {
        DrawLarge(image, art, w * int(i), 5, w, 15, 15, title[i - 1]);
    }
    char status[64];
    // The status line as four-digit numbers: the diamonds counted in the level, its time limit and
    // a score of 0.
    int needed = tools::CountCollectables(level);
    std::snprintf(status, sizeof status, "d-%04d", needed);
    DrawText(image, art, 15, 168, 69, status);
    std::snprintf(status, sizeof status, "t-%04d", level.timeLimit);
    DrawText(image, art, 145, 168, 69, status);
    DrawText(image, art, 261, 168, 69, "s-0000");
    DrawCentred(image, art, 185, 15, "collect all diamonds");
    // Without the optional word argv[6] is the null that ends argv, so the test is needed before
    // building a string.
    if (argv[6] != nullptr && std::string(argv[6]) == "banner") {
        DrawBanner(image, art, " get ready   ");
    }
    return Save(argv[5], image, art, 2, error) ? 0 : Fail(error);
}

int Title(char** argv) {
    Art art;
    std::string error, bytes;
    std::vector<tools::PictureFrame> frames;
    tools::Palette own;
    if (!LoadArt(argv, art, error) || !tools::ReadFile(argv[3], bytes, error) ||
        !tools::DecodePictureFile(argv[3], bytes, frames, own, error)) {
        return Fail(error);
    }
    // The picture file's own palette replaces the loaded one, with levels 3 to 8 then set as
    // below.
    art.palette = own;
    art.palette.levels[3] = art.palette.levels[4] = art.palette.levels[5] = 0;
    art.palette.levels[6] = 12, art.palette.levels[7] = 17, art.palette.levels[8] = 12;
    Image image(320, 200, 0);
    image.pixels = frames[0];
    const int sprites[12] = {2, 36, 4, 5, 6, 7, 8, 10, 15, 9, 14, 16};
    const char* names[12] = {
        "earth", "wall",  "diamond",           "boulder",      "toxic wall", "key (opens safes)",
        "safe",  "drone", "hive (drone home)", "toxic growth", "nasty",      "exit"};
    std::string mode = argv[5] != nullptr ? argv[5] : "";
    if (mode == "completion") {
        for (int i = 0; i < game::CompletionLineCount; ++i) {
            DrawText(image, art, 2, 10 * (i + 1) + 3, 15, std::string(game::CompletionLines[i]), 0);
        }
        DrawCentred(image, art, 185, 15, "exit to dos (Y/N)", 0);
    } else {
        // A legend of twelve sprite and name pairs in two columns of six, at x 5 and 160, rows 25
        // apart from y 18.
        for (int row = 0; row < 12; ++row) {
            int x = row < 6 ? 5 : 160, y = 25 * (row % 6 + 1) - 7;
            DrawFrame(image, art.sprites.frames[size_t(sprites[row] - 1)], x, y);
            DrawText(image, art, x + 26, y, 15, names[row], 0);
        }
        DrawCentred(image, art, 171, 15, "<ENTER> - BEGIN; <P> - PASSWORD", 0);
        DrawCentred(image, art, 185, 15, "exit to dos (Y/N)", 0);
    }
    return Save(argv[4], image, art, 2, error) ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    // Each mode receives argv + 2 and indexes its own arguments from 0. The counts take in the
    // program and mode: sheet needs 4 arguments, play 6 with an optional banner, title 5 with an
    // optional completion.
    if (mode == "sheet" && argc == 6) {
        return Sheet(argv + 2);
    }
    if (mode == "play" && (argc == 8 || argc == 9)) {
        return Play(argv + 2);
    }
    if (mode == "title" && (argc == 7 || argc == 8)) {
        return Title(argv + 2);
    }
    return Fail(
        "usage: contact_sheet sheet PALETTE SPRITES FONT OUT.png | play PALETTE SPRITES "
        "FONT LEVELS N OUT.png [banner] | title PALETTE SPRITES FONT PICTURE OUT.png "
        "[completion]");
}
