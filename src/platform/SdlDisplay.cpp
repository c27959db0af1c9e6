// SDL2 display: window, renderer and the streaming frame texture, scaled to the window.
#include "platform/SdlDisplay.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

#ifndef __EMSCRIPTEN__
// The usable area of every display, in desktop coordinates.
std::vector<TRect> UsableDesktops() {
    std::vector<TRect> desktops;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect area{};
        if (SDL_GetDisplayUsableBounds(i, &area) == 0 && area.w > 0 && area.h > 0)
            desktops.push_back({area.x, area.y, area.x + area.w - 1, area.y + area.h - 1});
    }
    return desktops;
}
#endif

SDL_Rect ToSdl(const TRect& rect) {
    return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}

}  // namespace

SdlDisplay::SdlDisplay(std::string caption) : caption_(std::move(caption)) {}

SdlDisplay::~SdlDisplay() {
    HideProgress();
    Close();
    if (window_) SDL_DestroyWindow(window_);
}

#ifdef __EMSCRIPTEN__
// On a web page the window is the page's 800x600 canvas, which the page scales with its style
// (and SDL maps the mouse through that scale); there is no desktop to place it on.
void SdlDisplay::ShowWindow(bool, const TWindowPlace&) {
    if (!window_) window_ = SDL_CreateWindow(caption_.c_str(), 0, 0, ScreenWidth, ScreenHeight, 0);
    fullScreen_ = false;
    windowed_ = {0, 0, ScreenWidth, ScreenHeight};
}
#else
void SdlDisplay::ShowWindow(bool fullScreen, const TWindowPlace& wanted) {
    TWindowPlace place = PlaceWindow(wanted, UsableDesktops());
    const int x = place.X < 0 ? int(SDL_WINDOWPOS_CENTERED) : place.X;
    const int y = place.Y < 0 ? int(SDL_WINDOWPOS_CENTERED) : place.Y;
    if (!window_) {
        window_ =
            SDL_CreateWindow(caption_.c_str(), x, y, place.Width, place.Height,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
        if (!window_) return;
        SDL_SetWindowMinimumSize(window_, MinimumWindow.Width, MinimumWindow.Height);
        ApplyIcon();
    }
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fullScreen_ = fullScreen;
    if (!fullScreen) SDL_SetWindowSize(window_, place.Width, place.Height);
    SDL_ShowWindow(window_);
    if (!fullScreen) SDL_SetWindowPosition(window_, x, y);
    if (!fullScreen && place.X >= 0 && place.Y >= 0) SettlePosition(place.X, place.Y);
    SDL_RaiseWindow(window_);
    windowed_ = place;
}
#endif

void SdlDisplay::SettlePosition(int x, int y) {
    // A window manager may put its frame's corner where the client area was asked to go when the
    // window is new and SDL does not know the frame yet, so the client area stands off by the
    // frame's edges: once the window manager has answered, the same move again takes it there.
    int atX = x, atY = y;
    for (int waited = 0; waited < 250; waited += 10) {
        SDL_PumpEvents();
        SDL_GetWindowPosition(window_, &atX, &atY);
        if (atX != x || atY != y) break;
        SDL_Delay(10);
    }
    if (atX != x || atY != y) SDL_SetWindowPosition(window_, x, y);
}

TWindowPlace SdlDisplay::WindowPlace() const {
    if (!window_ || fullScreen_) return windowed_;
    TWindowPlace place;
    SDL_GetWindowPosition(window_, &place.X, &place.Y);
    SDL_GetWindowSize(window_, &place.Width, &place.Height);
    return place;
}

bool SdlDisplay::Open(bool fullScreen, int bitCount) {
    Close();
    if (bitCount != 32 && bitCount != 16) return false;
    if (!window_) {
        ShowWindow(fullScreen, {});
        if (!window_) return false;
    } else if (fullScreen != fullScreen_) {
        ShowWindow(fullScreen, WindowPlace());
    }
    // A window whose drawable has as many pixels as the window has units (no high-density
    // desktop) goes through SDL's software renderer: it hands the window the changed areas
    // without a GL context and its threads (with a software GL driver, as on a virtual X
    // server, those cost several times the frame's composition at every present). Full screen
    // and high-density windows scale on the GPU.
    int units = 0, unitsHigh = 0, pixels = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_, &units, &unitsHigh);
    SDL_GetWindowSizeInPixels(window_, &pixels, &pixelsHigh);
    const bool accelerated = fullScreen || pixels != units || pixelsHigh != unitsHigh;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
    if (accelerated) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    SDL_RendererInfo info{};
    partialPresent_ = !fullScreen && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const Uint32 pixelFormat = bitCount == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    texture_ = SDL_CreateTexture(renderer_, pixelFormat, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                                 ScreenHeight);
    if (!texture_) {
        Close();
        return false;
    }
    format_ = bitCount == 32 ? TPixelFormat{32, 0x00FF0000, 0x0000FF00, 0x000000FF}
                             : TPixelFormat{16, 0xF800, 0x07E0, 0x001F};
    // A black frame until the game presents its own, and a repaint whenever the window is
    // uncovered or resized. Watching from here on, the renderer has already taken a new size
    // when the display sees it.
    std::vector<uint8_t> black(size_t(ScreenWidth) * ScreenHeight * 4, 0);
    SDL_UpdateTexture(texture_, nullptr, black.data(), ScreenWidth * (bitCount / 8));
    shown_.assign(size_t(ScreenWidth) * ScreenHeight * size_t(bitCount / 8), 0);
    PresentWhole();
    SDL_AddEventWatch(OnEvent, this);
    return true;
}

