#include "game/status_line.h"

#include "game/play_variables.h"
#include "screen/screen_fixture.h"
#include "temp_dir.h"

namespace {

using namespace game;

constexpr uint8_t Background = 9;

// A face whose every glyph is one ink pixel, so a large letter fills its whole box; 'A' is
// 2 x 10, which sets the line height.
std::string BlockFont() {
    std::string bytes(27, 'f');
    for (int glyph = 1; glyph <= 56; ++glyph) {
        if (glyph == 1) {
            bytes += std::string{2, 10} + std::string(20, '\x01');
        } else {
            bytes += std::string{1, 1, 1};
        }
    }
    return bytes;
}

class StatusLineTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        dir_.Enter();
        dir_.Write("rombix3.FNT", BlockFont());
        text::LoadFont("rombix3.FNT");
        std::memset(Back(), Background, screen::PageBytes);
    }

    // Row y of a page from x = 0: '.' background, 's' shadow ink, '#' face ink, '?' else.
    static std::string Row(const uint8_t* page, int y) {
        return Grid(page, 0, y, 320, 1,
                    {{Background, '.'}, {BannerShadowInk, 's'}, {BannerInk, '#'}})[0];
    }

    TempDir dir_;
};

TEST(ZeroFill, GivesCountPlusOneCopiesOrNothing) {
    const struct {
        int count;
        const char* expected;
    } cases[] = {{2, "000"}, {0, "0"}, {-1, ""}, {-5, ""}, {3, "0000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZeroFill(c.count, '0'), c.expected) << c.count;
    }
}

TEST(StatusFieldText, ShowsAtLeastFourDigits) {
    const struct {
        const char* label;
        int32_t number;
        const char* expected;
    } cases[] = {
        {"d-", 5, "d-0005"},      {"t-", 120, "t-0120"}, {"s-", 1234, "s-1234"},
        {"s-", 12345, "s-12345"}, {"s-", 0, "s-0000"},   {"t-", 65535, "t-65535"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusFieldText(c.label, c.number), c.expected);
    }
}

TEST_F(StatusLineTest, TheStatusFieldsStandAtTheirPlacesInTheirInk) {
    Play().DiamondsNeeded = 7;
    Play().DiamondsTaken = 2;
    Play().TimeLeft = 120;
    Play().Score = 12345;
    DrawStatusFields();
    std::vector<uint8_t> drawn(Back(), Back() + screen::PageBytes);
    std::memset(Back(), Background, screen::PageBytes);
    text::DrawText(15, 168, 255, StatusInk, "d-0005");
    text::DrawText(145, 168, 255, StatusInk, "t-0120");
    text::DrawText(261, 168, 255, StatusInk, "s-12345");
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), Back()));
    EXPECT_EQ(Back()[320 * 169 + 16], StatusInk);
}

TEST_F(StatusLineTest, AMessageIsDrawnOnlyWhenItChanges) {
    ShowMessage("AB");
    EXPECT_EQ(Display()[320 * (MessageRow + 1) + 160], MessageInk);
    EXPECT_EQ(StatusLine().LastMessage, "AB");
    // Kept in the ScenePage: a restore of the BackBuffer keeps it.
    std::memset(Back(), Background, screen::PageBytes);
    screen::RestoreBackBuffer();
    EXPECT_EQ(Back()[320 * (MessageRow + 1) + 160], MessageInk);

    std::memset(Display() + 320 * MessageRow, 7, 320 * 13);
    ShowMessage("AB");
    EXPECT_EQ(Display()[320 * (MessageRow + 1) + 160], 7);
    StatusLine().LastMessage.clear();
    ShowMessage("AB");
    EXPECT_EQ(Display()[320 * (MessageRow + 1) + 160], MessageInk);
}

TEST_F(StatusLineTest, ANewMessageReplacesTheOldOneEverywhere) {
    ShowMessage("AAAAAAAAAA");  // 20 pixels wide from x = 150
    ShowMessage("B");
    for (const uint8_t* page : {Back(), Display()}) {
        EXPECT_NE(page[320 * (MessageRow + 1) + 152], MessageInk);
    }
    EXPECT_NE(LayerByte(1, 320 * (MessageRow + 1) + 152), MessageInk);
    // Rows below the 13 the message line copies are left alone on the display.
    EXPECT_EQ(Display()[320 * (MessageRow + 13) + 152], 0);
}

TEST_F(StatusLineTest, BannerBoxesAreAWidthApartFromOneBoxIn) {
    // 13 characters: boxes 24 pixels wide from x = 24; g to y fill x = 48 to 264 (each block is
    // one pixel wider than its box). Each shadow, two pixels left of its face, covers the end of
    // the face before it.
    ShowBanner(" get ready   ");
    auto dots = [](int n) { return std::string(static_cast<size_t>(n), '.'); };
    auto face = [](int n) { return std::string(static_cast<size_t>(n), '#'); };
    const std::string get = "ss" + face(22) + "ss" + face(22) + "ss" + face(25);
    const std::string ready =
        "ss" + face(22) + "ss" + face(22) + "ss" + face(22) + "ss" + face(22) + "ss" + face(25);
    EXPECT_EQ(Row(Back(), 60), dots(46) + get + dots(21) + ready + dots(55));
    // Above the faces only the shadows.
    EXPECT_EQ(Row(Back(), 34),
              dots(46) + std::string(73, 's') + dots(23) + std::string(121, 's') + dots(57));
    EXPECT_EQ(Row(Back(), 32), std::string(320, '.'));
    // Only in the BackBuffer.
    EXPECT_EQ(Display()[320 * 60 + 100], 0);
    EXPECT_NE(LayerByte(1, 320 * 60 + 100), BannerInk);
}

TEST_F(StatusLineTest, BlanksLeaveTheirBoxesEmpty) {
    // 20 characters: boxes 16 pixels wide.
    const std::string banner = " you're dead dude   ";
    ShowBanner(banner);
    const std::string row = Row(Back(), 60);
    for (size_t i = 1; i <= banner.size(); ++i) {
        const size_t centre = 16 * i + 8;
        if (centre < row.size()) {  // the last box lies past the right edge
            EXPECT_EQ(row[centre], banner[i - 1] == ' ' ? '.' : '#') << i;
        }
    }
}

TEST_F(StatusLineTest, TheLevelTitleIsKeptAndShownInTheTopRows) {
    StatusLine().LevelTitle = " AB ";  // boxes 80 wide: A from 160, B from 240
    DrawLevelTitle();
    const std::map<uint8_t, char> legend = {{Background, '.'}, {0, '.'}, {TitleInk, '#'}};
    for (const uint8_t* page : {Back(), Display()}) {
        std::string row = Grid(page, 0, 10, 320, 1, legend)[0];
        EXPECT_EQ(row, std::string(160, '.') + std::string(160, '#'));
    }
    EXPECT_EQ(LayerByte(1, 320 * 10 + 200), TitleInk);
    EXPECT_EQ(Display()[320 * 25 + 200], 0);  // row 25 is not the title's
}

}  // namespace
