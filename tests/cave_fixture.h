// A clean cave for every test, laid out from a small picture in the trace's characters, with
// `P` for the player (standing on an empty cell), and the steps of a tick as the main loop runs
// them.
#pragma once

#include <string>
#include <vector>

#include "cave/creatures.h"
#include "cave/falling.h"
#include "cave/player.h"
#include "cave/view_state.h"
#include "game/cave_model.h"
#include "game/cave_text.h"
#include "game/level_file.h"
#include "game/main_loop.h"
#include "game/play_variables.h"
#include "game/reset.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "machine_fixture.h"
#include "support/random.h"

using Picture = std::vector<std::string>;

class CaveTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        game::ResetGame();
    }

    // A fresh level: the picture goes in with its top left at (x, y), every other cell holds
    // the fill, and the play variables start anew.
    void Load(const Picture& picture, int x = 1, int y = 1, game::CellCode fill = game::CellWall) {
        game::ResetPlayVariables();
        for (game::CellCode& cell : game::HeldRecord().Cells) {
            cell = fill;
        }
        origin_ = {x, y};
        size_ = {static_cast<int>(picture.empty() ? 0 : picture[0].size()),
                 static_cast<int>(picture.size())};
        Picture cells = picture;
        for (size_t row = 0; row < cells.size(); ++row) {
            size_t column = cells[row].find('P');
            if (column != std::string::npos) {
                cells[row][column] = '.';
                game::Play().PlayerX = static_cast<int16_t>(x + column);
                game::Play().PlayerY = static_cast<int16_t>(y + row);
            }
        }
        std::string error;
        ASSERT_TRUE(game::ReadCaveLines(cells, x, y, game::HeldRecord().Cells, error)) << error;
    }

    // The loaded picture's area as it stands now, lines joined for a readable comparison. The
    // player shows as `P` where its cell is empty.
    std::string Shown() const {
        std::string text;
        for (int y = origin_.y; y < origin_.y + size_.y; ++y) {
            for (int x = origin_.x; x < origin_.x + size_.x; ++x) {
                bool player = x == game::Play().PlayerX && y == game::Play().PlayerY;
                game::CellCode code = game::Cell(x, y);
                text += player && code == game::CellEmpty ? 'P' : game::CellChar(code);
            }
            text += '\n';
        }
        return text;
    }

    static std::string Joined(const Picture& picture) {
        std::string text;
        for (const std::string& line : picture) {
            text += line + '\n';
        }
        return text;
    }

    // The tick's cave steps, the tick count advanced first as the main loop does.
    static void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            game::Play().TickCount = static_cast<int16_t>((game::Play().TickCount + 1) % 100);
            game::TickSteps();
        }
    }

    // No cell of the cave carries a handled mark.
    static bool NoMarks() {
        for (game::CellCode cell : game::HeldRecord().Cells) {
            if (cell >= game::HandledMark) {
                return false;
            }
        }
        return true;
    }

private:
    struct Point {
        int x;
        int y;
    };
    Point origin_{1, 1};
    Point size_{0, 0};
};
