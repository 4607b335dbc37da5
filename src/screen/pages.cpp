/*
 * Holds the page state shared by the drawing code and moves whole pages, rectangles and spans
 * between the BackBuffer, the display and the layers in the expanded-memory window. Only one layer
 * is reachable at a time, so the layer functions remap the window with MapLayer as they go. Every
 * copy goes through MoveBytes or FillBytes, which cut each transfer to the page. Each write to
 * display memory is followed by DisplayWritten.
 */
#include "screen/pages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ems/ems.h"
#include "platform/vga.h"
#include "support/runtime.h"

namespace screen {
namespace {

PagesState pages;

// Row by row: for example, (10, 2) gives 650. Negative coordinates give negative offsets, which
// the movers cut away.
int32_t Offset(int32_t x, int32_t y) { return PageWidth * y + x; }

// Moves count bytes between two pages; any part that would lie outside either page is left out.
void MoveBytes(uint8_t* to, int32_t toOffset, const uint8_t* from, int32_t fromOffset,
               int32_t count) {
    // Bytes before the start of either page are skipped. For example, toOffset -5, fromOffset 10
    // and count 20 give a skip of 5, then offsets 0 and 15 and a count of 15, before the end of
    // the page is checked.
    int32_t skip = std::max({0, -toOffset, -fromOffset});
    toOffset += skip;
    fromOffset += skip;
    count = std::min({count - skip, PageBytes - toOffset, PageBytes - fromOffset});
    if (count > 0) {
        std::memmove(to + toOffset, from + fromOffset, static_cast<size_t>(count));
    }
}

void FillBytes(uint8_t* to, int32_t offset, int32_t count, uint8_t value) {
    int32_t start = std::max(offset, 0);
    int32_t end = std::min(offset + count, PageBytes);
    if (end > start) {
        std::memset(to + start, value, static_cast<size_t>(end - start));
    }
}

// Whatever layer MapLayer last selected.
uint8_t* MappedLayer() { return ems::Frame(); }

}  // namespace

PagesState& Pages() { return pages; }

void ResetPages() {
    // The block is freed before the state returns to its defaults: no BackBuffer, one layer and
    // the full clip rectangle.
    support::FreeBlock(pages.backBuffer);
    pages = PagesState{};
}

void SetLayerCount(uint8_t count) { pages.layerCount = std::min(count, MaxLayers); }

// Four slots per entry: entry 1 gives 8, entry 3 gives 16 and entry 14 gives 60.
uint16_t LayerTable(int entry) { return static_cast<uint16_t>(4 * entry + 4); }

void MapLayer(int entry) { ems::MapWindow(LayerTable(entry)); }

uint8_t* PageAt(uint8_t code) {
    switch (code) {
        case MappedLayerPage:
            return MappedLayer();
        case BackBufferPage:
            return pages.backBuffer;
        case DisplayPage:
            return platform::vga::DisplayMemory();
        default:
            return nullptr;
    }
}

void AllocatePages() {
    pages.backBuffer = support::AllocateBlock(PageBytes);
    std::memset(pages.backBuffer, 0, PageBytes);
}

void FreePages() { support::FreeBlock(pages.backBuffer); }

void GrabDisplay() { std::memcpy(pages.backBuffer, platform::vga::DisplayMemory(), PageBytes); }

// Copies whichever layer is mapped; the caller must map the Backdrop or ScenePage it wants first.
void RestoreBackBuffer() { std::memcpy(pages.backBuffer, MappedLayer(), PageBytes); }

void PresentBackBuffer() {
    std::memcpy(platform::vga::DisplayMemory(), pages.backBuffer, PageBytes);
    platform::vga::DisplayWritten();
}

void RestoreRect(int16_t x, int16_t y, int16_t w, int16_t h) {
    for (int32_t i = 0; i < h; ++i) {
        int32_t offset = Offset(x, y + i);
        MoveBytes(pages.backBuffer, offset, MappedLayer(), offset, w);
    }
}

// One layer at a time is visible, so each row goes from the Backdrop to its ScenePage through a
// buffer in ordinary memory, with two remaps per row.
void ResetSceneRect(int16_t x, int16_t y, int16_t w, int16_t h) {
    std::array<uint8_t, PageWidth> row{};
    // Held to the row buffer's width.
    int32_t count = std::clamp<int32_t>(w, 0, PageWidth);
    // The layers are walked from the last to the first, so ScenePage 1 is left mapped whenever h
    // is positive.
    for (int k = pages.layerCount; k >= 1; --k) {
        for (int32_t i = 0; i < h; ++i) {
            int32_t offset = Offset(x, y + i);
            MapLayer(pages.layerCount + k);
            MoveBytes(row.data(), 0, MappedLayer(), offset, count);
            MapLayer(k);
            MoveBytes(MappedLayer(), offset, row.data(), 0, count);
        }
    }
}

void CommitRect(int16_t x, int16_t y, int16_t w, int16_t h) {
    // Returns before any remap, so the mapped layer stays as it was.
    if (h <= 0) {
        return;
    }
    for (int k = pages.layerCount; k >= 1; --k) {
        MapLayer(k);
        for (int32_t i = 0; i < h; ++i) {
            int32_t offset = Offset(x, y + i);
            MoveBytes(MappedLayer(), offset, pages.backBuffer, offset, w);
        }
    }
}

void PutPixel(int16_t x, int16_t y, uint8_t colour) {
    int32_t offset = Offset(x, y);
    // The test is on the offset alone, so points above or below the page are left out.
    if (offset >= 0 && offset < PageBytes) {
        pages.backBuffer[offset] = colour;
    }
}

void CopySpan(uint8_t from, uint8_t to, uint16_t offset, uint16_t count) {
    uint8_t* source = PageAt(from);
    uint8_t* target = PageAt(to);
    // An unknown code does nothing.
    if (source == nullptr || target == nullptr) {
        return;
    }
    MoveBytes(target, offset, source, offset, count);
    if (to == DisplayPage) {
        platform::vga::DisplayWritten();
    }
}

void FillBackdrops(uint8_t colour) {
    for (int k = 1; k <= pages.layerCount; ++k) {
        // Backdrop k is entry layerCount + k; for example, with 3 layers the Backdrops are entries
        // 4 to 6.
        MapLayer(pages.layerCount + k);
        std::memset(MappedLayer(), colour, PageBytes);
    }
    // Ends with ScenePage 1 in the window.
    MapLayer(1);
}

// Rows of the BackBuffer squeezed or stretched into a band of the display, by repeated
// addition of the step; where several source rows fall on one display row the last one stays.
void CurtainBlit(int16_t srcX, int16_t srcY, int16_t srcRows, int16_t dstX, int16_t dstTop,
                 int16_t rowBytes, int16_t dstRows) {
    uint8_t* display = platform::vga::DisplayMemory();
    // A positive row count draws down from dstTop: the rows above it are cleared first and those
    // below the band last.
    if (dstRows > 0) {
        FillBytes(display, 0, PageWidth * dstTop, 0);
    } else {
        FillBytes(display, 0, PageWidth * (PageHeight - dstTop), 0);
    }
    // For example, 100 source rows into 50 give a step of 0.5, so source rows 0 and 1 both land on
    // row dstTop and the second one stays. With srcRows 0 the step is 0, and the do-while loop
    // still copies one row at dstTop.
    double step = srcRows != 0 ? static_cast<double>(dstRows) / srcRows : 0.0;
    double pos = dstTop;
    int32_t i = 0;
    do {
        // Far-off rows are held to the 16-bit range, which lies off the page anyway.
        int32_t row = static_cast<int32_t>(std::trunc(std::clamp(pos, -32768.0, 32767.0)));
        MoveBytes(display, Offset(dstX, row), pages.backBuffer, Offset(srcX, srcY + i), rowBytes);
        pos += step;
        ++i;
    } while (i < srcRows);
    if (dstRows > 0) {
        int32_t below = PageWidth * (dstTop + dstRows);
        FillBytes(display, below, PageBytes - below, 0);
    } else {
        FillBytes(display, PageWidth * dstTop, PageWidth * (PageHeight - dstTop), 0);
    }
    platform::vga::DisplayWritten();
}

}  // namespace screen
