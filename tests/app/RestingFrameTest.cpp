// A game at rest composes only what moves on its screen: on the title and on a quiet board under
// its tutorial popup, a pass presents small rectangles and leaves the rest of the frame alone, and
// what it composes is pixel for pixel what composing the whole screen gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "app/scripted/HeadlessGame.h"
#include "graphics/SurfEngine.h"
#include "platform/EventFactory.h"
#include "support/TempFolder.h"
#include "ui/KelInterfaceObject.h"

#ifdef TERVOLIN_GAME_FOLDER
namespace {

// Where the player leaves the mouse: its sparkle keeps moving there.
constexpr TPoint RestingMouse{420, 330};

// A game driven as a player drives it, up to a screen where it is left alone.
class TRestingGame {
  public:
    TRestingGame() {
        game_.Start();
        game_.Step(10);
        for (const char c : std::string("Ann")) game_.TypeChar(uint8_t(c));
        game_.Step(10);
        Press("WYourName_BOk");
    }
    void Press(const std::string& name) {
        ASSERT_EQ(game_.Press(name), "") << name;
        game_.Step(10);
    }
    void RestMouse() {
        game_.MouseMove(RestingMouse.X, RestingMouse.Y);
        game_.Step(10);
    }
    THeadlessGame& Game() { return game_; }
    TGameServices& Services() { return game_.Engine().Services(); }
    TSurface& Frame() { return *Services().Surfaces->FindSurface("MemorySurface"); }
    // The composed frame's colours over the rectangle, row by row.
    std::vector<uint32_t> Pixels(const TRect& rect) {
        std::vector<uint32_t> colours;
        for (int y = rect.Top; y <= rect.Bottom; ++y)
            for (int x = rect.Left; x <= rect.Right; ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, Frame().Bits + size_t(y) * Frame().Pitch + size_t(x) * 4, 4);
                colours.push_back(pixel & 0xFFFFFF);
            }
        return colours;
    }
    // The composed frame's pixels, row by row.
    std::vector<uint8_t> FramePixels() {
        const TSurface& frame = Frame();
        const size_t row = size_t(frame.Width) * 4;
        std::vector<uint8_t> pixels(row * size_t(frame.Height));
        for (int y = 0; y < frame.Height; ++y)
            std::memcpy(&pixels[size_t(y) * row], frame.Bits + size_t(y) * frame.Pitch, row);
        return pixels;
    }

  private:
    TempFolder user_;
    THeadlessGame game_{{TERVOLIN_GAME_FOLDER, user_.Path().string(), 1, 10}};
};

void ToTitle(TRestingGame& game) {
    ASSERT_EQ(game.Game().Snapshot().Top, "WTitle");
}

// Level 1 under its first tutorial popup, the board filled and still.
void ToQuietBoard(TRestingGame& game) {
    game.Press("WTitle_BStartGame");
    game.Press("WSelectGameMode_BAction");
    game.Press("WInstructions_TFPlay_BPlay");
    game.Game().Step(5000);
    ASSERT_EQ(game.Game().Snapshot().State, gsGame);
}

struct TRestCase {
    const char* Name;
    std::function<void(TRestingGame&)> Reach;
};

const TRestCase RestCases[] = {{"title", ToTitle}, {"quiet board", ToQuietBoard}};

TEST(RestingFrameTest, APassAtRestPresentsAndComposesOnlyWhatMoves) {
    constexpr int Tile = TRedrawGrid::TileSize;
    for (const TRestCase& rest : RestCases) {
        SCOPED_TRACE(rest.Name);
        TRestingGame game;
        rest.Reach(game);
        game.RestMouse();
        game.Game().Step(1000);
        // The screen's tiles that one second of passes presents.
        std::vector<bool> touched(800 / Tile * (600 / Tile));
        for (int pass = 0; pass < 100; ++pass) {
            game.Game().Step(10);
            for (const TRect& rect : game.Game().Engine().RedrawRects())
                for (int y = rect.Top / Tile; y <= rect.Bottom / Tile; ++y)
                    for (int x = rect.Left / Tile; x <= rect.Right / Tile; ++x)
                        touched[size_t(y * (800 / Tile) + x)] = true;
        }
        // Only the mouse's sparkle and the board's own animations move: a small part.
        const auto still = std::find(touched.begin(), touched.end(), false);
        EXPECT_LT(std::count(touched.begin(), touched.end(), true), int(touched.size()) / 10);
        ASSERT_NE(still, touched.end());
        // A tile that stayed still is not composed again: what is painted on it stays. A pass
        // composing the whole screen would paint it over.
        const int index = int(still - touched.begin());
        const int left = index % (800 / Tile) * Tile, top = index / (800 / Tile) * Tile;
        const TRect painted{left, top, left + Tile - 1, top + Tile - 1};
        game.Services().Surfaces->FillRectColor("MemorySurface", painted, 0xFF00FF, 255);
        const std::vector<uint32_t> paint = game.Pixels(painted);
        game.Game().Step(500);
        EXPECT_EQ(game.Pixels(painted), paint);
    }
}

TEST(RestingFrameTest, WhatAPassAtRestComposesIsWhatTheWholeScreenGives) {
    for (const TRestCase& rest : RestCases) {
        SCOPED_TRACE(rest.Name);
        // Two games with the same input; the second composes its whole screen every pass.
        TRestingGame changed, whole;
        for (TRestingGame* game : {&changed, &whole}) {
            rest.Reach(*game);
            game->RestMouse();
        }
        for (int pass = 0; pass < 200; ++pass) {
            changed.Game().Step(10);
            whole.Services().MarkWholeScreen();
            whole.Game().Step(10);
            if (pass % 20 != 19) continue;
            SCOPED_TRACE(pass);
            ASSERT_EQ(changed.FramePixels(), whole.FramePixels());
            ASSERT_EQ(changed.Game().Display().LastFrame, whole.Game().Display().LastFrame);
        }
    }
}

}  // namespace
#endif
