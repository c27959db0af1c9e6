// The store's shader filter, antialiased lines and colour shift.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/ColorHLS.h"
#include "graphics/SurfEngine.h"
#include "resources/JpegPNG.h"

// Turns each picture pixel into a 3 x 3 kernel: red and green place the pixel among nine grid
// points over 0..255, each point's weight falls with its distance, and blue sets how fast it
// falls.
void TSurfEngine::AddShader(const std::string& name, const TPngPicture& picture) {
    StopRecording();
    static const int grid[9][2] = {{0, 0},     {128, 0}, {255, 0},   {0, 128},  {128, 128},
                                   {255, 128}, {0, 255}, {128, 255}, {255, 255}};
    TSurfaceShader shader;
    shader.Name = name;
    shader.Width = picture.Width;
    shader.Height = picture.Height;
    shader.Kernels.resize(size_t(picture.Width) * picture.Height * 9);
    for (int y = 0; y < picture.Height; ++y) {
        const uint8_t* bgr = picture.ColorRow(y);
        for (int x = 0; x < picture.Width; ++x, bgr += 3) {
            const int r = bgr[2], g = bgr[1], b = bgr[0];
            // f(x) = 1 + x / tan(B pi / 512 + pi / 2), cut at 0.
            const double slope = std::tan(b * M_PI / 512 + M_PI / 2);
            double weights[9], total = 0;
            for (int j = 0; j < 9; ++j) {
                // Half the city-block distance, so 0..255; for r = g = 0 the points (128, 0) and
                // (0, 128) are 64 away and (128, 128) is 128.
                const int distance = (std::abs(grid[j][0] - r) + std::abs(grid[j][1] - g)) / 2;
                // With B = 128 the slope is tan(3 pi / 4) = -1, so the weight is 255 (1 - d /
                // 128): distances 0, 64 and 128 give 255, 128 and 0, totalling 511.
                weights[j] = std::nearbyint(255 * std::max(0.0, 1 + (distance / 128.0) / slope));
                total += weights[j];
            }
            uint8_t* kernel = &shader.Kernels[9 * (size_t(y) * picture.Width + x)];
            for (int j = 0; j < 9; ++j) {
                // Scaled so the weights sum to about 255: 255, 128 and 128 of 511 become 127, 64
                // and 64.
                kernel[j] = total <= 0.1 ? 0 : uint8_t(std::nearbyint(weights[j] * 255 / total));
            }
            // When every weight is cut to zero, for example B = 255 with red and green at 50, away
            // from every grid point, the kernel is centre 255 and zeros elsewhere.
            if (total <= 0.1) kernel[4] = 255;
        }
    }
    Shaders.push_back(std::move(shader));
}

int TSurfEngine::IndexOfShader(const std::string& name) const {
    for (size_t i = 0; i < Shaders.size(); ++i) {
        if (Shaders[i].Name == name) return int(i);
    }
    return -1;
}

