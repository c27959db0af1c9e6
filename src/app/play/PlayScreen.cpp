// Showing what the rules decide while a level is played.
#include "app/play/PlayScreen.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "app/play/BoardGeometry.h"
#include "core/KelException.h"

namespace {

int RoundShare(int distance, int32_t dt, int32_t remaining) {
    return int(std::nearbyint(double(distance) * dt / remaining));
}

// One handler per event kind; an event kind without a handler does not compile.
template <class... Handlers>
struct TEventHandlers : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
TEventHandlers(Handlers...) -> TEventHandlers<Handlers...>;

TRect RedrawRect(const TRedrawEvent& event) {
    const int col = event.Cell.Col;
    const TPoint at = event.Point;
    switch (event.Area) {
        case TRedrawArea::Cell:
            return CellBox(event.Cell.Col, event.Cell.Row);
        case TRedrawArea::Column:
            return {65 * col - 63, 0, 65 * col + 2, 599};
        case TRedrawArea::Around:
            return {at.X - 32, at.Y - 36, at.X + 32, at.Y + 36};
        case TRedrawArea::FinishBar:
            return {0, 0, 100, 599};
        case TRedrawArea::Pharaoh:
            return {0, 0, 100, 100};
    }
    return {};
}

}  // namespace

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
        [&](const TGroupBonusEvent& event) { GroupBonus(event.N, event.At, event.Group); },
        [](const TScoreChangedEvent&) {},
        [](const THoverStaleEvent&) {},
        [](const TLevelWonEvent&) {},
        [](const TLevelLostEvent&) {},
    };
    for (const TPlayEvent& event : events) std::visit(handlers, event);
}

const std::string& TPlayScreen::Picture(TCell cell) const {
    return links_.View.Cell(cell.Col, cell.Row).SurfName;
}

void TPlayScreen::FreeCellEffects(TCell cell, bool all) {
    TCellView& view = links_.View.Cell(cell.Col, cell.Row);
    view.Effect.reset();
    view.EffectFile.clear();
    if (all) view.Effect2.reset();
}

void TPlayScreen::MoveCell(TCell from, TCell to) {
    TCellView& source = links_.View.Cell(from.Col, from.Row);
    TCellView& target = links_.View.Cell(to.Col, to.Row);
    target.SurfName = source.SurfName;
    target.PicWidth = source.PicWidth;
    target.PicHeight = source.PicHeight;
    target.Frame = source.Frame;
    target.FlyFrom = source.FlyFrom;
    target.FlyHalfSize = source.FlyHalfSize;
    target.FlyPicture = source.FlyPicture;
    target.Effect = std::move(source.Effect);
    target.Effect2 = std::move(source.Effect2);
    target.EffectFile = std::move(source.EffectFile);
    source.EffectFile.clear();
}

void TPlayScreen::TurnScarabLine(const TScarabTurnEvent& event) {
    const std::vector<TCell>& line = event.Line;
    if (line.empty()) return;
    std::vector<std::string> pictures;
    for (TCell cell : line) pictures.push_back(Picture(cell));
    const TScarabTurnOrders orders = ScarabTurnOrders(event, pictures);
    StartScreenEffects(orders.Slides);
    // The breaks still shown where the fishkas were go; what showed each cell shows the next
    // one, the last cell's goes to the first.
    for (size_t i = line.size() - 1; i > 0; --i)
        DeleteAllScreenEffectByName(links_.ScreenEffects, CellEffectName(line[i]));
    TCellView last = std::move(links_.View.Cell(line.back().Col, line.back().Row));
    for (size_t i = line.size() - 1; i > 0; --i)
        links_.View.Cell(line[i].Col, line[i].Row) =
            std::move(links_.View.Cell(line[i - 1].Col, line[i - 1].Row));
    links_.View.Cell(line.front().Col, line.front().Row) = std::move(last);
    StartScreenEffects(orders.Wrap);
    DeleteAllScreenEffectByName(links_.ScreenEffects, CellEffectName(line.back()));
    DeleteAllScreenEffectByName(links_.ScreenEffects, CellEffectName(line.front()));
    StartScreenEffect(orders.Click);
}

void TPlayScreen::ShowInFirstSystem(TKelParticleEffect& effect, const std::string& picture,
                                    int32_t frames) {
    if (effect.SystemCount() < 1) return;
    if (TKelParticleSystem* first = effect.GetSystem(0)) {
        first->Resource = picture.substr(0, TFileFolder::MaxNameLength);
        first->FrameCount = frames;
    }
}

