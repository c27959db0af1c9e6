// Choosing cell pictures, starting cell effects and applying the rules' events to the view.
#include "app/BoardPresenter.h"

#include <variant>

#include "app/FishPictures.h"
#include "app/effects/ScreenEffects.h"
#include "core/KelException.h"

namespace {

// One handler per event kind; an event kind without a handler does not compile.
template <class... Handlers>
struct TEventHandlers : Handlers... {
    using Handlers::operator()...;
};
// Deduction guide: it lets `TEventHandlers{lambda, lambda}` take its base classes from the
// lambdas' own types, so Apply can build the overload set without naming them.
template <class... Handlers>
TEventHandlers(Handlers...) -> TEventHandlers<Handlers...>;

}  // namespace

// The picture is chosen by the fish's kind first, then by its type. Scarabs (fkScarab0 up to
// fkScarab300) get a scarab picture. The other object kinds up to fkCoin get no picture and show
// an object effect instead. Typed fishes get a picture named by their type, piece mask and colour.
// A negative or out-of-range type leaves the cell with no picture.
void TBoardPresenter::NameCellPicture(int col, int row, uint32_t now) {
    Guarded("Exception error in TKelGameEngine.MakeFishSurfName!", [&] {
        const TFish& fish = links_.Play.Level.Board.Cell(col, row);
        TCellView& cell = links_.View.Cell(col, row);
        if (fish.Kind >= fkScarab0 && fish.Kind <= fkCoin) {
            const bool scarab = fish.Kind <= fkScarab300;
            cell.SurfName = scarab ? ScarabPictureName(fish.Kind) : "";
            // A jump-ball effect left on the cell is dropped here. That way, an object kind that
            // needs its own effect gets one at the `!cell.Effect` check below.
            if (cell.EffectFile == JumpBallEffectFile) {
                cell.Effect.reset();
                cell.EffectFile.clear();
            }
            if (!scarab && !cell.Effect)
                StartCellEffect({col, row}, ObjectEffectFile(fish.Kind), now);
        } else if (fish.Type >= 0 && size_t(fish.Type) < links_.Types.size()) {
            const TFishkaType& type = links_.Types[size_t(fish.Type)];
            // Bit i-1 is set for each piece i the fish still has. For example, with PieceCount 3
            // and Has = {false, true, false, true}, the mask is 1 + 4 = 5. Has[0] is never read.
            int mask = 0;
            for (int i = 1; i <= type.PieceCount; ++i)
                if (fish.Has[size_t(i)]) mask += 1 << (i - 1);
            cell.SurfName = FishPictureName(type, mask, fish.Color);
            if (fish.Kind == fkGhost) cell.SurfName.back() = 'G';
        } else {
            cell.SurfName.clear();  // an empty cell shows nothing
        }
        // The size is looked up on every path, so PicWidth and PicHeight always match the name
        // that was just chosen.
        const TPoint size = links_.SurfaceStore->GetSurfaceSize(cell.SurfName);
        cell.PicWidth = size.X;
        cell.PicHeight = size.Y;
    });
}

// The effect is replaced whether or not loading succeeds. EffectFile keeps the file name only
// while an effect is loaded, so NameCellPicture's comparison with JumpBallEffectFile sees the file
// name only while its effect is there. On failure the cell ends with no effect and an empty file
// name.
void TBoardPresenter::StartCellEffect(TCell where, const std::string& file, uint32_t at) {
    TCellView& cell = links_.View.Cell(where.Col, where.Row);
    cell.Effect = LoadEffectEntry(*links_.Archive, file, &links_.Random);
    cell.EffectFile = cell.Effect ? file : "";
    if (!cell.Effect) {
        links_.Log.WriteLog("Can not find file name " + file + " in GameFolder");
        return;
    }
    StartEffect(*cell.Effect, at);
}

// Events are handled in the order the rules produced them. Effect events start at their own `At`
// time, while cell changes rename the picture at `now` and mark the cell's box so the next frame
// redraws it.
void TBoardPresenter::Apply(const TPlayEvents& events, uint32_t now) {
    const TEventHandlers handlers{
        [&](const TCellEffectEvent& event) { StartCellEffect(event.Cell, event.File, event.At); },
        [&](const TCellChangedEvent& event) {
            NameCellPicture(event.Cell.Col, event.Cell.Row, now);
            links_.Redraw.FillRect(CellBox(event.Cell.Col, event.Cell.Row));
        },
    };
    for (const TPlayEvent& event : events) std::visit(handlers, event);
}