void TSurfEngine::DrawShader(const std::string& dest, const std::string& shader,
                             const std::string& source, int x, int y, const TRect* rect) {
    // While recording, the rectangle is copied into the closure, as the caller's pointer need not
    // live until the play; on the play the call comes back with the copy and runs.
    if (Kept([=, this, kept = rect ? std::optional<TRect>(*rect) : std::nullopt] {
            DrawShader(dest, shader, source, x, y, kept ? &*kept : nullptr);
        }))
        return;
    if (x > ScreenWidth || y > ScreenHeight) return;
    const int index = IndexOfShader(shader);
    TSurface* s = FindSurface(source);
    TSurface* d = FindSurface(dest);
    if (index < 0 || !s || !d || !s->HasSurface() || !d->HasSurface()) return;
    const TSurfaceShader& sh = Shaders[size_t(index)];
    int64_t left = rect ? rect->Left : 0, top = rect ? rect->Top : 0;
    // Without a rectangle the whole shader is used; 64-bit values keep the sums below from
    // overflowing int.
    int64_t right = rect ? rect->Right : sh.Width - 1, bottom = rect ? rect->Bottom : sh.Height - 1;
    // The span is shortened to end at the screen's right edge: x = 700 on an 800-wide screen
    // leaves 100 columns, left to left + 99.
    if (x + (right - left) >= ScreenWidth) right = left + ScreenWidth - x - 1;
    if (y + (bottom - top) >= ScreenHeight) bottom = top + ScreenHeight - y - 1;
    if (x < 0 || y < 0) return;
    // Shader pixels (sx, sy) land at (sx + dx, sy + dy): keep them inside the shader, their
    // destination inside the destination and their 3 x 3 neighbourhood inside the source.
    const int64_t dx = x - left, dy = y - top;
    // The +1 and 1 - dx bounds keep a one-pixel margin so the neighbour to the left or above, at
    // sx + dx - 1, stays inside the source.
    const int64_t sx0 = std::max({left + 1, int64_t(0), 1 - dx});
    const int64_t sy0 = std::max({top + 1, int64_t(0), 1 - dy});
    // With no rectangle, a 100-wide shader at x = 10 and wide surfaces give dx = 10 and columns
    // from max(1, 0, -9) = 1 to min(97, 99, ...) = 97.
    const int64_t sx1 = std::min(
        {right - 2, int64_t(sh.Width) - 1, int64_t(s->Width) - 2 - dx, int64_t(d->Width) - 1 - dx});
    const int64_t sy1 = std::min({bottom - 2, int64_t(sh.Height) - 1, int64_t(s->Height) - 2 - dy,
                                  int64_t(d->Height) - 1 - dy});
    if (sx0 > sx1 || sy0 > sy1) return;
    // The shader pixels land at (sx + dx, sy + dy) of the destination.
    const TRect pixels{int(sx0), int(sy0), int(sx1), int(sy1)};
    // The part handed back is in shader coordinates, so the callback ignores the position and
    // passes dx and dy for the filter to place it.
    ForEachClipped(*d, int(sx0 + dx), int(sy0 + dy), pixels, [&](int, int, const TRect& part) {
        if (PixelFormat.BitCount != 16) {
            ShaderFilter<uint32_t>(d->View(), s->View(), sh.Kernels.data(), sh.Width, part.Left,
                                   part.Top, part.Right, part.Bottom, int(dx), int(dy),
                                   PixelFormat);
        } else {
            ShaderFilter<uint16_t>(d->View(), s->View(), sh.Kernels.data(), sh.Width, part.Left,
                                   part.Top, part.Right, part.Bottom, int(dx), int(dy),
                                   PixelFormat);
        }
    });
}

