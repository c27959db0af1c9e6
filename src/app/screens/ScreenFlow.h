// TScreenFlow: the flow between the game's screens. It owns the four screens, the stack that
// shows them and the game state, and moves between them only by its transitions: the title (with
// its player, high-score, options and language windows), the instructions over the play session,
// the play session, paused or not, and the level map. It also holds the flow's steps shared by the
// screens: a new game loaded, a level won, the next level, the end of the game, the pause of the
// play clock and the labels the game writes into its windows. Relies on the game's services.
#pragma once

#include <cstdint>
#include <memory>

#include "app/GameServices.h"
#include "app/GameState.h"
#include "app/screens/Screen.h"

class TTitleScreen;
class TInstructionsScreen;
class TPlaySession;
class TLevelMapScreen;

class TScreenFlow {
  public:
    explicit TScreenFlow(TGameServices& services);
    ~TScreenFlow();

    // The screens register the published handlers of their windows.
    void RegisterHandlers();
    // The transitions: each sets the game state and the stack shows its screen.
    void ToTitle();
    void ToPlay();
    // The play session pauses (a menu or the help over the board); Resume goes back to the state
    // it paused from.
    void Pause();
    void Resume();
    // The instructions over the level they explain.
    void ToInstructions();

    TGameState State() const { return state_; }
    // The screen on top of the stack (none before the game starts).
    IScreen* Current() { return stack_.Top(); }
    // Rebuilds "Background" for the state shown and marks the whole screen.
    void DrawBackground();
    // Composes the frame of the pass into "MemorySurface": what the screen on top shows.
    void DrawFrame();

    TTitleScreen& Title() { return *title_; }
    TInstructionsScreen& Instructions() { return *instructions_; }
    TPlaySession& Play() { return *play_; }
    TLevelMapScreen& LevelMap() { return *map_; }

    // A level was loaded for play: its music, pieces and play window, the title's windows gone.
    void LevelLoaded();
    // The play clock stands still while paused; resuming moves the level's start forward by the
    // pause, never past the clock.
    void PauseClock();
    void ResumeClock();
    bool ClockPaused() const { return clockPaused_; }
    void UpdateScoreLabels();
    void UpdateWelcomeCaption();
    // Shows the level-loading window with its bar at `percent`, presented at once.
    void SetLevelLoadProgress(int percent);

    int32_t PlayedLevel() const;
    void SavePrevScore();
    void RestorePrevScore();
    void StartFirstLevel();
    void ShowLevelMap();
    void ShowGameComplete();
    void StartNewLevel();
    void ShowLevelHint();
    void NextLevel();
    void RestartLevel();
    void ShowFirstPlayerDialog();
    // Closing the window during a level gives it up: its score and, when newest, the level.
    void AbandonLevel();

  private:
    void Show(TGameState state);

    TGameServices& s_;
    std::unique_ptr<TTitleScreen> title_;
    std::unique_ptr<TInstructionsScreen> instructions_;
    std::unique_ptr<TPlaySession> play_;
    std::unique_ptr<TLevelMapScreen> map_;
    TScreenStack stack_;
    TGameState state_ = gsNone;
    TGameState resumeState_ = gsNone;
    bool clockPaused_ = false;
    uint32_t pauseStart_ = 0;
};
