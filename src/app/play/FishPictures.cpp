// Building the piece pictures with the store's copies, alpha merges and colour shift.
#include "app/play/FishPictures.h"

#include <algorithm>
#include <functional>

#include "app/play/PieceGlyphs.h"
#include "core/KelException.h"

namespace {

bool Exists(const TSurfEngine& store, const std::string& name) {
    return store.IndexOfSurface(name) >= 0;
}

// The PNG is stored under its entry name. Later builds therefore find it through Exists and do not
// read the archive again.
void LoadWhenMissing(TSurfEngine& store, TFileFolder& archive, const std::string& entry) {
    if (!Exists(store, entry)) store.LoadPNGFromFolder(archive, entry, "", entry);
}

// Whole-picture alpha merge into a fresh alpha buffer of 0: the destination takes the source's
// alpha (the merge turns 0 into 1, which no drawing can see).
void TakeAlpha(TSurfEngine& store, const std::string& source, const std::string& dest,
               const TRect* rect) {
    store.CreateAlphaChannel(dest, 0);
    store.MergeAlphaChannel(source, dest, 0, 0, rect, 255);
}

void Recolor(TSurfEngine& store, const std::string& name, const TFishColor& color) {
    // The colour's Saturation value shifts lightness and its Lightnes value saturation.
    store.ChangeHLS(name, color.Hue, color.Saturation, color.Lightness);
}

// Composes the pieces of mask q onto the new picture `dest` in DrawSequence order. The first
// piece is copied (so its edge pixels keep their own colour instead of being blended with the
// empty picture's black), the later ones are blended over it; each one's alpha is merged in.
void Compose(TSurfEngine& store, const TFishkaType& type, int q, const std::string& dest,
             const std::function<std::string(int)>& pieceName) {
    // Every pixel starts fully transparent, so areas that no piece covers stay clear.
    store.CreateAlphaChannel(dest, 0);
    bool first = true;
    for (const TDrawStep& step : type.DrawSequence) {
        // A step naming a piece outside 1..PieceCount is ignored.
        if (step.Num < 1 || step.Num > type.PieceCount) continue;
        // The step's piece corresponds to one bit of the mask. Num 3 is bit 4, so mask 5 draws
        // pieces 1 and 3 and skips the steps of piece 2.
        const int g = 1 << (step.Num - 1);
        if (!(q & g)) continue;
        const std::string piece = pieceName(g);
        TRect rect{step.X1, step.Y1, step.X2, step.Y2};
        // An X1 of −1 marks a step that uses the whole piece picture rather than a rectangle.
        TRect* source = step.X1 == -1 ? nullptr : &rect;
        if (first) {
            TRect copied = rect;  // the copy may adjust its rectangle; the merge needs the step's
            store.DrawSurface(piece, dest, 0, 0, source ? &copied : nullptr);
            first = false;
        } else {
            TRect drawn = rect;
            store.DrawWithAlphaChannel(piece, dest, 0, 0, 255, source ? &drawn : nullptr);
        }
        // The merge takes the step's own rectangle, not the copies above that the drawing calls
        // may have changed.
        store.MergeAlphaChannel(piece, dest, 0, 0, source, 255);
    }
}

void MakeGeneratedColor(TSurfEngine& store, TFileFolder& archive, TFishkaType& type, int k,
                        bool symbols) {
    // Each piece's source entry is Pictures[i] + the colour's PostFix + ".png". PieceWidth and
    // PieceHeight are overwritten for each piece, so the last piece's size is the one that sizes
    // every combination below.
    const TFishColor& color = type.Colors[size_t(k)];
    std::vector<std::string> madePieces;
    for (int i = 1; i <= type.PieceCount; ++i) {
        const std::string src = type.Pictures[size_t(i)] + color.PostFix + ".png";
        LoadWhenMissing(store, archive, src);
        const TPoint size = store.GetSurfaceSize(src);
        type.PieceWidth = size.X, type.PieceHeight = size.Y;
        const std::string dst = FishPictureName(type, 1 << (i - 1), k);
        // A piece that already exists, or that cannot be created, is not added to madePieces, so
        // it never gets a second glyph.
        if (Exists(store, dst) || !store.CreateEmptySurface(dst, size.X, size.Y)) continue;
        // The picture is copied and recoloured first. Its alpha is then taken from the uncoloured
        // source.
        store.DrawSurface(src, dst, 0, 0, nullptr);
        Recolor(store, dst, color);
        TakeAlpha(store, src, dst, nullptr);
        madePieces.push_back(dst);
    }
    TGlyphPlaces glyph;
    // The glyph places are measured on the highest-numbered piece's coloured picture, treated as a
    // single frame.
    if (symbols && type.PieceCount >= 1)
        glyph =
            GlyphPlaces(store, type.Pictures[size_t(type.PieceCount)] + color.PostFix + ".png", 1);
    // The single-piece masks 1, 2 and 4 also come through here. Their pictures usually exist
    // already from the loop above, so Exists skips them.
    for (int q = 1; q < (1 << type.PieceCount); ++q) {
        const std::string dst = FishPictureName(type, q, k);
        if (Exists(store, dst) || !store.CreateEmptySurface(dst, type.PieceWidth, type.PieceHeight))
            continue;
        Compose(store, type, q, dst, [&](int g) { return FishPictureName(type, g, k); });
        DrawPieceGlyph(store, dst, k, glyph);
    }
    // The single pieces take their glyph once the combinations are composed from them, so that
    // each picture carries exactly one.
    for (const std::string& piece : madePieces) DrawPieceGlyph(store, piece, k, glyph);
}

void MakeStripColor(TSurfEngine& store, TFileFolder& archive, TFishkaType& type, int k,
                    bool symbols) {
    const TFishColor& color = type.Colors[size_t(k)];
    TGlyphPlaces glyph;
    if (symbols && type.PieceCount >= 1) {
        // This is the strip of the highest-numbered piece on its own. PieceCount 3 gives mask 4
        // and the entry "N_3_anime.png". Its glyph places are measured over all of its frames.
        const std::string smallest = StripEntryName(type, 1 << (type.PieceCount - 1));
        LoadWhenMissing(store, archive, smallest);
        glyph = GlyphPlaces(store, smallest, type.Frames());
    }
    // The still picture is the strip's first frame.
    TGlyphPlaces stillGlyph = glyph;
    // The still picture has only frame 0, so it keeps at most the first glyph place. An empty list
    // stays empty.
    stillGlyph.Centres.resize(std::min<size_t>(glyph.Centres.size(), 1));
    for (int q = 1; q < (1 << type.PieceCount); ++q) {
        const std::string strip = StripEntryName(type, q);
        LoadWhenMissing(store, archive, strip);
        const TPoint size = store.GetSurfaceSize(strip);
        // The strip holds Frames() frames side by side, so one frame is the strip's width divided
        // by that count. A strip 650 wide with 10 frames gives 65.
        type.PieceWidth = size.X / type.Frames();
        type.PieceHeight = size.Y;
        const std::string still = FishPictureName(type, q, k);
        if (!Exists(store, still) &&
            store.CreateEmptySurface(still, type.PieceWidth, type.PieceHeight)) {
            // The whole first frame.
            TRect copied{0, 0, type.PieceWidth - 1, type.PieceHeight - 1};
            store.DrawSurface(strip, still, 0, 0, &copied);
            // The first rectangle may be changed by the draw, so the alpha merge uses this
            // separate constant copy of the frame.
            const TRect frame{0, 0, type.PieceWidth - 1, type.PieceHeight - 1};
            TakeAlpha(store, strip, still, &frame);
            Recolor(store, still, color);
            DrawPieceGlyph(store, still, k, stillGlyph);
        }
        // From here on, PieceWidth is the full width of the strip. That is the value the type
        // keeps once the loop ends.
        type.PieceWidth = size.X;
        const std::string anime = still + "anime";
        if (!Exists(store, anime) && store.CreateEmptySurface(anime, size.X, size.Y)) {
            store.DrawSurface(strip, anime, 0, 0, nullptr);
            TakeAlpha(store, strip, anime, nullptr);
            Recolor(store, anime, color);
            DrawPieceGlyph(store, anime, k, glyph);
        }
    }
}

}  // namespace

