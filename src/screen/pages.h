// The pages of the game and the block copies between them. A page is 320 x 200 bytes, row by
// row, one palette index per byte. The display shows the display page; frames are composed in
// the BackBuffer; each layer (a ScenePage with the permanent drawings, and its clean Backdrop)
// lives in expanded memory and is reached through the 64 KB window, one layer at a time.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

constexpr int PageWidth = 320;
constexpr int PageHeight = 200;
constexpr int32_t PageBytes = PageWidth * PageHeight;
constexpr uint8_t MaxLayers = 7;
constexpr int LayerTableEntries = 2 * MaxLayers;

// Selects a page for CopySpan.
enum PageCode : uint8_t {
    MappedLayerPage = 1,
    BackBufferPage = 2,
    DisplayPage = 3,
};

// A pixel (x, y) is drawn only when left <= x < right and top <= y < bottom.
struct ClipRectangle {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = PageWidth;
    int16_t bottom = PageHeight;
};

struct PagesState {
    uint8_t* backBuffer = nullptr;
    uint8_t layerCount = 1;
    ClipRectangle clipRect;
};

PagesState& Pages();
// Frees the BackBuffer and starts from a clean state.
void ResetPages();

// Counts above MaxLayers are taken as MaxLayers: the table has no room for more.
void SetLayerCount(uint8_t count);

// Entry e (1 to 14) is the first of four logical pages: ScenePage k is entry k, Backdrop k
// entry LayerCount + k.
uint16_t LayerTable(int entry);
void MapLayer(int entry);
// The page a code selects; nullptr for an unknown code.
uint8_t* PageAt(uint8_t code);

void AllocatePages();
void FreePages();

void GrabDisplay();
void RestoreBackBuffer();
void PresentBackBuffer();

// Rectangles: h rows from row y, w bytes from column x in each. They are not clipped; the
// callers keep them inside the page (bytes beyond the page are never touched).
void RestoreRect(int16_t x, int16_t y, int16_t w, int16_t h);
void ResetSceneRect(int16_t x, int16_t y, int16_t w, int16_t h);
void CommitRect(int16_t x, int16_t y, int16_t w, int16_t h);

void PutPixel(int16_t x, int16_t y, uint8_t colour);
void CopySpan(uint8_t from, uint8_t to, uint16_t offset, uint16_t count);
void FillBackdrops(uint8_t colour);
void CurtainBlit(int16_t srcX, int16_t srcY, int16_t srcRows, int16_t dstX, int16_t dstTop,
                 int16_t rowBytes, int16_t dstRows);

}  // namespace screen
