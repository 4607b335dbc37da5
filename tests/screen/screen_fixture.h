// A machine with the screen set up as at start-up: expanded memory allocated, the BackBuffer,
// the sprite store and the glyph store allocated, LayerCount 1. Helpers read the layers as
// the manager holds them and count what reached the display.
#pragma once

#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ems/ems.h"
#include "game/reset.h"
#include "machine_fixture.h"
#include "platform/emm.h"
#include "platform/vga.h"
#include "screen/pages.h"
#include "screen/sprites.h"
#include "text/font.h"

// Calls of the backend's display hook since the fixture was set up.
inline int& DisplayWrites() {
    static int writes = 0;
    return writes;
}

class ScreenTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ResetModules();
        platform::Backend backend = platform::CurrentBackend();
        backend.DisplayWritten = [] { ++DisplayWrites(); };
        platform::InstallBackend(backend);
        ems::Allocate();
        screen::AllocatePages();
        screen::InitSprites();
        text::InitFont();
        DisplayWrites() = 0;
    }
    void TearDown() override { ResetModules(); }

    static void ResetModules() { game::ResetGame(); }

    // A byte of layer entry e (1 to 14) as the manager holds it, mapped or not.
    static uint8_t LayerByte(int entry, int32_t offset) {
        const uint16_t logical =
            static_cast<uint16_t>(screen::LayerTable(entry) + offset / platform::emm::PageBytes);
        return platform::emm::PageContents(ems::Ems().handle,
                                           logical)[offset % platform::emm::PageBytes];
    }

    // Every byte of the layer equals the value.
    static bool LayerIs(int entry, uint8_t value) {
        for (int32_t offset = 0; offset < screen::PageBytes; ++offset) {
            if (LayerByte(entry, offset) != value) {
                return false;
            }
        }
        return true;
    }

    // The layer entry whose window is in the frame; 0 when none is.
    static int MappedEntry() {
        for (int entry = 1; entry <= screen::LayerTableEntries; ++entry) {
            bool all = true;
            for (uint16_t k = 0; k < 4; ++k) {
                const uint16_t logical = static_cast<uint16_t>(screen::LayerTable(entry) + k);
                all = all && platform::emm::PageContents(ems::Ems().handle, logical) ==
                                 platform::emm::Frame() + k * platform::emm::PageBytes;
            }
            if (all) {
                return entry;
            }
        }
        return 0;
    }

    static uint32_t PageMaps() { return platform::emm::CallCount(0x44); }

    static uint8_t* Back() { return screen::Pages().backBuffer; }
    static uint8_t* Display() { return platform::vga::DisplayMemory(); }

    // A w x h piece of the page from (x, y), one character a pixel as the legend names its
    // value ('?' for a value the legend lacks), one string a row.
    static std::vector<std::string> Grid(const uint8_t* page, int x, int y, int w, int h,
                                         const std::map<uint8_t, char>& legend) {
        std::vector<std::string> rows;
        for (int j = 0; j < h; ++j) {
            std::string row;
            for (int i = 0; i < w; ++i) {
                auto found = legend.find(page[screen::PageWidth * (y + j) + x + i]);
                row += found == legend.end() ? '?' : found->second;
            }
            rows.push_back(row);
        }
        return rows;
    }
};
