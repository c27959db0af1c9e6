// The colour glyphs: eight different shapes that fit on the smallest piece, placed on its middle
// frame by frame, and drawn into every piece picture built while symbols are on.
#include "app/play/PieceGlyphs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/play/FishPictures.h"
#include "resources/JpegPNG.h"
#include "support/FakeDisplay.h"

namespace {

constexpr TGlyphCentre Middle{GlyphBoxSize / 2.0, GlyphBoxSize / 2.0};

int CoverageDifference(const TGlyphMask& one, const TGlyphMask& other) {
    int different = 0;
    for (size_t i = 0; i < one.Fill.size(); ++i)
        different += std::abs(int(one.Fill[i]) - int(other.Fill[i])) >= 128;
    return different;
}

// A grey strip of `frames` frames of 24 x 26, each opaque in a disc of radius `radius` around
// (12 + f, 13): the disc moves a pixel to the right each frame.
TMemoryStream DiscStrip(int frames, double radius = 9) {
    TPngPicture picture;
    picture.Width = 24 * frames, picture.Height = 26, picture.ColorType = pctRgbAlpha;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const int f = x / 24;
            const bool inside = std::hypot(x % 24 + 0.5 - (12 + f), y + 0.5 - 13) <= radius;
            picture.Color.insert(picture.Color.end(), {150, 150, 150});
            picture.Alpha.push_back(inside ? 255 : 0);
        }
    }
    return TMemoryStream(picture.Encode());
}

}  // namespace

