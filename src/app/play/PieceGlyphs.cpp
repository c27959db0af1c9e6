// The glyph shapes as signed distances, sampled four by four per pixel, and their drawing into
// the piece pictures through a small glyph surface of the store.
#include "app/play/PieceGlyphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// A glyph takes this share of the room its smallest piece leaves around the piece's middle.
constexpr double RoomShare = 0.62;
constexpr int Samples = 4;  // per pixel and direction
constexpr uint8_t FillGrey = 255, HaloGrey = 20;
constexpr const char* GlyphSurface = "PieceGlyph.tmp";

struct TVec {
    double X = 0, Y = 0;
};

// Signed distance from p to a convex or concave polygon (negative inside), even-odd rule.
double PolygonDistance(TVec p, const std::vector<TVec>& corners) {
    double nearest = 1e9;
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const TVec a = corners[j], b = corners[i];
        const double ex = b.X - a.X, ey = b.Y - a.Y;
        const double t =
            std::clamp(((p.X - a.X) * ex + (p.Y - a.Y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(p.X - a.X - t * ex, p.Y - a.Y - t * ey));
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < a.X + (p.Y - a.Y) * ex / ey) inside = !inside;
    }
    return inside ? -nearest : nearest;
}

std::vector<TVec> Box(double halfWidth, double halfHeight) {
    return {{-halfWidth, -halfHeight},
            {halfWidth, -halfHeight},
            {halfWidth, halfHeight},
            {-halfWidth, halfHeight}};
}

// A bar of the given half length and half width, turned by `degrees` about the centre.
std::vector<TVec> TurnedBar(double halfLength, double halfWidth, double degrees) {
    const double c = std::cos(degrees * std::numbers::pi / 180),
                 s = std::sin(degrees * std::numbers::pi / 180);
    std::vector<TVec> corners = Box(halfWidth, halfLength);
    for (TVec& p : corners) p = {p.X * c - p.Y * s, p.X * s + p.Y * c};
    return corners;
}

std::vector<TVec> Star() {
    std::vector<TVec> corners;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 1.05 : 0.45;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        corners.push_back({radius * std::cos(angle), radius * std::sin(angle) + 0.08});
    }
    return corners;
}

// Signed distance from p (in glyph radii, y downwards, the glyph's centre at 0) to the shape of
// glyph g.
double GlyphDistance(int g, TVec p) {
    static const std::vector<TVec> bar = Box(0.95, 0.3), upright = Box(0.28, 0.95),
                                   across = Box(0.95, 0.28), square = Box(0.78, 0.78),
                                   triangle = {{0, -1}, {0.98, 0.75}, {-0.98, 0.75}},
                                   diamond = {{0, -1.05}, {1.05, 0}, {0, 1.05}, {-1.05, 0}},
                                   star = Star(), spoke1 = TurnedBar(1, 0.2, 0),
                                   spoke2 = TurnedBar(1, 0.2, 60), spoke3 = TurnedBar(1, 0.2, -60);
    const double r = std::hypot(p.X, p.Y);
    switch (g) {
        case 0:  // dot
            return r - 0.55;
        case 1:  // bar
            return PolygonDistance(p, bar);
        case 2:  // cross
            return std::min(PolygonDistance(p, upright), PolygonDistance(p, across));
        case 3:  // ring
            return std::abs(r - 0.72) - 0.24;
        case 4:  // triangle
            return PolygonDistance(p, triangle);
        case 5:  // square
            return PolygonDistance(p, square);
        case 6:  // diamond
            return PolygonDistance(p, diamond);
        case 7:  // star
            return PolygonDistance(p, star);
        default:  // asterisk, the ghosts': any colour
            return std::min({PolygonDistance(p, spoke1), PolygonDistance(p, spoke2),
                             PolygonDistance(p, spoke3)});
    }
}

// Paints the whole surface one grey, in the store's pixel layout.
void PaintGrey(TSurfEngine& store, TSurface& surface, uint8_t grey) {
    const uint32_t pixel = store.PixelFormat.Pack(grey, grey, grey);
    const int bytes = store.PixelFormat.BytesPerPixel();
    for (int y = 0; y < surface.Height; ++y) {
        uint8_t* p = surface.Bits + size_t(y) * surface.Pitch;
        for (int x = 0; x < surface.Width; ++x, p += bytes) std::memcpy(p, &pixel, size_t(bytes));
    }
}

}  // namespace

