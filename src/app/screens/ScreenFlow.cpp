/*
 * Moves the game between its screens by rebuilding the screen stack in Show, composes each frame
 * from the top screen, and runs the level steps: start, next, restart, abandon and game complete.
 * The play state is shared through s_.Play.Game: SelectedLevel and CurrentLevel choose which level
 * file is loaded, and PrevScore keeps the score from the level's start so a restart or an abandon
 * can roll back to it. NextLevel loads the level before StartNewLevel sets its music and windows.
 * When no further level exists, NextLevel shows the game-complete window, which leaves the state
 * at gsMenu; StartNewLevel checks for that state and stops.
 */
#include "app/screens/ScreenFlow.h"

#include "app/FrameParts.h"
#include "app/GameWindows.h"
#include "app/LanguageChoice.h"
#include "app/PlayerProfiles.h"
#include "app/play/LevelLoader.h"
#include "app/screens/InstructionsScreen.h"
#include "app/screens/LevelMapScreen.h"
#include "app/screens/PlaySession.h"
#include "app/screens/TitleScreen.h"
#include "core/KelException.h"
#include "core/SFunctions.h"

namespace {

// Played on the level map and on the game-complete window.
constexpr const char* MenuMusic = "vibe-eg6.mo3";
// A game is complete once the level counter reaches this.
constexpr int32_t CompleteLevel = 42;

}  // namespace

// The unique pointers own the four screens for the flow's lifetime; Show only pushes references to
// them onto the stack.
TScreenFlow::TScreenFlow(TGameServices& services)
    : s_(services),
      title_(std::make_unique<TTitleScreen>(services)),
      instructions_(std::make_unique<TInstructionsScreen>(services)),
      play_(std::make_unique<TPlaySession>(services)),
      map_(std::make_unique<TLevelMapScreen>(services)) {}

// Defined here, where the screen types are complete, because std::unique_ptr needs the full type
// to destroy the forward-declared screens.
TScreenFlow::~TScreenFlow() = default;

void TScreenFlow::RegisterHandlers() {
    title_->RegisterHandlers();
    instructions_->RegisterHandlers();
    play_->RegisterHandlers();
    map_->RegisterHandlers();
}

void TScreenFlow::ToTitle() {
    Show(gsMenu);
}

void TScreenFlow::ToPlay() {
    Show(gsGame);
}

void TScreenFlow::Pause() {
    // Resume shows this state again.
    resumeState_ = state_;
    Show(gsPause);
}

void TScreenFlow::Resume() {
    Show(resumeState_);
}

void TScreenFlow::ToInstructions() {
    Show(gsInstructions);
}

void TScreenFlow::DrawBackground() {
    s_.Screen->DrawGameStateBackground(state_);
}

// state_ is set before the stack is rebuilt, so DrawBackground and State() already see the new
// state.
void TScreenFlow::Show(TGameState state) {
    state_ = state;
    switch (state) {
        case gsNone:
            stack_.Clear();
            break;
        case gsMenu:
            stack_.Clear();
            stack_.Push(*title_);
            break;
        case gsGame:
        case gsPause:
            // Leaving the instructions for play or pause drops them; for example [play,
            // instructions] becomes [play], which then stays as it is.
            if (stack_.Top() == instructions_.get()) stack_.Pop();
            // A stack already showing the play session is left untouched, so pausing and resuming
            // keep the session in place.
            if (stack_.Top() != play_.get()) {
                stack_.Clear();
                stack_.Push(*play_);
            }
            break;
        case gsInstructions:
            // Over the level they explain: from the game menu, or before the level starts.
            if (stack_.Top() != play_.get()) {
                stack_.Clear();
                stack_.Push(*play_);
            }
            // If the instructions are already on top, the stack is rebuilt as [play, instructions]
            // and does not stack them twice.
            stack_.Push(*instructions_);
            break;
        case gsBetweenLevels:
            stack_.Clear();
            stack_.Push(*map_);
            break;
    }
}

void TScreenFlow::DrawFrame() {
    // What changed in the windows since the last frame is presented again.
    TRects changed;
    // Dirty window areas become redraw marks and are then cleared, so the next frame collects only
    // newer changes.
    s_.Interface.CollectDirtyRects(changed);
    for (const TRect& rect : changed) s_.Redraw.FillRect(rect);
    s_.Interface.ClearDirty();
    // With composing off, the marks are still kept, but nothing is drawn and the frame is not
    // counted.
    if (!s_.ComposeFrames) return;
    if (IScreen* screen = Current()) {
        // The screen draws its whole frame, but only the tiles marked by the end of it change:
        // the drawing is kept and played back limited to them, so a screen at rest costs only
        // what moves on it. Everything else on the frame is as the last frame left it.
        s_.Surfaces->RecordFrame();
        try {
            screen->Draw();
        } catch (...) {
            // If Draw throws, the recording is played back over the whole screen instead of the
            // marked tiles, and the exception is rethrown without counting the frame.
            s_.Surfaces->PlayFrame("MemorySurface", {s_.Surfaces->WholeScreen()});
            throw;
        }
        s_.Surfaces->PlayFrame("MemorySurface", s_.Redraw.MarkedRects());
    }
    s_.FrameRate.CountFrame();
}

