#include "cave/view.h"

#include "cave/player.h"
#include "cave/view_state.h"
#include "game/cave_text.h"
#include "game/play_variables.h"
#include "screen/screen_fixture.h"
#include "temp_dir.h"

namespace {

using namespace game;

constexpr uint8_t NotDrawn = 99;

// Sprites 1 to 40, each a 23 x 23 square of its own number as colour.
std::string NumberedSprites() {
    std::string bytes(27, 's');
    for (int n = 1; n <= 40; ++n) {
        bytes += std::string{23, 23} + std::string(23 * 23, static_cast<char>(n));
    }
    return bytes;
}

class ViewTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        dir_.Enter();
        dir_.Write("rombix3.spr", NumberedSprites());
        screen::LoadSprites("rombix3.spr");
        for (uint16_t n = 1; n <= 40; ++n) {
            screen::SetSpriteAnimation(n, n, n, 1);
        }
    }

    // The picture's top left at (1, 1), walls elsewhere; `P` is the player on an empty cell,
    // `p` the player on a diamond.
    static void Load(std::vector<std::string> picture) {
        for (CellCode& cell : HeldRecord().Cells) {
            cell = CellWall;
        }
        for (size_t y = 0; y < picture.size(); ++y) {
            for (size_t x = 0; x < picture[y].size(); ++x) {
                char& c = picture[y][x];
                if (c == 'P' || c == 'p') {
                    Play().PlayerX = static_cast<int16_t>(x + 1);
                    Play().PlayerY = static_cast<int16_t>(y + 1);
                    c = c == 'P' ? '.' : '*';
                }
            }
        }
        std::string error;
        ASSERT_TRUE(ReadCaveLines(picture, 1, 1, HeldRecord().Cells, error)) << error;
        Play().PlayerPose = PoseAtStart;
        Play().PlayState = StatePlaying;
    }

    // What the page shows at each window position: the cell's character for a tile, `P` for the
    // player, a blank for plain background, `-` for nothing drawn since the page was cleared.
    static std::vector<std::string> Window(const uint8_t* page) {
        std::vector<std::string> rows;
        for (int dy = -3; dy <= 3; ++dy) {
            std::string row;
            for (int dx = -6; dx <= 6; ++dx) {
                uint8_t colour = page[320 * ((dy + 4) * 23 + 1 + 11) + (dx + 6) * 23 + 10 + 11];
                if (colour == NotDrawn) {
                    row += '-';
                } else if (colour == cave::OutsideColour) {
                    row += ' ';
                } else if (colour == 17 || (colour >= 28 && colour <= 33)) {
                    row += 'P';
                } else {
                    row += CellChar(static_cast<CellCode>(colour - 1));
                }
            }
            rows.push_back(row);
        }
        return rows;
    }

    static void ClearBack() { std::memset(Back(), NotDrawn, screen::PageBytes); }

    TempDir dir_;
};

const std::vector<std::string> Corner = {
    "#####",
    "#P:*#",
    "#:::#",
    "#####",
};

TEST_F(ViewTest, TheFirstUpdateDrawsEveryPositionAndThePlayer) {
    Load(Corner);
    ClearBack();
    cave::UpdateView();
    const std::vector<std::string> expected = {
        "             ", "             ", "     ########", "     #P:*####",
        "     #:::####", "     ########", "     ########",
    };
    EXPECT_EQ(Window(Back()), expected);
    EXPECT_EQ(cave::View().DrawnPose, PoseAtStart);
    // Tiles and background reach the ScenePage too.
    EXPECT_EQ(LayerByte(1, 320 * (4 * 23 + 12) + 6 * 23 + 21), 17);
    EXPECT_EQ(LayerByte(1, 320 * 30 + 20), cave::OutsideColour);
    EXPECT_EQ(cave::ViewWindow().CurrentCodes[0][0], cave::OutsideCode);
}

TEST_F(ViewTest, AStepRedrawsOnlyThePositionsThatChanged) {
    Load(Corner);
    cave::UpdateView();
    cave::MovePlayer(cave::MoveRight);
    ClearBack();
    cave::UpdateView();
    const std::vector<std::string> expected = {
        "-------------", "-------------", "----#--------", "----#.P*#----",
        "----#:--#----", "----#--------", "----#--------",
    };
    EXPECT_EQ(Window(Back()), expected);
    // The earth under the player was dug away, and is never drawn at the centre.
    EXPECT_EQ(Cell(3, 2), CellEmpty);
}

TEST_F(ViewTest, AnUpdateWithNothingChangedDrawsNothing) {
    Load(Corner);
    cave::UpdateView();
    ClearBack();
    cave::UpdateView();
    EXPECT_EQ(Window(Back()), std::vector<std::string>(7, std::string(13, '-')));
}

TEST_F(ViewTest, APositionComingBackIntoTheCaveIsDrawnAgain) {
    // Column 1 is wall, as a look past the edge finds: the two must not be taken for each other.
    Load({
        "#########",
        "#:::::P.#",
        "#########",
    });
    cave::UpdateView();
    cave::MovePlayer(cave::MoveLeft);
    ClearBack();
    cave::UpdateView();
    EXPECT_EQ(Window(Back())[3].substr(0, 2), " #");
    cave::MovePlayer(cave::MoveRight);
    ClearBack();
    cave::UpdateView();
    EXPECT_EQ(Window(Back())[3].substr(0, 2), "#:");
}

TEST_F(ViewTest, OpenedExitsAboveAndLeftShowOneUpdateLate) {
    Load({
        "#####",
        "#.E.#",
        "#EpE#",
        "#.E.#",
        "#####",
    });
    Play().DiamondsNeeded = 1;
    ClearBack();
    cave::UpdateView();
    EXPECT_EQ(Play().DiamondsTaken, 1);
    std::vector<std::string> window = Window(Back());
    EXPECT_EQ(window[2].substr(5, 3), ".E.");
    EXPECT_EQ(window[3].substr(5, 3), "EP@");
    EXPECT_EQ(window[4].substr(5, 3), ".@.");
    ClearBack();
    cave::UpdateView();
    window = Window(Back());
    EXPECT_EQ(window[2].substr(5, 3), "-@-");
    EXPECT_EQ(window[3].substr(5, 3), "@--");
    EXPECT_EQ(window[4].substr(5, 3), "---");
}

}  // namespace
