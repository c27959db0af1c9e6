// Showing what the rules decide while a level is played.
#include "app/play/PlayScreen.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "app/play/BoardGeometry.h"
#include "app/play/GroupBonusPlaces.h"
#include "core/KelException.h"
#include "rules/Game.h"

namespace {

int RoundShare(int distance, int32_t dt, int32_t remaining) {
    // The part of `distance` covered in `dt` out of the `remaining` milliseconds, rounded to the
    // nearest whole pixel. For example, distance 100, dt 16 and remaining 50 give 32.
    return int(std::nearbyint(double(distance) * dt / remaining));
}

// One handler per event kind; an event kind without a handler does not compile.
template <class... Handlers>
struct TEventHandlers : Handlers... {
    using Handlers::operator()...;
};
// Lets TEventHandlers{...} take its bases from the lambdas given to it, without naming their
// types.
template <class... Handlers>
TEventHandlers(Handlers...) -> TEventHandlers<Handlers...>;

TRect RedrawRect(const TRedrawEvent& event) {
    const int col = event.Cell.Col;
    const TPoint at = event.Point;
    switch (event.Area) {
        case TRedrawArea::Cell:
            return CellBox(event.Cell.Col, event.Cell.Row);
        case TRedrawArea::Column:
            // Spans the column's cell width, taken from row 1's box plus one pixel on the right,
            // over the full height from 0 to 599.
            return {CellBox(col, 1).Left, 0, CellBox(col, 1).Right + 1, 599};
        case TRedrawArea::Around:
            // A 64 by 72 box around the point. For example, the point (200,300) gives
            // (168,264)-(232,336).
            return {at.X - 32, at.Y - 36, at.X + 32, at.Y + 36};
        case TRedrawArea::FinishBar:
            return {0, 0, 100, 599};
        case TRedrawArea::Pharaoh:
            return {0, 0, 100, 100};
    }
    // A value outside the listed areas marks nothing for redrawing.
    return {};
}

}  // namespace

// Events are handled in the order given, so each one sees the view as the events before it left
// it. For example, a move is applied before a later flight start reads the cell. The last four
// kinds change nothing on screen here.
void TPlayScreen::Apply(const TPlayEvents& events) {
    const TEventHandlers handlers{
        [&](const TCellEffectEvent& event) {
            links_.Presenter.StartCellEffect(event.Cell, CellEffectFile(event.Effect), event.At);
        },
        [&](const TCellChangedEvent& event) {
            links_.Presenter.NameCellPicture(event.Cell, event.Look);
            links_.Redraw.FillRect(CellBox(event.Cell.Col, event.Cell.Row));
        },
        [&](const TCellBlastEvent& event) { StartCellBlast(event.Cell, event.Type, event.At); },
        [&](const TCellEffectsFreedEvent& event) { FreeCellEffects(event.Cell, event.All); },
        [&](const TFrameResetEvent& event) {
            links_.View.Cell(event.Cell.Col, event.Cell.Row).Frame = 0;
        },
        [&](const TCellMovedEvent& event) { MoveCell(event.From, event.To); },
        [&](const TFlightStartEvent& event) { StartFlight(event.To, event.From); },
        [&](const TFlightAdvanceEvent& event) { AdvanceFlight(event); },
        [&](const TFlightEndEvent& event) {
            links_.View.Cell(event.Cell.Col, event.Cell.Row).FlyPicture.clear();
        },
        [&](const TScreenEffectEvent& event) {
            StartScreenEffects(ScreenEffectOrders(event, Picture(event.Cell)));
        },
        [&](const TBreakEvent& event) {
            // A type outside the list, such as -1, counts as one frame.
            const int32_t frames = event.Type >= 0 && size_t(event.Type) < links_.Types.size()
                                       ? links_.Types[size_t(event.Type)].Frames()
                                       : 1;
            StartScreenEffects(BreakOrders(event, Picture(event.Cell), frames));
        },
        [&](const TScarabTurnEvent& event) { TurnScarabLine(event); },
        [&](const TSoundEvent& event) {
            links_.SoundEvents.ScheduleSoundEvent(event.Name, event.At, links_.Now());
        },
        [&](const TRedrawEvent& event) { links_.Redraw.FillRect(RedrawRect(event)); },
        [&](const TGroupBonusEvent& event) { GroupBonus(event); },
        [](const TScoreChangedEvent&) {},
        [](const THoverStaleEvent&) {},
        [](const TLevelWonEvent&) {},
        [](const TLevelLostEvent&) {},
    };
    // std::visit calls the handler whose parameter matches the event's alternative.
    for (const TPlayEvent& event : events) std::visit(handlers, event);
}

const std::string& TPlayScreen::Picture(TCell cell) const {
    // Returns a reference into the cell's view, which changes or moves with that view.
    return links_.View.Cell(cell.Col, cell.Row).SurfName;
}

void TPlayScreen::FreeCellEffects(TCell cell, bool all) {
    TCellView& view = links_.View.Cell(cell.Col, cell.Row);
    view.Effect.reset();
    view.EffectFile.clear();
    // Effect2 is dropped only when `all` is set; otherwise it keeps running.
    if (all) view.Effect2.reset();
}

