// TPlayScreen: shows what the rules decided while a level is played, by applying their play
// events in order: cell pictures and the effects attached to cells (through the board
// presenter), pictures flying into cells, screen effect instances made from effect files or from
// the global effects, sound events and redraw marking. It also shows the group bonus: one
// total of the group's points and the kind's word. Events that belong to the play session (the
// hover preview, the score labels, winning and losing the level) are left to it. Relies on the
// board view and presenter, the play effects and geometry, the effect instances, the global
// effects, the sound events, the redraw grid and the surface store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/RedrawGrid.h"
#include "app/audio/SoundEvents.h"
#include "app/effects/GlobalEffects.h"
#include "app/effects/ScreenEffects.h"
#include "app/persistence/Log.h"
#include "app/play/BoardPresenter.h"
#include "app/play/BoardView.h"
#include "app/play/PlayEffects.h"
#include "core/Random.h"
#include "graphics/KelFontEngine.h"
#include "graphics/SurfEngine.h"
#include "resources/FileFolder.h"
#include "rules/FishkaTypes.h"
#include "rules/PlayEvents.h"

struct TPlayScreenLinks {
    std::unique_ptr<TFileFolder>& Archive;
    std::unique_ptr<TSurfEngine>& SurfaceStore;
    std::unique_ptr<TKelFontEngine>& FontEngine;
    IRandom& Random;
    TGameLog& Log;
    TBoardView& View;
    TBoardPresenter& Presenter;
    TScreenEffects& ScreenEffects;
    const TGlobalEffects& GlobalEffects;
    TSoundEvents& SoundEvents;
    TRedrawGrid& Redraw;
    const TFishkaTypes& Types;
    // The clock of the pass.
    std::function<uint32_t()> Now;
    // The language's text of a word of the game ("Great" and the other combo words) and a
    // number written by the language's rule.
    std::function<std::string(const std::string&)> Word;
    std::function<std::string(int64_t)> Number;
};

class TPlayScreen {
  public:
    explicit TPlayScreen(TPlayScreenLinks links) : links_(std::move(links)) {}

    // Shows the events in order; the play session's own events are skipped.
    void Apply(const TPlayEvents& events);
    // A group's bonus: its points in one total where it breaks, and from three fishkas on the
    // kind's word in the combo words' place.
    void GroupBonus(const TGroupBonusEvent& event);

  private:
    TEffectSources Sources() const;
    void FreeCellEffects(TCell cell, bool all);
    void MoveCell(TCell from, TCell to);
    void StartCellBlast(TCell cell, int32_t type, uint32_t at);
    void StartFlight(TCell to, TCell from);
    void AdvanceFlight(const TFlightAdvanceEvent& event);
    void StartScreenEffect(const TScreenEffectOrder& order);
    void StartScreenEffects(const std::vector<TScreenEffectOrder>& orders);
    void TurnScarabLine(const TScarabTurnEvent& event);
    const std::string& Picture(TCell cell) const;
    // Shows a copy of a global effect whose first system draws `picture` in `frames` frames.
    static void ShowInFirstSystem(TKelParticleEffect& effect, const std::string& picture,
                                  int32_t frames);
    TPlayScreenLinks links_;
};
