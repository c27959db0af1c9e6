// The SDL display and mouse on SDL's dummy video driver, whose window surface can be read back:
// the frame scaled into a resized window between black bars, changed rectangles landing where a
// copy of the whole frame puts them, and mouse presses mapped through the same scale, those on
// the bars dropped. (The dummy driver's full screen has the frame's shape; the mapping's full
// screen cases are FrameViewTest's.)
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/SdlDisplay.h"
#include "platform/SdlEvents.h"

namespace {

class SdlDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        display_ = std::make_unique<SdlDisplay>("tervolin-test");
        frame_.resize(size_t(ScreenWidth) * ScreenHeight);
        // A pattern with detail everywhere, so that a misplaced copy shows.
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                frame_[size_t(y) * ScreenWidth + x] =
                    0x00404040u | uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF);
    }
    void TearDown() override {
        display_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Resize(int width, int height) {
        SDL_SetWindowSize(display_->Window(), width, height);
        SDL_PumpEvents();
    }
    void Present(const TRect& rect) {
        display_->Present(reinterpret_cast<const uint8_t*>(frame_.data()), ScreenWidth * 4, {rect});
    }
    // The window's pixels as the renderer left them, 0xRRGGBB.
    std::vector<uint32_t> Window(int& width, int& height) {
        SDL_Surface* surface = SDL_GetWindowSurface(display_->Window());
        width = surface->w;
        height = surface->h;
        std::vector<uint32_t> pixels(size_t(width) * height);
        SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_XRGB8888, pixels.data(), width * 4);
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
    std::unique_ptr<SdlDisplay> display_;
    std::vector<uint32_t> frame_;
};

TEST_F(SdlDisplayTest, AResizedWindowShowsTheWholeFrameScaledBetweenBars) {
    ASSERT_TRUE(display_->Open(false, 32));
    Resize(1000, 1000);
    Present(ScreenRect);
    int width = 0, height = 0;
    const std::vector<uint32_t> shown = Window(width, height);
    ASSERT_EQ(width, 1000);
    ASSERT_EQ(height, 1000);
    auto at = [&](int x, int y) { return shown[size_t(y) * width + x]; };
    for (int x = 0; x < width; x += 7) {
        for (int y : {0, 60, 124, 875, 940, 999}) EXPECT_EQ(at(x, y), 0u) << x << "," << y;
    }
    // Scaled 1.25 times from (0, 125): the frame's corners and middle land at their places.
    EXPECT_EQ(at(0, 125), frame_[0]);
    EXPECT_EQ(at(999, 874), frame_[size_t(599) * ScreenWidth + 799]);
    EXPECT_NE(at(500, 500), 0u);
}

TEST_F(SdlDisplayTest, ChangedRectanglesLandWhereACopyOfTheWholeFramePutsThem) {
    ASSERT_TRUE(display_->Open(false, 32));
    for (const TSize size : {TSize{1200, 900}, TSize{1000, 1000}, TSize{1600, 1200}}) {
        Resize(size.Width, size.Height);
        Present(ScreenRect);
        const TRect changed{101, 51, 130, 90};
        for (int y = changed.Top; y <= changed.Bottom; ++y)
            for (int x = changed.Left; x <= changed.Right; ++x)
                frame_[size_t(y) * ScreenWidth + x] ^= 0x00FFFFFF;
        Present(changed);
        int width = 0, height = 0;
        const std::vector<uint32_t> partial = Window(width, height);
        // The whole frame, scaled in one copy, on a fresh texture.
        display_->Close();
        ASSERT_TRUE(display_->Open(false, 32));
        Present(ScreenRect);
        const std::vector<uint32_t> whole = Window(width, height);
        // Smoothing at the copied area's edges sees only the area itself: its outermost output
        // pixels may differ a little, nothing else.
        const TScaledRect area = ScaleFrameRect(FitFrame(size), changed);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * width + x;
                if (partial[i] == whole[i]) continue;
                const bool edge = x == area.Output.Left || x == area.Output.Right ||
                                  y == area.Output.Top || y == area.Output.Bottom;
                int most = 0;
                for (int shift : {0, 8, 16})
                    most = std::max(most, std::abs(int(partial[i] >> shift & 0xFF) -
                                                   int(whole[i] >> shift & 0xFF)));
                ASSERT_TRUE(edge && most <= 64)
                    << size.Width << "x" << size.Height << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(SdlDisplayTest, AnAreaTheWindowShowsAlreadyIsNotCopiedAgain) {
    ASSERT_TRUE(display_->Open(false, 32));
    Resize(1200, 900);
    Present(ScreenRect);
    const TRect area{200, 100, 259, 159};
    const TScaledRect scaled = ScaleFrameRect(FitFrame({1200, 900}), area);
    // Black over the area's place in the window, where only a new copy would draw again.
    SDL_Surface* surface = SDL_GetWindowSurface(display_->Window());
    const SDL_Rect place{scaled.Output.Left, scaled.Output.Top, scaled.Output.Width(),
                         scaled.Output.Height()};
    SDL_FillRect(surface, &place, 0);
    int width = 0, height = 0;
    const size_t middle = size_t(scaled.Output.Top + scaled.Output.Height() / 2) * 1200 +
                          size_t(scaled.Output.Left + scaled.Output.Width() / 2);
    Present(area);  // marked, but as it was
    EXPECT_EQ(Window(width, height)[middle], 0u);
    frame_[size_t(130) * ScreenWidth + 230] ^= 0x00FFFFFF;
    Present(area);
    EXPECT_NE(Window(width, height)[middle], 0u);
}

TEST_F(SdlDisplayTest, PressesMapThroughTheScaleAndThoseOnTheBarsAreDropped) {
    SdlEvents events;
    struct Case {
        TSize Window;
        TPoint Mouse;
        bool Kept;
        TPoint Frame;
    } cases[] = {
        {{1000, 1000}, {500, 775}, true, {400, 520}}, {{1000, 1000}, {500, 60}, false, {}},
        {{1000, 1000}, {999, 999}, false, {}},        {{1200, 900}, {1199, 0}, true, {799, 0}},
        {{800, 600}, {10, 20}, true, {10, 20}},
    };
    ASSERT_TRUE(display_->Open(false, 32));
    for (const Case& c : cases) {
        Resize(c.Window.Width, c.Window.Height);
        TEvent event;
        while (events.Poll(event)) {
        }
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.windowID = SDL_GetWindowID(display_->Window());
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = c.Mouse.X;
        press.button.y = c.Mouse.Y;
        SDL_PushEvent(&press);
        bool pressed = false;
        while (events.Poll(event)) {
            if (event.Kind != TEventKind::MouseDown) continue;
            pressed = true;
            EXPECT_EQ((TPoint{event.X, event.Y}), c.Frame) << c.Mouse.X << "," << c.Mouse.Y;
        }
        EXPECT_EQ(pressed, c.Kept) << c.Mouse.X << "," << c.Mouse.Y;
    }
}

}  // namespace