TGlyphMask RenderGlyph(int glyph, TGlyphCentre centre, double radius) {
    const int g =
        glyph == GhostGlyph ? GhostGlyph : ((glyph % GlyphCount) + GlyphCount) % GlyphCount;
    TGlyphMask mask;
    mask.Fill.assign(size_t(GlyphBoxSize) * GlyphBoxSize, 0);
    mask.Halo.assign(mask.Fill.size(), 0);
    // How far the halo reaches beyond the glyph: a pixel and more on larger glyphs.
    const double halo = std::max(1.0, 0.28 * radius) / radius;
    for (int y = 0; y < GlyphBoxSize; ++y) {
        for (int x = 0; x < GlyphBoxSize; ++x) {
            int fill = 0, grown = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const TVec p{(x + (sx + 0.5) / Samples - centre.X) / radius,
                                 (y + (sy + 0.5) / Samples - centre.Y) / radius};
                    const double d = GlyphDistance(g, p);
                    fill += d <= 0;
                    grown += d <= halo;
                }
            }
            const size_t at = size_t(y) * GlyphBoxSize + x;
            mask.Fill[at] = uint8_t(fill * 255 / (Samples * Samples));
            mask.Halo[at] = uint8_t(grown * 255 / (Samples * Samples));
        }
    }
    return mask;
}

TGlyphPlaces GlyphPlaces(TSurfEngine& store, const std::string& smallestPiece, int frames) {
    const TSurface* picture = store.FindSurface(smallestPiece);
    if (!picture || frames < 1 || picture->Width < frames) return {};
    const int width = picture->Width / frames;
    const bool alpha = picture->HasAlpha();
    auto alphaAt = [&](int x, int y) {
        return alpha ? picture->Alpha[size_t(y) * picture->Width + x] : uint8_t(255);
    };
    TGlyphPlaces places;
    for (int f = 0; f < frames; ++f) {
        double sum = 0, sumX = 0, sumY = 0;
        for (int y = 0; y < picture->Height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t a = alphaAt(f * width + x, y);
                sum += a;
                sumX += a * (x + 0.5);
                sumY += a * (y + 0.5);
            }
        }
        if (alpha && sum > 0) {
            places.Centres.push_back({sumX / sum, sumY / sum});
        } else {
            places.Centres.push_back({width / 2.0, picture->Height / 2.0});
        }
    }
    // The room around the first frame's middle: the distance to its nearest pixel that is mostly
    // transparent, or to the frame's edge.
    const TGlyphCentre middle = places.Centres.front();
    double room = std::min({middle.X, width - middle.X, middle.Y, picture->Height - middle.Y});
    for (int y = 0; y < picture->Height; ++y)
        for (int x = 0; x < width; ++x)
            if (alphaAt(x, y) < 128)
                room = std::min(room, std::hypot(x + 0.5 - middle.X, y + 0.5 - middle.Y));
    places.Radius = std::clamp(RoomShare * room, SmallestGlyphRadius, LargestGlyphRadius);
    return places;
}

void DrawPieceGlyph(TSurfEngine& store, const std::string& name, int glyph,
                    const TGlyphPlaces& places) {
    const std::vector<TGlyphCentre>& centres = places.Centres;
    const TSurface* picture = store.FindSurface(name);
    if (!picture || !picture->HasSurface() || centres.empty()) return;
    const int frameWidth = picture->Width / int(centres.size());
    if (!store.CreateEmptySurface(GlyphSurface, GlyphBoxSize, GlyphBoxSize)) return;
    TSurface& stamp = *store.FindSurface(GlyphSurface);
    for (size_t f = 0; f < centres.size(); ++f) {
        const TGlyphCentre centre = centres[f];
        const int left = int(f) * frameWidth + int(std::floor(centre.X)) - GlyphBoxSize / 2;
        const int top = int(std::floor(centre.Y)) - GlyphBoxSize / 2;
        const TGlyphMask mask = RenderGlyph(glyph,
                                            {centre.X - std::floor(centre.X) + GlyphBoxSize / 2,
                                             centre.Y - std::floor(centre.Y) + GlyphBoxSize / 2},
                                            places.Radius);
        // The halo first, its coverage united into the picture's alpha; the glyph over it.
        PaintGrey(store, stamp, HaloGrey);
        stamp.Alpha = mask.Halo;
        stamp.AlphaPitch = GlyphBoxSize;
        store.DrawWithAlphaChannel(GlyphSurface, name, left, top, 255, nullptr);
        store.MergeAlphaChannel(GlyphSurface, name, left, top, nullptr, 255);
        PaintGrey(store, stamp, FillGrey);
        stamp.Alpha = mask.Fill;
        store.DrawWithAlphaChannel(GlyphSurface, name, left, top, 255, nullptr);
    }
    store.DeleteSurface(GlyphSurface);
}
