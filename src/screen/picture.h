// Picture files: a header with the frame count, run-length coded 320 x 200 frames from offset
// 50, each followed by one skipped byte, and a palette of 256 8-bit triples in the last 768
// bytes. Every operation opens and closes the file itself.
//
// Frames must number 1 to 7 (the layers there is room for); any other count ends the program
// with a line naming the file. A frame whose codes run out at the end of the file stops there:
// the rest of the page becomes colour 0, and a run code with no value byte after it gives
// nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace screen {

constexpr uint32_t PictureDataStart = 50;
constexpr uint32_t PictureHeaderBytes = 35;
constexpr uint32_t PictureBlockBytes = 5120;

// Sets the palette when asked, then decodes every frame into its Backdrop and copies the
// Backdrops into the ScenePages; leaves ScenePage 1 mapped.
void LoadPicture(std::string_view name, bool withPalette);
void LoadPicturePalette(std::string_view name);
// Sets LayerCount from the header's frame count.
void ReadPictureHeader(std::string_view name);
// Decodes the frame at the position into the page the code selects (1 the mapped layer, 2 the
// BackBuffer, 3 the display); the position becomes that of the next frame.
void DecodePictureFrame(std::string_view name, uint32_t& position, uint8_t destination);

}  // namespace screen
