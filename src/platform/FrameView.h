// Where the 800x600 frame stands in a window or on a screen of any size, and where the window
// goes on the desktop. The frame is scaled to the largest size that fits with its aspect kept,
// centred, with bars on the remaining sides; mouse positions map back through that scale and
// positions on the bars belong to no frame pixel. A window opens at the largest half-step
// multiple of the frame that fits most of the desktop, unless the place it had last time still
// fits. Pure functions of sizes and rectangles; relies on the geometry types only.
#pragma once

#include <vector>

#include "core/Geometry.h"

struct TSize {
    int Width = 0, Height = 0;
    bool operator==(const TSize&) const = default;
};

// The frame's place in an output of `output` pixels (edges inclusive). Empty for an empty output.
TRect FitFrame(TSize output);

// True when the frame is shown at a whole multiple of its size, where copying each pixel to a
// square block is sharp and smoothing would only blur.
bool IsWholeMultiple(const TRect& view);

// The frame pixel under the mouse at `mouse` in window coordinates. The window measures `window`
// in those coordinates and `output` in pixels (more on a high-density desktop). False when the
// mouse is on a bar or outside the window; `frame` then holds the nearest frame pixel.
bool WindowToFrame(TSize window, TSize output, TPoint mouse, TPoint& frame);

// A frame rectangle grown to whole steps of the scale, and the output rectangle it fills exactly:
// at 1.5 times, pairs of frame pixels fill three output pixels, so a copy of the grown rectangle
// lands on whole output pixels and matches a copy of the whole frame. At sizes without a small
// common step the rectangle grows up to the frame's width or height.
struct TScaledRect {
    TRect Frame;   // in frame pixels
    TRect Output;  // in output pixels
};
TScaledRect ScaleFrameRect(const TRect& view, const TRect& frameRect);

// The smallest window the frame is shown in.
constexpr TSize MinimumWindow{ScreenWidth / 2, ScreenHeight / 2};

// A window's place on the desktop: its client area's position and size in desktop coordinates.
struct TWindowPlace {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const TWindowPlace&) const = default;
};

// The size a window first opens at on a desktop whose usable area is `usable`: the largest
// multiple of 800x600 in steps of 0.5 that fits 85 % of it, and never below 1x.
TSize FirstWindowSize(TSize usable);

// Where the window opens: `remembered` when it is at least the minimum size and its top-left
// corner lies in the usable area of one of the `desktops`, which is as large as the window (a
// window left reaching past the desktop's edge comes back so; one left on a display that is gone
// does not); otherwise the first size centred on the first desktop. A remembered place without a
// size takes the first size, at its position unless that is (0, 0), which is no position. An empty
// list of desktops gives 800x600 at the origin.
TWindowPlace PlaceWindow(const TWindowPlace& remembered, const std::vector<TRect>& desktops);