std::string FishPictureName(const TFishkaType& type, int mask, int color) {
    // Colours are 0-based here but 1-based in the name. Type "Fish", mask 3, colour 0 gives
    // "Fish3c1".
    return type.Name + std::to_string(mask) + "c" + std::to_string(color + 1);
}

std::string GhostPictureName(const TFishkaType& type, int mask) {
    return type.Name + std::to_string(mask) + "cG";
}

std::string StripEntryName(const TFishkaType& type, int mask) {
    std::string digits;
    // Mask bits are listed from piece 1 upward, so mask 6 gives "23". Bits at or above MaxPieces
    // are ignored.
    for (int i = 1; i <= MaxPieces; ++i) {
        if (mask & (1 << (i - 1))) digits += char('0' + i);
    }
    return type.Name + "_" + digits + "_anime.png";
}

void BuildColorFishPictures(TSurfEngine& store, TFileFolder& archive, TFishkaTypes& types,
                            const std::vector<TFishSpec>& fishes, bool symbols) {
    Guarded("Exception error in TKelGameEngine.MakeColorFishesSurfaces!", [&] {
        for (size_t t = 0; t < types.size(); ++t) {
            TFishkaType& type = types[t];
            // Colours past MaxColors are never built, even when the type declares more.
            const int colors = std::min<int>(type.ColorCount, MaxColors);
            for (int k = 0; k < colors; ++k) {
                const TFishSpec pair{int32_t(t), k};
                // The requested list is searched for each (type, colour) pair. Listing a pair
                // twice still builds it only once.
                if (std::find(fishes.begin(), fishes.end(), pair) != fishes.end()) {
                    if (type.MakeImages) {
                        MakeGeneratedColor(store, archive, type, k, symbols);
                    } else {
                        MakeStripColor(store, archive, type, k, symbols);
                    }
                }
            }
        }
    });
}

