#include "screen/sprites.h"

#include <algorithm>

#include "ems/ems.h"
#include "screen/frame_file.h"
#include "screen/pages.h"
#include "support/runtime.h"

namespace screen {
namespace {

SpritesState sprites;

constexpr FrameFileKind SpriteFile{"GFX", "Sprite File", "frames", MaxFrames, SpriteStoreBytes};

bool Drawable(uint16_t n) { return n >= 1 && n <= DrawableSprites; }

// Every frame's offset is the sum of the sizes before it, kept once the file is read.
void SumFrameOffsets() {
    uint16_t offset = 0;
    for (int f = 1; f <= MaxFrames + 1; ++f) {
        sprites.frameOffsets[f] = offset;
        if (f <= MaxFrames) {
            const FrameSize& size = sprites.frameTable[f];
            offset = static_cast<uint16_t>(offset + size.width * size.height);
        }
    }
}

// The pixels of one frame, column by column, clipped and with the transparent colour left out.
// The data position moves on for clipped pixels too. A layer, when given, gets the same pixels.
void DrawFrame(int16_t x, int16_t y, const LocatedFrame& frame, uint8_t* layer) {
    const ClipRectangle& clip = Pages().clipRect;
    const int32_t left = std::max<int32_t>(clip.left, 0);
    const int32_t top = std::max<int32_t>(clip.top, 0);
    const int32_t right = std::min<int32_t>(clip.right, PageWidth);
    const int32_t bottom = std::min<int32_t>(clip.bottom, PageHeight);
    const uint8_t* p = sprites.spriteStore + frame.offset;
    uint8_t* back = Pages().backBuffer;
    for (int32_t i = 0; i < frame.width; ++i) {
        const int32_t px = x + i;
        for (int32_t j = 0; j < frame.height; ++j) {
            const uint8_t value = *p++;
            const int32_t py = y + j;
            if (px < left || px >= right || py < top || py >= bottom ||
                value == TransparentColour) {
                continue;
            }
            const int32_t offset = PageWidth * py + px;
            back[offset] = value;
            if (layer != nullptr) {
                layer[offset] = value;
            }
        }
    }
}

}  // namespace

SpritesState& Sprites() { return sprites; }

void ResetSprites() {
    support::FreeBlock(sprites.spriteStore);
    sprites = SpritesState{};
}

void InitSprites() {
    sprites.spriteStore = support::AllocateBlock(SpriteStoreBytes);
    sprites.spriteTable.fill(SpriteEntry{});
    Pages().clipRect = ClipRectangle{0, 0, PageWidth, PageHeight};
}

uint16_t LoadSprites(std::string_view name) {
    sprites.frameTable.fill(FrameSize{});
    const int count = ReadFrameFile(name, SpriteFile, sprites.spriteStore,
                                    [](int f, uint8_t width, uint8_t height) {
                                        sprites.frameTable[f] = FrameSize{width, height};
                                    });
    SumFrameOffsets();
    return static_cast<uint16_t>(count);
}

void SetSpriteAnimation(uint16_t n, uint16_t first, uint16_t last, uint16_t delay) {
    if (n < 1 || n > MaxSprites) {
        return;
    }
    sprites.spriteTable[n] = SpriteEntry{first, last, first, delay, 0};
}

void DrawSprite(int16_t x, int16_t y, uint16_t n) {
    if (!Drawable(n)) {
        return;
    }
    DrawFrame(x, y, LocateFrame(n), nullptr);
    AdvanceAnimation(n);
}

void StampSprite(int16_t x, int16_t y, uint16_t n) {
    if (!Drawable(n)) {
        return;
    }
    const LocatedFrame frame = LocateFrame(n);
    for (int k = Pages().layerCount; k >= 1; --k) {
        MapLayer(k);
        DrawFrame(x, y, frame, ems::Frame());
    }
    AdvanceAnimation(n);
}

void FreeSprites() { support::FreeBlock(sprites.spriteStore); }

// Frame 0 (not set up) and frame numbers beyond the table are frames with no pixels.
LocatedFrame LocateFrame(uint16_t n) {
    const uint16_t f = sprites.spriteTable[n].currentFrame;
    if (f == 0 || f > MaxFrames) {
        return LocatedFrame{};
    }
    const FrameSize& size = sprites.frameTable[f];
    return LocatedFrame{size.width, size.height, sprites.frameOffsets[f]};
}

void AdvanceAnimation(uint16_t n) {
    SpriteEntry& s = sprites.spriteTable[n];
    if (s.firstFrame == s.lastFrame) {
        return;
    }
    if (s.drawCount >= s.frameDelay) {
        const uint16_t span = static_cast<uint16_t>(s.lastFrame - s.firstFrame + 1);
        const uint16_t next = static_cast<uint16_t>(s.currentFrame - s.firstFrame + 1);
        // The span wraps to 0 only when the last frame is the first minus one: with nothing to
        // divide by, such a cycle stays on its first frame.
        const uint16_t step = static_cast<uint16_t>(span == 0 ? 0 : next % span);
        s.currentFrame = static_cast<uint16_t>(s.firstFrame + step);
        s.drawCount = 0;
    }
    ++s.drawCount;
}

}  // namespace screen
