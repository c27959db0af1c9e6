// The colour glyphs that pieces carry when the player turns symbols on, so that colours are told
// apart by shape as well as by colour: one glyph per colour index (a dot, a bar, a cross, a ring,
// a triangle, a square, a diamond and a star), white on a dark halo so that it reads on light
// and dark colours alike. A glyph sits on the middle of a type's smallest piece, frame by frame,
// and is small enough to leave that piece's edge in view; it is drawn into the piece pictures
// when they are built, so drawing a cell costs nothing more. Relies on TSurfEngine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/SurfEngine.h"

// One glyph for each colour a piece type can have.
constexpr int GlyphCount = 8;
// The side of the square mask a glyph and its halo are drawn from.
constexpr int GlyphBoxSize = 16;

// A glyph's coverage, 0..255 per pixel, GlyphBoxSize rows of GlyphBoxSize: Fill is the glyph,
// Halo the glyph grown by about a pixel and a half.
struct TGlyphMask {
    std::vector<uint8_t> Fill, Halo;
    uint8_t FillAt(int x, int y) const { return Fill[size_t(y) * GlyphBoxSize + x]; }
    uint8_t HaloAt(int x, int y) const { return Halo[size_t(y) * GlyphBoxSize + x]; }
};

// A point with a fractional part, in a picture's pixels.
struct TGlyphCentre {
    double X = 0, Y = 0;
};

// The glyph of colour index `color` (taken modulo GlyphCount) centred on `centre` of the mask;
// the centre's fractional part keeps its sub-pixel place.
TGlyphMask RenderGlyph(int color, TGlyphCentre centre);

// Where the glyph goes in each frame of a type's pictures: the middle (centroid of the opaque
// pixels) of each frame of the picture `smallestPiece`, a strip of `frames` equal frames side by
// side. A frame without opaque pixels, or a picture without alpha, gives the frame's centre; a
// missing picture gives no centres.
std::vector<TGlyphCentre> GlyphCentres(TSurfEngine& store, const std::string& smallestPiece,
                                       int frames);

// Draws the glyph of `color` onto each frame of the picture `name` (as many equal frames side by
// side as there are centres, each frame's glyph at its centre) and unites the glyph's halo into
// the picture's alpha, so that it shows where the picture is transparent too. Nothing happens
// when the picture or the centres are missing.
void DrawPieceGlyph(TSurfEngine& store, const std::string& name, int color,
                    const std::vector<TGlyphCentre>& centres);