void TPlayScreen::StartCellBlast(TCell cell, int32_t type, uint32_t at) {
    TCellView& view = links_.View.Cell(cell.Col, cell.Row);
    const TKelParticleEffect* source = links_.GlobalEffects.Find(BlastEffectFile);
    if (!source) {
        links_.Log.WriteLog(std::string("Can not find file name ") + BlastEffectFile +
                            " in GameFolder");
        return;
    }
    const int32_t frames =
        type >= 0 && size_t(type) < links_.Types.size() ? links_.Types[size_t(type)].Frames() : 1;
    auto effect = std::make_unique<TKelParticleEffect>();
    effect->SetRandom(source->Random());
    effect->Assign(source);
    ShowInFirstSystem(*effect, view.SurfName + "anime", frames);
    StartEffect(*effect, at);
    view.Effect = std::move(effect);
    view.EffectFile = BlastEffectFile;
}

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
    const TPoint target = event.Falling ? TPoint{centre.X, event.FallY} : centre;
    const int32_t dt = event.Dt, remaining = event.Remaining;
    const TPoint old = view.FlyFrom;
    view.FlyFrom.X += RoundShare(target.X - old.X, dt, remaining);
    view.FlyFrom.Y += RoundShare(target.Y - old.Y, dt, remaining);
    const TPoint half = view.FlyHalfSize;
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
    if (order.ClipToBoard) request.Bounds = PlayArea;
    const size_t before = list.size();
    if (order.FromGlobal) {
        const TKelParticleEffect* source = links_.GlobalEffects.Find(order.File);
        if (!source) {
            links_.Log.WriteLog("Can not find file name " + order.File + " in GameFolder");
            return;
        }
        CreateKelEffectFromTemplate(list, *source, request, links_.Now());
    } else {
        CreateKelEffectFromFile(list, Sources(), request, links_.Now());
    }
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
    return {.Archive = *links_.Archive,
            .Surfaces = links_.SurfaceStore.get(),
            .Fonts = links_.FontEngine.get(),
            .Random = &links_.Random,
            .Log = [this](const std::string& line) { links_.Log.WriteLog(line); }};
}

void TPlayScreen::GroupBonus(int n, uint32_t at, const std::vector<TCell>& group) {
    Guarded("Exception error in TKelGameEngine.CreateGroupEffect!", [&] {
        if (n <= 2 || n > 64 || group.empty()) return;
        int64_t sumX = 0, sumY = 0;
        for (const TCell& cell : group) {
            sumX += 65 * cell.Col - 31;
            sumY += 73 * cell.Row - 29;
        }
        int x = int(sumX / int64_t(group.size())), y = int(sumY / int64_t(group.size()));
        const char* kind = n == 3   ? "Great"
                           : n == 4 ? "Excellent"
                           : n <= 6 ? "Incredible"
                                    : "Fantastic";
        const std::string picture = std::string("Bonus") + kind + ".png";
        const std::string file = std::string("efBonus") + kind + ".xml";
        TScreenEffects& list = links_.ScreenEffects;
        const TEffectSources sources = Sources();
        TEffectRequest request{.Name = "+50", .File = file, .X = x, .Y = y, .StartTime = at};
        const size_t before = list.size();
        CreateKelEffectFromFile(list, sources, request, links_.Now());
        // Kept on the screen: the right edge, the top and the bottom (not the left). The word is
        // a strip of frames: one frame is what shows.
        TPoint size = links_.SurfaceStore->GetSurfaceSize(picture);
        if (list.size() > before && list.back().Effect && list.back().Effect->SystemCount() > 0)
            size.X /= std::max(1, list.back().Effect->GetSystem(0)->FrameCount);
        const int w = size.X, h = size.Y + 70;
        if (x + w / 2 > 800) x = 800 - w / 2;
        if (y - h / 2 < 0) y = h / 2;
        if (y + h / 2 > 600) y = 600 - h / 2;
        if (list.size() > before) {
            list.back().X = x;
            list.back().Y = y;
        }
        // The size in digits under the word: four black outline copies, then the number.
        const int d = n == 3 ? 60 : 70;
        request.IsText = true;
        request.Picture = std::to_string(n);
        request.FontName = "LithosDigist-Black";
        request.TextColor = 0;
        for (const TPoint shift : {TPoint{-2, 0}, TPoint{2, 0}, TPoint{0, -2}, TPoint{0, 2}}) {
            request.X = x + shift.X;
            request.Y = y + d + shift.Y;
            CreateKelEffectFromFile(list, sources, request, links_.Now());
        }
        request.X = x;
        request.Y = y + d;
        request.TextColor = -1;
        CreateKelEffectFromFile(list, sources, request, links_.Now());
        links_.SoundEvents.ScheduleSoundEvent(std::string("GroupMade") + kind, at, links_.Now());
    });
}