TEST(PieceGlyphsTest, NineGlyphsOfDifferentShapeInsideTheirHalo) {
    std::vector<TGlyphMask> glyphs;  // the eight colours' and the ghosts'
    for (int glyph = 0; glyph <= GhostGlyph; ++glyph) glyphs.push_back(RenderGlyph(glyph, Middle));
    for (int a = 0; a <= GhostGlyph; ++a) {
        int filled = 0;
        for (int y = 0; y < GlyphBoxSize; ++y) {
            for (int x = 0; x < GlyphBoxSize; ++x) {
                EXPECT_GE(glyphs[a].HaloAt(x, y), glyphs[a].FillAt(x, y)) << a;
                filled += glyphs[a].FillAt(x, y) >= 128;
                // Nothing reaches the mask's edge, where the glyph would be cut.
                if (x == 0 || y == 0 || x == GlyphBoxSize - 1 || y == GlyphBoxSize - 1) {
                    EXPECT_EQ(glyphs[a].HaloAt(x, y), 0) << a << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GE(filled, 12) << "glyph " << a << " is too small to read";
        // Told apart from each other by at least a handful of pixels.
        for (int b = 0; b < a; ++b)
            EXPECT_GE(CoverageDifference(glyphs[a], glyphs[b]), 8) << a << " and " << b;
    }
    // Colours beyond the eight take the glyphs again; a fractional centre moves the glyph.
    EXPECT_EQ(RenderGlyph(GlyphCount + 3, Middle).Fill, glyphs[3].Fill);
    EXPECT_NE(RenderGlyph(2, {Middle.X + 0.5, Middle.Y}).Fill, glyphs[2].Fill);
}

TEST(PieceGlyphsTest, GlyphsSitOnTheMiddleOfTheSmallestPieceInEachFrameSizedToIt) {
    FakeDisplay display;
    TSurfEngine store;
    store.Create(display);
    TFileFolder archive = TFileFolder::CreateEmpty("unused.zxc");
    archive.AddFile("Disc.png", 1, DiscStrip(3));
    archive.AddFile("Small.png", 1, DiscStrip(1, 6.5));
    archive.AddFile("Tiny.png", 1, DiscStrip(1, 3));
    for (const char* name : {"Disc.png", "Small.png", "Tiny.png"})
        store.LoadPNGFromFolder(archive, name, "", name);
    const TGlyphPlaces places = GlyphPlaces(store, "Disc.png", 3);
    ASSERT_EQ(places.Centres.size(), 3u);
    for (int f = 0; f < 3; ++f) {
        EXPECT_NEAR(places.Centres[size_t(f)].X, 12 + f, 0.05) << f;
        EXPECT_NEAR(places.Centres[size_t(f)].Y, 13, 0.05) << f;
    }
    // A large piece takes the largest glyph, a smaller one a glyph that leaves its edge in view,
    // a tiny one the least glyph that still reads.
    EXPECT_EQ(places.Radius, LargestGlyphRadius);
    const double small = GlyphPlaces(store, "Small.png", 1).Radius;
    EXPECT_GT(small, SmallestGlyphRadius);
    EXPECT_LT(small, 6.5 - 1.5);
    EXPECT_EQ(GlyphPlaces(store, "Tiny.png", 1).Radius, SmallestGlyphRadius);
    // An empty frame gives the frame's centre; no picture, no places.
    store.CreateEmptySurface("Empty", 20, 10);
    store.CreateAlphaChannel("Empty", 0);
    const TGlyphPlaces empty = GlyphPlaces(store, "Empty", 2);
    ASSERT_EQ(empty.Centres.size(), 2u);
    EXPECT_DOUBLE_EQ(empty.Centres[1].X, 5);
    EXPECT_DOUBLE_EQ(empty.Centres[1].Y, 5);
    EXPECT_TRUE(GlyphPlaces(store, "Missing", 1).Centres.empty());
}

TEST(PieceGlyphsTest, TheGlyphIsDrawnOnEveryFrameAndShowsOverTransparentParts) {
    for (const TPixelFormat format : {TPixelFormat{}, Format565()}) {
        FakeDisplay display(format);
        TSurfEngine store;
        store.Create(display);
        // Two frames of 24 x 26, mid grey, transparent.
        store.CreateEmptySurface("Strip", 48, 26);
        FillSurface(store, "Strip", store.PixelFormat.Pack(100, 100, 100));
        store.CreateAlphaChannel("Strip", 0);
        DrawPieceGlyph(store, "Strip", 0, {{{12, 13}, {13, 10}}});  // the dot
        const TSurface& strip = *store.FindSurface("Strip");
        auto alpha = [&](int x, int y) { return strip.Alpha[size_t(y) * strip.Width + x]; };
        // The dot is white in the middle of each frame's place, its halo dark, both opaque now;
        // the far corners stay as they were.
        auto blue = [&](int x, int y) {  // the blue channel, as 8 bits
            const uint32_t pixel = PixelAt(store, "Strip", x, y);
            return format.BitCount == 16 ? int(pixel & 0x1F) << 3 : int(pixel & 0xFF);
        };
        for (const TPoint centre : {TPoint{12, 13}, TPoint{24 + 13, 10}}) {
            EXPECT_EQ(alpha(centre.X, centre.Y), 255);
            EXPECT_GE(blue(centre.X, centre.Y), 240) << format.BitCount;
            EXPECT_EQ(alpha(centre.X + 3, centre.Y), 255);  // the halo around the dot
            EXPECT_LE(blue(centre.X + 3, centre.Y), 40) << format.BitCount;
        }
        EXPECT_EQ(alpha(0, 0), 0);
        EXPECT_EQ(PixelAt(store, "Strip", 47, 25), store.PixelFormat.Pack(100, 100, 100));
        EXPECT_LT(store.IndexOfSurface("PieceGlyph.tmp"), 0);
    }
}

// With symbols, every still picture and every frame of every strip the build makes differs from
// the plain one, and each colour has its own glyph; the ghosts carry theirs; without symbols
// nothing changes.
TEST(PieceGlyphsTest, SymbolsChangeEveryPictureTheBuildMakes) {
    TFileFolder archive = TFileFolder::CreateEmpty("unused.zxc");
    for (const char* strip : {"Disc_1_anime.png", "Disc_2_anime.png", "Disc_12_anime.png"})
        archive.AddFile(strip, 1, DiscStrip(2));
    TFishkaType type;
    type.Name = "Disc";
    type.PieceCount = 2;
    type.FrameCount = 2;
    type.MakeImages = false;
    type.ColorCount = 2;
    type.Colors[0] = {"", 0, 0, 190};
    type.Colors[1] = {"", 0, 0, 190};  // the same colour: only the glyph tells them apart
    type.Pictures = {"", "DiscA", "DiscB", ""};
    type.DrawSequence = {{1}, {2}};
    archive.AddFile("DiscAGhost.png", 1, DiscStrip(1));
    archive.AddFile("DiscBGhost.png", 1, DiscStrip(1, 5));
    const std::vector<TFishSpec> pairs = {{0, 0}, {0, 1}};

    FakeDisplay display;
    TSurfEngine plain, marked;
    plain.Create(display);
    marked.Create(display);
    TFishkaTypes plainTypes{type}, markedTypes{type};
    BuildColorFishPictures(plain, archive, plainTypes, pairs);
    BuildColorFishPictures(marked, archive, markedTypes, pairs, true);
    MakeGhostFishes(plain, archive, plainTypes);
    MakeGhostFishes(marked, archive, markedTypes, true);
    auto frame = [](TSurfEngine& store, const std::string& name, int f) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 24; ++x) pixels.push_back(PixelAt(store, name, f * 24 + x, y));
        return pixels;
    };
    for (int q = 1; q <= 3; ++q) {
        for (int k = 0; k < 2; ++k) {
            const std::string still = FishPictureName(type, q, k);
            EXPECT_NE(frame(plain, still, 0), frame(marked, still, 0)) << still;
            for (int f = 0; f < 2; ++f)
                EXPECT_NE(frame(plain, still + "anime", f), frame(marked, still + "anime", f))
                    << still << " frame " << f;
        }
        EXPECT_NE(frame(plain, GhostPictureName(type, q), 0),
                  frame(marked, GhostPictureName(type, q), 0))
            << q;
        EXPECT_EQ(frame(plain, FishPictureName(type, q, 0), 0),
                  frame(plain, FishPictureName(type, q, 1), 0));
        EXPECT_NE(frame(marked, FishPictureName(type, q, 0), 0),
                  frame(marked, FishPictureName(type, q, 1), 0));
    }
    // Deleted, the pictures are made again from scratch.
    DeleteColorFishPictures(marked, markedTypes);
    for (int q = 1; q <= 3; ++q)
        EXPECT_LT(marked.IndexOfSurface(FishPictureName(type, q, 1) + "anime"), 0);
    BuildColorFishPictures(marked, archive, markedTypes, pairs);
    EXPECT_EQ(frame(plain, "Disc3c2anime", 1), frame(marked, "Disc3c2anime", 1));
}