void DeleteColorFishPictures(TSurfEngine& store, const TFishkaTypes& types) {
    for (const TFishkaType& type : types) {
        // Every mask up to MaxPieces is deleted, whatever the type's own PieceCount, along with
        // every colour up to MaxColors.
        for (int mask = 1; mask < (1 << MaxPieces); ++mask) {
            for (int color = 0; color < MaxColors; ++color) {
                const std::string still = FishPictureName(type, mask, color);
                store.DeleteSurface(still);
                store.DeleteSurface(still + "anime");
            }
        }
    }
}

void DeleteGhostPictures(TSurfEngine& store, const TFishkaTypes& types) {
    for (const TFishkaType& type : types)
        for (int mask = 1; mask < (1 << MaxPieces); ++mask)
            store.DeleteSurface(GhostPictureName(type, mask));
}

void MakeGhostFishes(TSurfEngine& store, TFileFolder& archive, TFishkaTypes& types, bool symbols) {
    Guarded("Exception error in TKelGameEngine.MakeGhostFishes!", [&] {
        if (types.empty()) return;
        // Only the first piece type has ghost pictures. Its PieceWidth and PieceHeight are
        // overwritten with the ghost pieces' sizes.
        TFishkaType& type = types[0];
        std::vector<std::string> madePieces;
        for (int i = 1; i <= type.PieceCount; ++i) {
            const std::string src = type.Pictures[size_t(i)] + "Ghost.png";
            LoadWhenMissing(store, archive, src);
            const TPoint size = store.GetSurfaceSize(src);
            type.PieceWidth = size.X, type.PieceHeight = size.Y;
            const std::string dst = GhostPictureName(type, 1 << (i - 1));
            if (Exists(store, dst) || !store.CreateEmptySurface(dst, size.X, size.Y)) continue;
            store.DrawSurface(src, dst, 0, 0, nullptr);
            TakeAlpha(store, src, dst, nullptr);
            madePieces.push_back(dst);
        }
        TGlyphPlaces glyph;
        if (symbols && type.PieceCount >= 1)
            glyph = GlyphPlaces(store, type.Pictures[size_t(type.PieceCount)] + "Ghost.png", 1);
        for (int q = 1; q < (1 << type.PieceCount); ++q) {
            // Masks 1, 2 and 4 are skipped outright because they are the single pieces made in the
            // loop above. A single piece that could not be created there stays missing.
            if (q == 1 || q == 2 || q == 4) continue;
            const std::string dst = GhostPictureName(type, q);
            if (Exists(store, dst) ||
                !store.CreateEmptySurface(dst, type.PieceWidth, type.PieceHeight))
                continue;
            Compose(store, type, q, dst, [&](int g) { return GhostPictureName(type, g); });
            // Every ghost combination takes the same GhostGlyph, whatever colour it stands in for.
            DrawPieceGlyph(store, dst, GhostGlyph, glyph);
        }
        // The single pieces get their glyph last, after the combinations have been composed from
        // them without it.
        for (const std::string& piece : madePieces) DrawPieceGlyph(store, piece, GhostGlyph, glyph);
    });
}
