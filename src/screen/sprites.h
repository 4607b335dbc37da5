// The sprite file and sprite drawing: frames of column-major pixels read into one store, and a
// table of sprites, each a cycle of frames, drawn with clipping and one transparent colour.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace screen {

constexpr int MaxFrames = 512;
constexpr int MaxSprites = 512;
constexpr int DrawableSprites = 511;
constexpr int32_t SpriteStoreBytes = 64000;
constexpr uint8_t TransparentColour = 255;

struct FrameSize {
    uint16_t width = 0;
    uint16_t height = 0;
};

struct SpriteEntry {
    uint16_t firstFrame = 1;
    uint16_t lastFrame = 1;
    uint16_t currentFrame = 0;  // 0: not set up, draws nothing
    uint16_t frameDelay = 0;
    uint16_t drawCount = 0;
};

// A frame ready to draw: its size and where its pixels begin in the store.
struct LocatedFrame {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t offset = 0;
};

struct SpritesState {
    std::array<FrameSize, MaxFrames + 1> frameTable{};      // entries 1 to 512
    std::array<uint16_t, MaxFrames + 2> frameOffsets{};     // where each frame begins
    std::array<SpriteEntry, MaxSprites + 1> spriteTable{};  // entries 1 to 512
    uint8_t* spriteStore = nullptr;
};

SpritesState& Sprites();
// Frees the store and starts from a clean state.
void ResetSprites();

void InitSprites();
// Gives the number of frames read. Ends the program when the file cannot be opened or does not
// fit the tables, and through the run-time's read error when it ends inside a frame.
uint16_t LoadSprites(std::string_view name);
void SetSpriteAnimation(uint16_t n, uint16_t first, uint16_t last, uint16_t delay);
void DrawSprite(int16_t x, int16_t y, uint16_t n);
// As DrawSprite, and into every ScenePage; leaves ScenePage 1 mapped.
void StampSprite(int16_t x, int16_t y, uint16_t n);
void FreeSprites();

LocatedFrame LocateFrame(uint16_t n);
void AdvanceAnimation(uint16_t n);

}  // namespace screen