void SdlDisplay::Close() {
    SDL_DelEventWatch(OnEvent, this);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    shownView_ = {0, 0, -1, -1};
    shown_.clear();
}

TRect SdlDisplay::PrepareView() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const TRect view = FitFrame({width, height});
    SDL_SetTextureScaleMode(texture_,
                            IsWholeMultiple(view) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return view;
}

void SdlDisplay::PresentWhole() {
    if (!texture_) return;
    const TRect view = PrepareView();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!view.IsEmpty()) {
        const SDL_Rect target = ToSdl(view);
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
    shownView_ = view;
}

int SDLCALL SdlDisplay::OnEvent(void* display, SDL_Event* event) {
    auto* self = static_cast<SdlDisplay*>(display);
    if (event->type == SDL_WINDOWEVENT && self->window_ &&
        event->window.windowID == SDL_GetWindowID(self->window_) &&
        (event->window.event == SDL_WINDOWEVENT_EXPOSED ||
         event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        self->PresentWhole();
    return 1;
}

bool SdlDisplay::Keep(const uint8_t* frame, int pitch, const SDL_Rect& area) {
    const size_t bytesPerPixel = size_t(format_.BitCount / 8);
    const size_t rowBytes = size_t(ScreenWidth) * bytesPerPixel;
    const size_t offset = size_t(area.x) * bytesPerPixel, bytes = size_t(area.w) * bytesPerPixel;
    bool changed = false;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint8_t* row = frame + size_t(y) * size_t(pitch) + offset;
        uint8_t* kept = shown_.data() + size_t(y) * rowBytes + offset;
        if (std::memcmp(kept, row, bytes) == 0) continue;
        std::memcpy(kept, row, bytes);
        changed = true;
    }
    return changed;
}

void SdlDisplay::Present(const uint8_t* frame, int pitch, const std::vector<TRect>& rects) {
    if (!texture_ || rects.empty()) return;
    const int bytesPerPixel = format_.BitCount / 8;
    std::vector<TRect> areas;
    for (const TRect& rect : rects) {
        const int left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
        const int right = std::min(rect.Right, ScreenWidth - 1);
        const int bottom = std::min(rect.Bottom, ScreenHeight - 1);
        if (right < left || bottom < top) continue;
        const SDL_Rect area{left, top, right - left + 1, bottom - top + 1};
        // An area the texture holds already (marked, but drawn as it was, as a screen at rest
        // marks what it draws again) is left out.
        if (!Keep(frame, pitch, area)) continue;
        SDL_UpdateTexture(texture_, &area, frame + area.y * pitch + area.x * bytesPerPixel, pitch);
        areas.push_back({left, top, right, bottom});
    }
    if (areas.empty()) return;
    const TRect view = PrepareView();
    if (!partialPresent_ || view != shownView_ || view.IsEmpty()) {
        PresentWhole();
        return;
    }
    // The software renderer draws straight into the window's surface, which keeps what was
    // drawn before: only the changed areas are scaled and copied, each grown to whole steps of
    // the scale so that it lands exactly where a copy of the whole frame would put it, and only
    // they are handed to the window (a present would hand it the whole surface).
    std::vector<SDL_Rect> targets;
    for (const TRect& area : areas) {
        const TScaledRect scaled = ScaleFrameRect(view, area);
        const SDL_Rect source = ToSdl(scaled.Frame);
        targets.push_back(ToSdl(scaled.Output));
        SDL_RenderCopy(renderer_, texture_, &source, &targets.back());
    }
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, targets.data(), int(targets.size()));
}

void SdlDisplay::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (window_) SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlDisplay::ShowProgress(const std::string& title, const uint32_t* pixels, int width,
                              int height) {
#ifdef __EMSCRIPTEN__
    return;  // the page has one canvas, the game's; the page shows its own loading progress
#endif
    if (width <= 0 || height <= 0) return;
    if (!progress_) {
        progress_ = SDL_CreateWindow(title.c_str(), int(SDL_WINDOWPOS_CENTERED),
                                     int(SDL_WINDOWPOS_CENTERED), width, height, SDL_WINDOW_SHOWN);
        if (!progress_) return;  // no window: the work goes on without one
        // SDL decides at the first window surface how every later one is made. Left to itself
        // it makes them OpenGL textures, and the main window's software renderer (Open) would
        // then present every frame through OpenGL for the whole session: with a software GL
        // driver, as on a virtual X server, half a core at rest. Plain window surfaces, as Open
        // asks for its software renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetWindowTitle(progress_, title.c_str());
    if (SDL_Surface* surface = SDL_GetWindowSurface(progress_)) {
        SDL_ConvertPixels(std::min(width, surface->w), std::min(height, surface->h),
                          SDL_PIXELFORMAT_XRGB8888, pixels, width * 4, surface->format->format,
                          surface->pixels, surface->pitch);
        SDL_UpdateWindowSurface(progress_);
    }
    SDL_PumpEvents();
}

void SdlDisplay::HideProgress() {
    if (progress_) SDL_DestroyWindow(progress_);
    progress_ = nullptr;
}

void SdlDisplay::SetIcon(int width, int height, std::vector<uint32_t> argb) {
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height)) return;
    iconWidth_ = width;
    iconHeight_ = height;
    icon_ = std::move(argb);
    ApplyIcon();
}

void SdlDisplay::ApplyIcon() {
    if (!window_ || icon_.empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon_.data(), iconWidth_, iconHeight_, 32, iconWidth_ * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);  // the window keeps its own copy
    SDL_FreeSurface(surface);
}

void SdlDisplay::ShowCursor(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}