void TPlayScreen::MoveCell(TCell from, TCell to) {
    TCellView& source = links_.View.Cell(from.Col, from.Row);
    TCellView& target = links_.View.Cell(to.Col, to.Row);
    // The looks are copied, so the source keeps showing its picture until something changes it.
    target.SurfName = source.SurfName;
    target.PicWidth = source.PicWidth;
    target.PicHeight = source.PicHeight;
    target.Frame = source.Frame;
    target.FlyFrom = source.FlyFrom;
    target.FlyHalfSize = source.FlyHalfSize;
    target.FlyPicture = source.FlyPicture;
    // The effects are moved, so the target now owns the running instances.
    target.Effect = std::move(source.Effect);
    target.Effect2 = std::move(source.Effect2);
    target.EffectFile = std::move(source.EffectFile);
    // Cleared explicitly because a moved-from string is left in a valid but unspecified state.
    source.EffectFile.clear();
}

void TPlayScreen::TurnScarabLine(const TScarabTurnEvent& event) {
    const std::vector<TCell>& line = event.Line;
    if (line.empty()) return;
    std::vector<std::string> pictures;
    // Pictures are gathered before any view moves, because ScarabTurnOrders needs the pictures as
    // they show before the turn.
    for (TCell cell : line) pictures.push_back(Picture(cell));
    const TScarabTurnOrders orders = ScarabTurnOrders(event, pictures);
    StartScreenEffects(orders.Slides);
    // The breaks still shown where the fishkas were go; what showed each cell shows the next
    // one, the last cell's goes to the first.
    for (size_t i = line.size() - 1; i > 0; --i)
        DeleteAllScreenEffectByName(links_.ScreenEffects, CellEffectName(line[i]));
    // Rotates the views one cell on. For a line A, B, C, the view of C goes to A, A's goes to B
    // and B's goes to C.
    TCellView last = std::move(links_.View.Cell(line.back().Col, line.back().Row));
    for (size_t i = line.size() - 1; i > 0; --i)
        links_.View.Cell(line[i].Col, line[i].Row) =
            std::move(links_.View.Cell(line[i - 1].Col, line[i - 1].Row));
    links_.View.Cell(line.front().Col, line.front().Row) = std::move(last);
    // The wrap and click instances are named "MoveScarab" and "ClickOnScarab", so deleting the
    // cells' names after starting them leaves them running.
    StartScreenEffects(orders.Wrap);
    DeleteAllScreenEffectByName(links_.ScreenEffects, CellEffectName(line.back()));
    DeleteAllScreenEffectByName(links_.ScreenEffects, CellEffectName(line.front()));
    StartScreenEffect(orders.Click);
}

void TPlayScreen::ShowInFirstSystem(TKelParticleEffect& effect, const std::string& picture,
                                    int32_t frames) {
    // Does nothing when the effect has no systems or the first system cannot be got. The picture
    // name is cut to the archive's longest entry name.
    if (effect.SystemCount() < 1) return;
    if (TKelParticleSystem* first = effect.GetSystem(0)) {
        first->Resource = picture.substr(0, TFileFolder::MaxNameLength);
        first->FrameCount = frames;
    }
}

void TPlayScreen::StartCellBlast(TCell cell, int32_t type, uint32_t at) {
    TCellView& view = links_.View.Cell(cell.Col, cell.Row);
    // Without the global template, the failure is logged and the cell's current effect is left as
    // it is.
    const TKelParticleEffect* source = links_.GlobalEffects.Find(BlastEffectFile);
    if (!source) {
        links_.Log.WriteLog(std::string("Can not find file name ") + BlastEffectFile +
                            " in GameFolder");
        return;
    }
    // A type outside the list counts as one frame.
    const int32_t frames =
        type >= 0 && size_t(type) < links_.Types.size() ? links_.Types[size_t(type)].Frames() : 1;
    auto effect = std::make_unique<TKelParticleEffect>();
    // The template's random source is set on the copy before Assign copies the rest.
    effect->SetRandom(source->Random());
    effect->Assign(source);
    ShowInFirstSystem(*effect, view.SurfName + "anime", frames);
    StartEffect(*effect, at);
    // Replacing view.Effect destroys any effect the cell was showing.
    view.Effect = std::move(effect);
    view.EffectFile = BlastEffectFile;
}

// The target takes the source's picture and half size, and starts from the source cell's centre.
// Note the parameter order: the destination comes first.
void TPlayScreen::StartFlight(TCell to, TCell from) {
    const TCellView& source = links_.View.Cell(from.Col, from.Row);
    TCellView& target = links_.View.Cell(to.Col, to.Row);
    target.FlyPicture = source.SurfName;
    target.FlyHalfSize = {source.PicWidth / 2, source.PicHeight / 2};
    target.FlyFrom = CellCentre(from.Col, from.Row);
}

