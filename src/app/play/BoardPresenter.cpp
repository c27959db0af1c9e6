// Choosing cell pictures, starting cell effects and measuring the pictures for the rules.
#include "app/play/BoardPresenter.h"

#include "app/effects/ScreenEffects.h"
#include "app/play/FishPictures.h"
#include "app/play/PlayEffects.h"
#include "core/KelException.h"

std::string TBoardPresenter::PictureName(const TCellLook& look) const {
    // For object kinds, only those up to fkScarab300 get a name. Every later kind gets an empty
    // name and so shows no still picture.
    if (look.Kind >= fkScarab0) return look.Kind <= fkScarab300 ? ScarabPictureName(look.Kind) : "";
    // A type outside the piece types, negative included, gives an empty name. This covers the
    // empty cell.
    if (look.Type < 0 || size_t(look.Type) >= links_.Types.size()) return "";
    std::string name = FishPictureName(links_.Types[size_t(look.Type)], look.Pieces, look.Color);
    // The name always ends with the colour number, so replacing its last character turns a name
    // like "N3c1" into "N3cG", which is GhostPictureName's form.
    if (look.Kind == fkGhost) name.back() = 'G';
    return name;
}

void TBoardPresenter::NameCellPicture(TCell where, const TCellLook& look) {
    // Guarded turns any exception from this body into the KelException named by this text.
    Guarded("Exception error in TKelGameEngine.MakeFishSurfName!", [&] {
        TCellView& cell = links_.View.Cell(where.Col, where.Row);
        cell.SurfName = PictureName(look);
        // An object never keeps a jump ball left over from the fishka that held the cell.
        // EffectFile is what identifies that effect, which is why StartCellEffect keeps it in step
        // with Effect.
        if (look.Kind >= fkScarab0 && cell.EffectFile == JumpBallEffectFile) {
            cell.Effect.reset();
            cell.EffectFile.clear();
        }
        // The size is read after the name is set, so a cell whose name is empty or unknown takes
        // the store's size for that name.
        const TPoint size = links_.SurfaceStore->GetSurfaceSize(cell.SurfName);
        cell.PicWidth = size.X;
        cell.PicHeight = size.Y;
    });
}

void TBoardPresenter::StartCellEffect(TCell where, const std::string& file, uint32_t at) {
    TCellView& cell = links_.View.Cell(where.Col, where.Row);
    // The effect file is recorded only when the effect loaded. A missing entry therefore clears
    // both the effect and its file name.
    cell.Effect = LoadEffectEntry(*links_.Archive, file, &links_.Random);
    cell.EffectFile = cell.Effect ? file : "";
    if (!cell.Effect) {
        links_.Log.WriteLog("Can not find file name " + file + " in GameFolder");
        return;
    }
    StartEffect(*cell.Effect, at);
}

TLookPictures TBoardPresenter::MeasurePictures() const {
    TLookPictures pictures;
    const TSurfEngine& store = *links_.SurfaceStore;
    auto measure = [&](const TCellLook& look) {
        const std::string name = PictureName(look);
        if (name.empty() || store.IndexOfSurface(name) < 0) return;
        // Only half the picture's height is kept for each look that has a picture.
        pictures.Set(look, {true, store.GetSurfaceSize(name).Y / 2});
    };
    // Every kind from fkScarab0 through fkCoin is tried. Those with no still picture get an empty
    // name and are skipped.
    for (uint8_t kind = fkScarab0; kind <= fkCoin; ++kind) measure({.Kind = kind});
    for (size_t type = 0; type < links_.Types.size(); ++type)
        for (uint8_t kind : {uint8_t(fkNormal), uint8_t(fkGhost)})
            for (int color = 0; color < MaxColors; ++color)
                for (int pieces = 0; pieces < 1 << links_.Types[type].PieceCount; ++pieces)
                    measure({.Kind = kind,
                             .Type = int32_t(type),
                             .Color = uint8_t(color),
                             .Pieces = uint8_t(pieces)});
    return pictures;
}
