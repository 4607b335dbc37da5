/*
 * Checks that capture::WriteShot turns the mode 0x13 display into a PNG file. The first test reads
 * the file back through libpng's simplified API to check its size, pixel indices and palette. The
 * second reads the pHYs chunk through the classic API to check the stated pixel shape. Each test
 * starts from a fresh machine from MachineTest and writes into a TempDir.
 */
#include "platform/capture/capture.h"

#include <png.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "machine_fixture.h"
#include "platform/vga.h"
#include "temp_dir.h"

namespace {

using namespace platform;

using CaptureTest = MachineTest;

TEST_F(CaptureTest, AShotIsAnIndexedPngWithTheWidenedPalette) {
    TempDir dir;
    vga::SetMode(0x13);
    // Two DAC entries of three 6-bit components each, loaded from index 7: 63 and 62 test the top
    // of the range, 16 and 32 the middle.
    const uint8_t entry[6] = {63, 0, 1, 16, 32, 62};
    vga::SetDacBlock(7, 2, entry);
    // Only the last pixel (x 319, y 199) is set, so a shot that lost or shifted a row would not
    // show index 8 there.
    vga::DisplayMemory()[320 * 199 + 319] = 8;
    std::string error;
    ASSERT_TRUE(capture::WriteShot(dir / "s.png", error)) << error;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "s.png").c_str()));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    EXPECT_EQ(image.colormap_entries, 256u);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    std::vector<uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, colours.data()));
    EXPECT_EQ(pixels[320 * 199 + 319], 8);
    // Worked: 63 gives 252 | 3 = 255, 16 gives 64 | 1 = 65, 62 gives 248 | 3 = 251.
    const uint8_t expected[6] = {255, 0, 4, 65, 130, 251};  // (v << 2) | (v >> 4)
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(colours[7 * 3 + i], expected[i]) << i;
    }
}

// The pixel shape a PNG file states in its pHYs chunk, as pixels a unit across and down; 0, 0
// when it states none.
std::pair<uint32_t, uint32_t> PixelsPerUnit(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return {0, 0};
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_uint_32 across = 0, down = 0;
    int unit = 0;
    // libpng reports a read error by jumping back here with a nonzero value, which skips the reads
    // and leaves across and down at 0.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_get_pHYs(png, info, &across, &down, &unit);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return {across, down};
}

TEST_F(CaptureTest, AShotStatesItsPixelsAsTallAsTheScreenShowsThem) {
    TempDir dir;
    vga::SetMode(0x13);
    struct Case {
        bool squarePixels;
        std::pair<uint32_t, uint32_t> perUnit;
    };
    // 6 across to 5 down per unit makes each pixel a fifth taller than it is wide; square pixels
    // state equal counts.
    for (Case c : {Case{false, {6, 5}}, Case{true, {6, 6}}}) {
        std::string error;
        ASSERT_TRUE(capture::WriteShot(dir / "s.png", error, c.squarePixels)) << error;
        EXPECT_EQ(PixelsPerUnit(dir / "s.png"), c.perUnit) << c.squarePixels;
    }
}

}  // namespace
