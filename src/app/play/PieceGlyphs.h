// The colour glyphs that pieces carry when the player turns symbols on, so that colours are told
// apart by shape as well as by colour: one glyph per colour index (a dot, a bar, a cross, a ring,
// a triangle, a square, a diamond and a star) and one for ghosts, which match every colour (an
// asterisk), white on a dark halo so that it reads on light and dark colours alike. A glyph sits on
// the middle of a type's smallest piece, frame by frame, sized to that piece so that its edge stays
// in view; it is drawn into the piece pictures when they are built, so drawing a cell costs nothing
// more. Relies on TSurfEngine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/SurfEngine.h"

// One glyph for each colour a piece type can have, and the ghosts' glyph after them.
constexpr int GlyphCount = 8;
constexpr int GhostGlyph = GlyphCount;
// The side of the square mask a glyph and its halo are drawn from.
constexpr int GlyphBoxSize = 16;
// Half a glyph's width, in pixels: the largest, and the least that still reads.
constexpr double LargestGlyphRadius = 5.0, SmallestGlyphRadius = 3.5;

// A glyph's coverage, 0..255 per pixel, GlyphBoxSize rows of GlyphBoxSize: Fill is the glyph,
// Halo the glyph grown by a pixel or a little more.
struct TGlyphMask {
    std::vector<uint8_t> Fill, Halo;
    uint8_t FillAt(int x, int y) const { return Fill[size_t(y) * GlyphBoxSize + x]; }
    uint8_t HaloAt(int x, int y) const { return Halo[size_t(y) * GlyphBoxSize + x]; }
};

// A point with a fractional part, in a picture's pixels.
struct TGlyphCentre {
    double X = 0, Y = 0;
};

// Where and how large a type's glyphs are drawn: a centre for each frame of its pictures and
// one radius.
struct TGlyphPlaces {
    std::vector<TGlyphCentre> Centres;
    double Radius = LargestGlyphRadius;
};

// The glyph of colour index `glyph` (0 to GlyphCount - 1, or GhostGlyph; others are taken modulo
// GlyphCount) centred on `centre` of the mask, `radius` pixels to each side; the centre's
// fractional part keeps its sub-pixel place.
TGlyphMask RenderGlyph(int glyph, TGlyphCentre centre, double radius = LargestGlyphRadius);

// The places of a type's glyphs from its smallest piece: the middle (centroid of the opaque
// pixels) of each frame of the picture `smallestPiece`, a strip of `frames` equal frames side by
// side, and a radius that leaves the piece's edge around the glyph in its first frame (between
// the smallest and the largest radius). A frame without opaque pixels, or a picture without
// alpha, has its centre at the frame's centre; a missing picture gives no places.
TGlyphPlaces GlyphPlaces(TSurfEngine& store, const std::string& smallestPiece, int frames);

// Draws the glyph `glyph` (as RenderGlyph takes it) onto each frame of the picture `name` (as many
// equal frames side by side as there are centres, each frame's glyph at its centre) and unites the
// glyph's halo into the picture's alpha, so that it shows where the picture is transparent too.
// Nothing happens when the picture or the places are missing.
void DrawPieceGlyph(TSurfEngine& store, const std::string& name, int glyph,
                    const TGlyphPlaces& places);
