// The frame's scale and place in an output, the mouse mapped back, and the window's place.
#include "platform/FrameView.h"

#include <algorithm>
#include <numeric>

TRect FitFrame(TSize output) {
    if (output.Width <= 0 || output.Height <= 0) return {0, 0, -1, -1};
    // The side that limits the scale is filled; the other is the frame's aspect of it, rounded.
    int width = output.Width, height = output.Height;
    if (int64_t(output.Width) * ScreenHeight > int64_t(output.Height) * ScreenWidth)
        width = int((int64_t(height) * ScreenWidth + ScreenHeight / 2) / ScreenHeight);
    else
        height = int((int64_t(width) * ScreenHeight + ScreenWidth / 2) / ScreenWidth);
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int left = (output.Width - width) / 2, top = (output.Height - height) / 2;
    return {left, top, left + width - 1, top + height - 1};
}

bool IsWholeMultiple(const TRect& view) {
    const int width = view.Width(), height = view.Height();
    return !view.IsEmpty() && width % ScreenWidth == 0 && height % ScreenHeight == 0 &&
           width / ScreenWidth == height / ScreenHeight;
}

bool WindowToFrame(TSize window, TSize output, TPoint mouse, TPoint& frame) {
    frame = {0, 0};
    if (window.Width <= 0 || window.Height <= 0) return false;
    const TRect view = FitFrame(output);
    if (view.IsEmpty()) return false;
    // The output pixel under the middle of the mouse's window unit, then the frame pixel under
    // that output pixel; floor division keeps positions left of or above the frame negative.
    auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int64_t px =
        floorDiv((2 * int64_t(mouse.X) + 1) * output.Width, 2 * int64_t(window.Width));
    const int64_t py =
        floorDiv((2 * int64_t(mouse.Y) + 1) * output.Height, 2 * int64_t(window.Height));
    const int64_t fx = floorDiv((px - view.Left) * ScreenWidth, view.Width());
    const int64_t fy = floorDiv((py - view.Top) * ScreenHeight, view.Height());
    frame = {int(std::clamp<int64_t>(fx, 0, ScreenWidth - 1)),
             int(std::clamp<int64_t>(fy, 0, ScreenHeight - 1))};
    return fx >= 0 && fy >= 0 && fx < ScreenWidth && fy < ScreenHeight;
}

namespace {

// One axis of ScaleFrameRect: frame pixels [first, last] of a frame side `frameSide` shown on
// `viewSide` output pixels from `viewStart`.
void ScaleSpan(int first, int last, int frameSide, int viewStart, int viewSide, int& frameFirst,
               int& frameLast, int& outFirst, int& outLast) {
    const int common = std::gcd(frameSide, viewSide);
    const int frameStep = frameSide / common, outStep = viewSide / common;
    const int firstStep = std::clamp(first, 0, frameSide - 1) / frameStep;
    const int endStep = std::clamp(last, 0, frameSide - 1) / frameStep + 1;
    frameFirst = firstStep * frameStep;
    frameLast = endStep * frameStep - 1;
    outFirst = viewStart + firstStep * outStep;
    outLast = viewStart + endStep * outStep - 1;
}

}  // namespace

TScaledRect ScaleFrameRect(const TRect& view, const TRect& frameRect) {
    TScaledRect scaled;
    ScaleSpan(frameRect.Left, frameRect.Right, ScreenWidth, view.Left, view.Width(),
              scaled.Frame.Left, scaled.Frame.Right, scaled.Output.Left, scaled.Output.Right);
    ScaleSpan(frameRect.Top, frameRect.Bottom, ScreenHeight, view.Top, view.Height(),
              scaled.Frame.Top, scaled.Frame.Bottom, scaled.Output.Top, scaled.Output.Bottom);
    return scaled;
}

TSize FirstWindowSize(TSize usable) {
    // Half steps: 2k halves of the frame fit when 2k x 400 <= 0.85 x width, and so on.
    int halves = 2;
    while (int64_t(halves + 1) * ScreenWidth * 100 <= int64_t(usable.Width) * 85 * 2 &&
           int64_t(halves + 1) * ScreenHeight * 100 <= int64_t(usable.Height) * 85 * 2)
        ++halves;
    return {halves * ScreenWidth / 2, halves * ScreenHeight / 2};
}

TWindowPlace PlaceWindow(const TWindowPlace& remembered, const std::vector<TRect>& desktops) {
    if (desktops.empty()) return {0, 0, ScreenWidth, ScreenHeight};
    auto fits = [](const TWindowPlace& place, const TRect& desktop) {
        return place.X >= desktop.Left && place.Y >= desktop.Top && place.X <= desktop.Right &&
               place.Y <= desktop.Bottom && place.Width <= desktop.Width() &&
               place.Height <= desktop.Height();
    };
    const TRect& first = desktops.front();
    const TSize size = FirstWindowSize({first.Width(), first.Height()});
    TWindowPlace place = remembered;
    if (place.Width == 0 && place.Height == 0) {
        if (place.X == 0 && place.Y == 0) place.X = place.Y = -1;  // no position: centred
        place.Width = size.Width;
        place.Height = size.Height;
    }
    if (place.Width >= MinimumWindow.Width && place.Height >= MinimumWindow.Height &&
        std::any_of(desktops.begin(), desktops.end(),
                    [&](const TRect& desktop) { return fits(place, desktop); }))
        return place;
    return {first.Left + (first.Width() - size.Width) / 2,
            first.Top + (first.Height() - size.Height) / 2, size.Width, size.Height};
}
