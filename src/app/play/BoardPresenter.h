// TBoardPresenter: shows the rules' board. It chooses the picture of each cell from the cell's
// look, starts the effects attached to cells, and tells the rules what its pictures are like
// (which looks have one, and their heights). Relies on the board view, the archive (effect
// files), the surface store (picture sizes), the piece types, the random source of effects and
// the run log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/persistence/Log.h"
#include "app/play/BoardView.h"
#include "core/Random.h"
#include "graphics/SurfEngine.h"
#include "resources/FileFolder.h"
#include "rules/CellLook.h"
#include "rules/FishkaTypes.h"

struct TBoardPresenterLinks {
    // The game object's archive and surface store, which it opens and replaces itself.
    std::unique_ptr<TFileFolder>& Archive;
    std::unique_ptr<TSurfEngine>& SurfaceStore;
    IRandom& Random;
    TGameLog& Log;
    const TFishkaTypes& Types;
    TBoardView& View;
};

class TBoardPresenter {
  public:
    explicit TBoardPresenter(TBoardPresenterLinks links) : links_(links) {}

    // The picture that shows a look: a scarab's still picture; nothing for a cobra, pyramid or
    // coin, which show their effect instead; for a fishka the picture of its type, pieces and
    // colour, a ghost's ending in "G"; nothing for an empty cell.
    std::string PictureName(const TCellLook& look) const;
    // The cell shows the picture of the look and takes its size (0 x 0 when there is no such
    // surface). Objects do not show a jump ball. Errors raise KelException "Exception error in
    // TKelGameEngine.MakeFishSurfName!".
    void NameCellPicture(TCell cell, const TCellLook& look);
    // The cell shows the effect file started at `at`, in place of its effect; without such an
    // archive entry it shows none and "Can not find file name <file> in GameFolder" is logged.
    void StartCellEffect(TCell cell, const std::string& file, uint32_t at);
    // What the surface store's pictures are like now: for every look of the piece types (any
    // colour) and of the objects, whether its picture exists and half its height.
    TLookPictures MeasurePictures() const;

  private:
    TBoardPresenterLinks links_;
};