void TSurfEngine::DrawLine(const std::string& dest, uint32_t color, double x1, double y1, double x2,
                           double y2, uint8_t alpha) {
    if (Kept([=, this] { DrawLine(dest, color, x1, y1, x2, y2, alpha); })) return;
    TSurface* d = FindSurface(dest);
    if (!d || !d->HasSurface()) return;
    // Coordinates far off the screen (or not numbers) draw nothing.
    for (double v : {x1, y1, x2, y2}) {
        // The negated test also rejects NaN, as every comparison with NaN is false.
        if (!(std::abs(v) <= 1e6)) return;
    }
    if (x2 - x1 == 0 && y2 - y1 == 0) return;
    // Axes are swapped when the line is at least as tall as wide, so the walk steps one unit along
    // the major axis with a gradient of magnitude at most 1; a 45-degree line goes this way.
    const bool yMajor = !(std::abs(x2 - x1) > std::abs(y2 - y1));
    if (yMajor) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double gradient = (y2 - y1) / (x2 - x1);
    const int bpp = PixelFormat.BytesPerPixel();
    const int maxX = std::min(ScreenWidth - 1, d->Width - 1);
    const int maxY = std::min(ScreenHeight - 1, d->Height - 1);
    auto plot = [&](int major, int minor, double intensity) {
        const int px = yMajor ? minor : major, py = yMajor ? major : minor;
        // Pixels in row 0 or column 0, and past the screen or the surface, are never drawn.
        if (px < 1 || px > maxX || py < 1 || py > maxY) return;
        ForEachClipped(*d, px, py, TRect{0, 0, 0, 0}, [&](int, int, const TRect&) {
            const int w = std::clamp(int(std::nearbyint(intensity)), 0, 255);
            uint8_t* pixel = d->Bits + size_t(py) * d->Pitch + size_t(px) * bpp;
            if (bpp == 4) {
                LinePixel<uint32_t>(pixel, w, color, PixelFormat);
            } else {
                LinePixel<uint16_t>(pixel, w, color, PixelFormat);
            }
        });
    };
    auto frac = [](double v) { return v - std::floor(v); };
    const double xe1 = std::floor(x1 + 0.5);
    const double ye1 = y1 + gradient * (xe1 - x1);
    const double gap1 = 1 - frac(x1 + 0.5);
    // Each end lights two pixels across the minor axis, split by the minor position's fraction and
    // scaled by how much of its cell the end covers: x1 = 2.3 gives xe1 = 2 and gap1 = 1 -
    // frac(2.8) = 0.2.
    plot(int(xe1), int(std::floor(ye1)), alpha * (1 - frac(ye1)) * gap1);
    plot(int(xe1), int(std::floor(ye1)) + 1, alpha * frac(ye1) * gap1);
    const double xe2 = std::floor(x2 + 0.5);
    const double ye2 = y2 + gradient * (xe2 - x2);
    const double gap2 = 1 - frac(x2 - 0.5);
    plot(int(xe2), int(std::floor(ye2)), alpha * (1 - frac(ye2)) * gap2);
    plot(int(xe2), int(std::floor(ye2)) + 1, alpha * frac(ye2) * gap2);
    // The span between the ends, walked only across the screen.
    const int last = std::min(int(xe2) - 1, (yMajor ? maxY : maxX) + 1);
    int x = int(xe1) + 1;
    double y = ye1 + gradient;
    // A start far off the left is moved to -1, with y advanced by the skipped steps: x = -50 adds
    // 49 gradients.
    if (x < -1) {
        y += gradient * (-1 - x);
        x = -1;
    }
    for (; x <= last; ++x, y += gradient) {
        // Intensity is split between the two pixels straddling y: alpha 200 at y = 3.25 gives 150
        // to pixel 3 and 50 to pixel 4.
        plot(x, int(std::floor(y)), alpha * (1 - frac(y)));
        plot(x, int(std::floor(y)) + 1, alpha * frac(y));
    }
}

void TSurfEngine::ChangeHLS(const std::string& name, int dH, int dL, int dS) {
    StopRecording();
    TSurface* surface = FindSurface(name);
    if (!surface || !surface->HasSurface()) return;
    const bool wide = PixelFormat.BitCount != 16;
    const uint32_t masks[3] = {PixelFormat.RMask, PixelFormat.GMask, PixelFormat.BMask};
    const int shifts[3] = {PixelFormat.RShift, PixelFormat.GShift, PixelFormat.BShift};
    const int drop[3] = {8 - std::min<int>(PixelFormat.RBits, 8),
                         8 - std::min<int>(PixelFormat.GBits, 8),
                         8 - std::min<int>(PixelFormat.BBits, 8)};
    for (int y = 0; y < surface->Height; ++y) {
        uint8_t* p = surface->Bits + size_t(y) * surface->Pitch;
        for (int x = 0; x < surface->Width; ++x, p += wide ? 4 : 2) {
            int c[3];
            uint32_t word = 0;
            if (wide) {
                // At four bytes per pixel the first three bytes are read, and later written back,
                // in the same order.
                c[0] = p[0], c[1] = p[1], c[2] = p[2];
            } else {
                word = LoadPixel<uint16_t>(p);
                for (int i = 0; i < 3; ++i) {
                    c[i] = int(((word & masks[i]) >> shifts[i]) << drop[i]) + (1 << drop[i]);
                }
            }
            const THLS hls = RGBToHLS(c[0], c[1], c[2]);
            const TRGB rgb = HLSToRGB(hls.H + dH, hls.L + dL, hls.S + dS);
            if (wide) {
                p[0] = uint8_t(rgb.R), p[1] = uint8_t(rgb.G), p[2] = uint8_t(rgb.B);
            } else {
                const int back[3] = {rgb.R, rgb.G, rgb.B};
                uint32_t result = 0;
                for (int i = 0; i < 3; ++i) {
                    // Narrowed by the same drop, put back at its shift and masked so it stays in
                    // its own field: red 200 in a 5-bit field at shift 11 becomes 25 << 11.
                    result |= (uint32_t(back[i] >> drop[i]) << shifts[i]) & masks[i];
                }
                StorePixel<uint16_t>(p, uint16_t(result));
            }
        }
    }
}