void TPlayScreen::AdvanceFlight(const TFlightAdvanceEvent& event) {
    const TCell cell = event.Cell;
    TCellView& view = links_.View.Cell(cell.Col, cell.Row);
    const TPoint centre = CellCentre(cell.Col, cell.Row);
    // A falling piece aims at the cell's column at FallY; any other aims at the cell's centre.
    const TPoint target = event.Falling ? TPoint{centre.X, event.FallY} : centre;
    const int32_t dt = event.Dt, remaining = event.Remaining;
    const TPoint old = view.FlyFrom;
    // For example, an old Y of 50, a target Y of 250, dt 20 and remaining 80 move Y by round(200 *
    // 20 / 80) = 50, to 100.
    view.FlyFrom.X += RoundShare(target.X - old.X, dt, remaining);
    view.FlyFrom.Y += RoundShare(target.Y - old.Y, dt, remaining);
    const TPoint half = view.FlyHalfSize;
    // Marks the box spanning both the old and new centres, widened by half the picture, so the
    // trail left behind is repainted too.
    links_.Redraw.FillRect(
        {std::min(old.X, view.FlyFrom.X) - half.X, std::min(old.Y, view.FlyFrom.Y) - half.Y,
         std::max(old.X, view.FlyFrom.X) + half.X, std::max(old.Y, view.FlyFrom.Y) + half.Y});
}

void TPlayScreen::StartScreenEffect(const TScreenEffectOrder& order) {
    TScreenEffects& list = links_.ScreenEffects;
    TEffectRequest request;
    request.Name = order.Name;
    request.File = order.File;
    request.X = order.Position.X;
    request.Y = order.Position.Y;
    request.StartTime = order.Start;
    request.Picture = order.Picture;
    request.Path = order.Path;
    // Only a clipped order is bounded to PlayArea.
    if (order.ClipToBoard) request.Bounds = PlayArea;
    // Comparing the list size after creation shows whether an instance was appended, because a
    // missing file leaves the list unchanged.
    const size_t before = list.size();
    if (order.FromGlobal) {
        const TKelParticleEffect* source = links_.GlobalEffects.Find(order.File);
        if (!source) {
            // A missing template is logged and no instance is started.
            links_.Log.WriteLog("Can not find file name " + order.File + " in GameFolder");
            return;
        }
        CreateKelEffectFromTemplate(list, *source, request, links_.Now());
    } else {
        CreateKelEffectFromFile(list, Sources(), request, links_.Now());
    }
    // The lifetime and first-system changes apply only to the instance just appended.
    if (list.size() == before || !list.back().Effect) return;
    TKelParticleEffect& effect = *list.back().Effect;
    if (order.LifetimeMs >= 0) effect.SetLifetime(uint32_t(order.LifetimeMs));
    if (!order.FirstSystemPicture.empty())
        ShowInFirstSystem(effect, order.FirstSystemPicture, order.FirstSystemFrames);
}

void TPlayScreen::StartScreenEffects(const std::vector<TScreenEffectOrder>& orders) {
    for (const TScreenEffectOrder& order : orders) StartScreenEffect(order);
}

TEffectSources TPlayScreen::Sources() const {
    // Reads the archive, surface store and font engine pointers at the time of the call, so the
    // objects current then are used. The log lambda captures this, so the sources must not outlive
    // the screen.
    return {.Archive = *links_.Archive,
            .Surfaces = links_.SurfaceStore.get(),
            .Fonts = links_.FontEngine.get(),
            .Random = &links_.Random,
            .Log = [this](const std::string& line) { links_.Log.WriteLog(line); }};
}

void TPlayScreen::GroupBonus(const TGroupBonusEvent& event) {
    Guarded("Exception error in TKelGameEngine.CreateGroupEffect!", [&] {
        const int n = event.N;
        // A group of fewer than 2 or more than 64 members, or an empty group, shows nothing.
        if (n < 2 || n > 64 || event.Group.empty()) return;
        const TEffectSources sources = Sources();
        const TPoint total = GroupTotalPlace(event.Group);
        CreateOutlinedTextEffect(links_.ScreenEffects, sources,
                                 {.Name = GroupTotalEffect,
                                  .File = "efGroupTotal.xml",
                                  .X = total.X,
                                  .Y = total.Y,
                                  .StartTime = event.BreakAt,
                                  .Picture = "+" + links_.Number(int64_t(GroupMemberBonus) * n),
                                  .FontName = "LithosDigist-Black"},
                                 2, links_.Now());
        // A pair shows only its total. The combo word and its sound start at event.At, while the
        // total starts at BreakAt.
        if (n == 2) return;
        const std::string kind = ComboKind(n);
        CreateOutlinedTextEffect(links_.ScreenEffects, sources,
                                 {.Name = ComboWordEffect,
                                  .File = "efComboWord.xml",
                                  .X = ComboWordPlace.X,
                                  .Y = ComboWordPlace.Y,
                                  .StartTime = event.At,
                                  .Picture = links_.Word(kind),
                                  .FontName = BannerFont},
                                 3, links_.Now());
        links_.SoundEvents.ScheduleSoundEvent("GroupMade" + kind, event.At, links_.Now());
    });
}
