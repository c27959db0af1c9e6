// The display on SDL2: one resizable window, a renderer and one streaming texture holding the
// frame (XRGB8888, or RGB565 in 16-bit mode). The frame is scaled with the renderer's texture
// scaling to the largest size that fits the window's drawable area or the desktop full screen,
// keeping its aspect, centred with black bars (FitFrame): smoothly, or pixel for pixel at whole
// multiples. A window whose drawable has as many pixels as the window has units uses SDL's
// software renderer, which copies only the changed areas; full screen and high-density windows
// use an accelerated renderer with vsync. The window repaints itself from the texture when it is
// uncovered or resized. A changed area whose pixels the texture holds already is not copied or
// shown again.
#pragma once

#include <SDL2/SDL.h>

#include "platform/Platform.h"

class SdlDisplay : public IDisplay {
  public:
    explicit SdlDisplay(std::string caption);
    ~SdlDisplay() override;
    void ShowWindow(bool fullScreen, const TWindowPlace& place) override;
    TWindowPlace WindowPlace() const override;
    bool Open(bool fullScreen, int bitCount) override;
    void Close() override;
    bool IsOpen() const override { return texture_ != nullptr; }
    bool IsFullScreen() const override { return fullScreen_; }
    TPixelFormat PixelFormat() const override { return format_; }
    void Present(const uint8_t* frame, int pitch, const std::vector<TRect>& rects) override;
    void SetCaption(const std::string& caption) override;
    void ShowCursor(bool visible) override;
    void ShowProgress(const std::string& title, const uint32_t* pixels, int width,
                      int height) override;
    void HideProgress() override;
    SDL_Window* Window() const { return window_; }
    // The window's icon: width x height pixels of 0xAARRGGBB, row by row.
    void SetIcon(int width, int height, std::vector<uint32_t> argb);

  private:
    void ApplyIcon();
    // Makes the shown window's client area stand at (x, y).
    void SettlePosition(int x, int y);
    // The frame's place in the renderer's output, with the texture's scaling set for it.
    TRect PrepareView();
    // Shows the whole texture with the bars, as after a resize.
    void PresentWhole();
    // Takes the frame's pixels of the area into the copy of the texture; false when they were
    // there already.
    bool Keep(const uint8_t* frame, int pitch, const SDL_Rect& area);
    static int SDLCALL OnEvent(void* display, SDL_Event* event);

    std::string caption_;
    SDL_Window* window_ = nullptr;
    SDL_Window* progress_ = nullptr;  // the small window shown before the main one
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool fullScreen_ = false;
    bool partialPresent_ = false;
    TRect shownView_{0, 0, -1, -1};  // the frame's place at the last whole presentation
    std::vector<uint8_t> shown_;     // the texture's pixels, row by row without padding
    TWindowPlace windowed_;          // the window's place while in full screen
    TPixelFormat format_;
    int iconWidth_ = 0, iconHeight_ = 0;
    std::vector<uint32_t> icon_;
};