void TScreenFlow::StartFirstLevel() {
    s_.Levels->StartFirstLevel(s_.Os.System.Ticks());
}

int32_t TScreenFlow::PlayedLevel() const {
    const TGame& game = s_.Play.Game;
    // NextLevel loads SelectedLevel + 1 and only advances the counters on the newest level. For
    // example, Selected 6 with Current 6 gives 6, while a replay with Selected 3 and Current 5
    // gives 4.
    return game.SelectedLevel == game.CurrentLevel ? game.CurrentLevel : game.SelectedLevel + 1;
}

void TScreenFlow::UpdateScoreLabels() {
    s_.Windows->SetCaption("WGame_LScoreCount", s_.Language->FormatNumber(s_.Play.Game.Score));
    s_.Windows->SetCaption("WGame_LLevelCount", std::to_string(PlayedLevel()));
}

void TScreenFlow::SavePrevScore() {
    s_.Play.Game.PrevScore = s_.Play.Game.Score;
}

void TScreenFlow::RestorePrevScore() {
    s_.Play.Game.Score = s_.Play.Game.PrevScore;
    UpdateScoreLabels();
}

void TScreenFlow::UpdateWelcomeCaption() {
    // Writes nothing unless both labels exist.
    if (!s_.Interface.FindObject("WTitle_LWelcome") ||
        !s_.Interface.FindObject("WResource_LWelcome"))
        return;
    s_.Windows->SetCaption("WTitle_LWelcome", s_.Windows->CaptionOf("WResource_LWelcome") + " " +
                                                  s_.Player.CurrentPlayerName);
}

void TScreenFlow::SetLevelLoadProgress(int percent) {
    auto* window = dynamic_cast<TKelForm*>(s_.Interface.FindObject("WLoadLevel"));
    // Draws straight to the display, outside DrawFrame, so the bar moves even while loading blocks
    // the frame loop.
    if (!window || !s_.Surfaces || !s_.Os.Display.IsOpen()) return;
    s_.Interface.SetProperty("WLoadLevel_PBLoadLevel", "Position", std::to_string(percent));
    // "Background" is copied in first, so the window is drawn over a clean frame rather than over
    // the previous bar.
    s_.Surfaces->DrawSurface("Background", "MemorySurface", 0, 0, nullptr);
    const bool shown = window->Visible();
    window->SetVisible(true);
    window->Draw();
    // The window's own visibility is restored after this one-off drawing.
    window->SetVisible(shown);
    std::vector<TRect> whole{ScreenRect};
    s_.Surfaces->PresentRects("MemorySurface", whole);
    // The next composed frame repaints everything over the presented loading window.
    s_.MarkWholeScreen();
}

void TScreenFlow::PauseClock() {
    if (clockPaused_) return;
    pauseStart_ = s_.Os.System.Ticks();
    clockPaused_ = true;
}

void TScreenFlow::ResumeClock() {
    if (!clockPaused_) return;
    // Unsigned subtraction still gives the right length when the tick counter wraps.
    const uint32_t pause = s_.Os.System.Ticks() - pauseStart_;
    TGame& game = s_.Play.Game;
    // Later than the clock would leave the level's time negative.
    const uint64_t moved = uint64_t(game.LevelStartTime) + pause;
    // The sum is taken in 64 bits so it cannot wrap. For example, a start of 1000 after a 500-tick
    // pause becomes 1500, but only 1200 if s_.Now is 1200.
    game.LevelStartTime = uint32_t(std::min<uint64_t>(moved, s_.Now));
    clockPaused_ = false;
}

void TScreenFlow::LevelLoaded() {
    s_.Interface.HideModalList();
    s_.Sounds.ChangeMusic(s_.Play.Level.LevelMusic, 1000, 1000, 0, 0);
    s_.Levels->MakeColorFishesSurfaces(s_.Now);
    ToPlay();
    s_.Interface.ShowModal("WGame");
    DrawBackground();
    s_.Players->SavePlayerState();
    // The hint button waits outside the screen until a hint is due.
    s_.Interface.SetProperty("WGame_BHint", "Left", "-719");
    s_.Interface.SetProperty("WGame_BHint", "Top", "519");
    UpdateScoreLabels();
    s_.MarkWholeScreen();
}

void TScreenFlow::ShowLevelMap() {
    TGame& game = s_.Play.Game;
    Show(gsBetweenLevels);
    DrawBackground();
    s_.Redraw.FillRect(ScreenRect);
    s_.Interface.HideModalList();
    s_.Interface.ShowModal("WBetweenLevels");
    // The map opens at the newest reached level.
    game.SelectedLevel = game.CurrentLevel;
    // The map's music starts at a random order of the module.
    s_.Sounds.ChangeMusic(MenuMusic, 1000, 1000, s_.Random.Random(10), 0);
    // Show(gsBetweenLevels) has already run, so ShowGameComplete's ToTitle leaves the state at
    // gsMenu. The counters are then held at 41 and saved.
    if (game.CurrentLevel >= CompleteLevel) {
        ShowGameComplete();
        game.CurrentLevel = game.SelectedLevel = CompleteLevel - 1;
        s_.Players->SavePlayerState();
    }
}

void TScreenFlow::ShowGameComplete() {
    TGame& game = s_.Play.Game;
    ToTitle();
    s_.Interface.HideModalList();
    s_.Interface.ShowModal("WGameComplete");
    s_.Windows->SetCaption("WGameComplete_LYourScoreCount", std::to_string(game.Score));
    s_.Windows->SetCaption("WGameComplete_EName", s_.Player.CurrentPlayerName);
    s_.Sounds.ChangeMusic(MenuMusic, 1000, 1000, 0, 0);
}

void TScreenFlow::StartNewLevel() {
    TGame& game = s_.Play.Game;
    SavePrevScore();
    NextLevel();
    if (state_ == gsMenu) return;  // the game is complete
    s_.Levels->MakeColorFishesSurfaces(s_.Now);
    // The music is chosen only after NextLevel, because LevelMusic comes from the level just
    // loaded.
    s_.Sounds.ChangeMusic(s_.Play.Level.LevelMusic, 1000, 1000, 0, 0);
    ToPlay();
    DrawBackground();
    s_.Players->SavePlayerState();
    s_.MarkWholeScreen();
    s_.Interface.HideModalList();
    s_.Interface.ShowModal("WGame");
    UpdateScoreLabels();
    ShowLevelHint();
    // The level's time starts last, after the loading and the hint window.
    game.LevelStartTime = s_.Os.System.Ticks();
}

void TScreenFlow::ShowLevelHint() {
    const TGame& game = s_.Play.Game;
    const std::string& hint = s_.Play.Level.HintWindow;
    // A hint appears only when the level has one, the player wants hints, and the level is the
    // newest one.
    if (hint.empty() || !s_.Player.ShowHints || game.SelectedLevel != game.CurrentLevel) return;
    s_.Interface.ShowModal(hint);
    s_.Sounds.ScheduleSoundEvent("HintAppear", -1, s_.Now);
}

void TScreenFlow::NextLevel() {
    Guarded("Exception error in TKelGameEngine.WLevelComplete_BOk_MouseUp!", [this] {
        TGame& game = s_.Play.Game;
        SavePrevScore();
        s_.Interface.HideModalList();
        game.SelectedCell = TCell{};
        // Taken before any counter moves. Selected 5 with Current 5 loads level 6 and both become
        // 6; Selected 2 with Current 5 loads level 3 and leaves both counters alone.
        const int32_t level = game.SelectedLevel + 1;
        if (game.SelectedLevel == game.CurrentLevel) {
            ++game.SelectedLevel;
            ++game.CurrentLevel;
        }
        const std::string entry = PuzzleLevelName(level);
        if (!s_.Archive->FindFile(entry)) {
            // A missing level file ends the game; the state becomes gsMenu through ToTitle.
            ShowGameComplete();
            return;
        }
        s_.Levels->LoadPuzzleLevelFromXML(entry, s_.Now);
        // The loaded level's picture becomes "Background" for every later frame.
        s_.Surfaces->DrawSurface(s_.Play.Level.BackPicture, "Background", 0, 0, nullptr);
        s_.MarkWholeScreen();
    });
}

void TScreenFlow::RestartLevel() {
    TGame& game = s_.Play.Game;
    RestorePrevScore();
    ToPlay();
    // The same file is loaded again, because PlayedLevel reads counters that a restart does not
    // change.
    s_.Levels->LoadPuzzleLevelFromXML(PuzzleLevelName(PlayedLevel()), s_.Now);
    s_.Levels->MakeColorFishesSurfaces(s_.Now);
    s_.Sounds.ChangeMusic(s_.Play.Level.LevelMusic, 1000, 1000, 0, 0);
    s_.Interface.HideModalList();
    s_.Interface.ShowModal("WGame");
    DrawBackground();
    UpdateScoreLabels();
    game.LevelStartTime = s_.Now;
    // The clock is reset to the restart time rather than shifted by ResumeClock.
    clockPaused_ = false;
}

void TScreenFlow::ShowFirstPlayerDialog() {
    s_.Interface.HideModalList();
    s_.Interface.ShowModal("WTitle");
    s_.Interface.ShowModal("WYourName");
    // The name field starts empty over the title window.
    s_.Windows->SetCaption("WYourName_EYourName", "");
}

void TScreenFlow::AbandonLevel() {
    TGame& game = s_.Play.Game;
    // Outside play, pause or instructions there is no level to give up.
    if (state_ != gsGame && state_ != gsPause && state_ != gsInstructions) return;
    // The unfinished level counts neither its score nor, when it was the newest, as reached.
    game.Score = game.PrevScore;
    if (game.SelectedLevel == game.CurrentLevel) --game.CurrentLevel;
    s_.Players->SavePlayerState();
}
