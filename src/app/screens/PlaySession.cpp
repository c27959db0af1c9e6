// The play session: the board's input and play timers, the tutorial popups, the windows over play
// (the game menu, help, the confirmations) and the end of a level.
#include "app/screens/PlaySession.h"

#include <algorithm>
#include <variant>

#include "app/FrameParts.h"
#include "app/GameWindows.h"
#include "app/HighScoreBoard.h"
#include "app/OptionsWindow.h"
#include "app/PlayerProfiles.h"
#include "app/persistence/PlayerName.h"
#include "app/play/BoardGeometry.h"
#include "app/play/GroupBonusPlaces.h"
#include "app/play/TutorialArrow.h"
#include "app/screens/ScreenFlow.h"
#include "core/KelException.h"
#include "ui/KelHint.h"

namespace {

constexpr const char* MenuMusic = "vibe-eg6.mo3";

// The area the mouse finds cells in; points outside clear the hover state.
constexpr TRect MouseBoardArea{2, 8, 847, 665};
// What a click on the board redraws.
constexpr TRect ClickRedrawArea{2, 8, 799, 599};

// All four edges are inclusive: x = 847 is inside MouseBoardArea and 848 is not.
bool Inside(TPoint point, const TRect& rect) {
    return point.X >= rect.Left && point.X <= rect.Right && point.Y >= rect.Top &&
           point.Y <= rect.Bottom;
}

}  // namespace

// Events the rules queued are applied even when the rule throws, and the exception is then
// rethrown. Effects of a failed call still reach the screen and the session, and they are not left
// queued for the next call's batch.
template <class Rule>
void TPlaySession::Play(Rule&& rule) {
    try {
        rule();
    } catch (...) {
        ApplyPlayEvents();
        throw;
    }
    ApplyPlayEvents();
}

// Takes the whole batch once. The play screen shows it first, then the session handles, in event
// order, the four kinds the screen skips. A stale hover reruns BoardMouseMove with the event's
// time, and that can call Play and apply a fresh batch before this loop continues.
void TPlaySession::ApplyPlayEvents() {
    const TPlayEvents events = s_.Rules->TakeEvents();
    s_.PlayScreen->Apply(events);
    for (const TPlayEvent& event : events) {
        if (const auto* stale = std::get_if<THoverStaleEvent>(&event))
            BoardMouseMove(stale->Now);
        else if (std::holds_alternative<TScoreChangedEvent>(event))
            s_.Flow->UpdateScoreLabels();
        else if (const auto* won = std::get_if<TLevelWonEvent>(&event))
            LevelComplete(won->Now);
        else if (std::holds_alternative<TLevelLostEvent>(event))
            LoseLevel();
    }
}

bool TPlaySession::PlayWindowOnTop() const {
    return s_.Windows->TopForm() == "WGame";
}

// Only the level's last popup counts as a tutorial popup.
bool TPlaySession::TutorialPopupOnTop() const {
    const std::vector<TPopupWindow>& popups = s_.Play.Level.PopupWindows;
    return !popups.empty() && s_.Windows->TopForm() == popups.back().Name;
}

bool TPlaySession::BoardTakesKeys() const {
    return s_.Flow->State() == gsGame && (PlayWindowOnTop() || TutorialPopupOnTop());
}

// A hover counts only on an existing cell holding a normal fishka; a Type of -1 means no piece.
bool TPlaySession::HoverOnPiece() const {
    const TCell hover = s_.Play.Ui.HoverCell;
    if (!s_.Play.Level.Board.CellExists(hover.Col, hover.Row)) return false;
    const TFish& fish = s_.Play.Level.Board.Cell(hover.Col, hover.Row);
    return fish.Kind == fkNormal && fish.Type != -1;
}

// Only presses, moves and keys are consumed here; every other kind, releases included, returns
// false.
bool TPlaySession::HandleEvent(const TEvent& event) {
    switch (event.Kind) {
        case TEventKind::MouseDown:
            BoardMouseDown(event);
            return true;
        case TEventKind::MouseMove:
            BoardMouseMove(s_.Now);
            return true;
        case TEventKind::KeyDown:
            PlayKeyDown(event.Key);
            return true;
        default:
            return false;
    }
}

// The side-button hint is updated in any state. In play, the cursor timeout and cell animation run
// every pass. The clock resumes only under the play window, while the play timers also tick under
// a tutorial popup, and the finish bar drains last.
void TPlaySession::Update(uint32_t now) {
    ShowSideButtonHint(now);
    if (s_.Flow->State() != gsGame) return;
    // The keyboard cursor goes off a while after the last cursor key; Space does nothing until
    // a cursor key shows it again.
    if (!KeyCursorShown(s_.Play.Ui, now)) s_.Play.Ui.KeyCursorTime = -1;
    s_.Screen->AnimateCells(now);
    if (PlayWindowOnTop()) {
        s_.Flow->ResumeClock();
        TickPlayTimers(now);
    } else if (TutorialPopupOnTop()) {
        // A tutorial popup is part of play: the board goes on filling and merging under it, so
        // the cell it points at holds what it describes.
        TickPlayTimers(now);
    }
    DrainFinishBar(now);
}

// Layers are drawn bottom to top, with the mouse-over effects only while a piece is hovered.
// LoseLevel reuses this to freeze the board.
void TPlaySession::DrawBoardLayers() {
    const TEffectCanvas canvas = s_.Canvas();
    s_.Screen->DrawFinishBar(canvas);
    DrawKelScreenEffects(canvas, "MemorySurface", s_.LevelEffects);
    s_.Screen->DrawLevelBox(canvas);
    s_.Screen->DrawFlyingPieces(canvas);
    s_.Screen->DrawArrowCursor(canvas);
    if (HoverOnPiece()) s_.Screen->DrawMouseOverEffects(canvas);
}

// In play, the Pharaoh sits over the board layers and under the screen effects. In other states
// only the finish bar is drawn from the board, and the Pharaoh goes over the screen effects.
void TPlaySession::Draw() {
    const TEffectCanvas canvas = s_.Canvas();
    DrawBackgroundByGrid(s_);
    if (s_.Flow->State() == gsGame) {
        DrawBoardLayers();
        s_.Screen->DrawPharaoh(canvas, s_.Windows->TopForm(), true);
        DrawKelScreenEffects(canvas, "MemorySurface", s_.ScreenEffects);
    } else {
        s_.Screen->DrawFinishBar(canvas);
        DrawKelScreenEffects(canvas, "MemorySurface", s_.ScreenEffects);
        s_.Screen->DrawPharaoh(canvas, s_.Windows->TopForm(), false);
    }
    s_.Interface.DrawAll();
    DrawCursor(s_);
}

// Nothing happens outside play or once the level is done. A left press is passed on under any
// window, and LeftMouseDownInGamePlayBox decides whether the board takes it; a right press is
// handled only under the play window and clears the selected cell.
void TPlaySession::BoardMouseDown(const TEvent& event) {
    TGame& game = s_.Play.Game;
    if (s_.Flow->State() != gsGame || s_.Play.Level.LevelDone) return;
    if (event.Button == TMouseButton::mbLeft) {
        LeftMouseDownInGamePlayBox({event.X, event.Y});
        if (s_.Play.Ui.KeyCursorTime > 0)
            s_.Play.Ui.KeyCursorTime = -1;  // a click hides the cursor
    } else if (event.Button == TMouseButton::mbRight && PlayWindowOnTop()) {
        const TCell cell = FoundMouseOverFish({event.X, event.Y});
        Play([&] { s_.Rules->RightMouseDownInGamePlay(cell, s_.Now); });
        game.SelectedCell = TCell{};
        s_.Redraw.FillRect(ClickRedrawArea);
    }
}

// A press outside MouseBoardArea returns before any redraw is marked.
void TPlaySession::LeftMouseDownInGamePlayBox(TPoint point) {
    if (!Inside(point, MouseBoardArea) || s_.Play.Level.LevelDone) return;
    const TCell cell = FoundMouseOverFish(point);
    // Under another window the board takes only the click that closes the tutorial popup
    // pointing at this cell.
    bool takes = PlayWindowOnTop();
    if (!takes) {
        const std::string top = s_.Windows->TopForm();
        // The rules decide whether this cell closes the top window's popup. When it does, the
        // popup is hidden before the click is played, so the click then acts as on the open board.
        takes = s_.Rules->PopupScriptRightClick(cell, top);
        if (takes) s_.Interface.HideModal(top);
    }
    if (takes) {
        // Taken before the click, because ClickOnCell can change the cell. The range test relies
        // on the kinds from fkScarab0 to fkPyramid being consecutive.
        const bool object = s_.Play.Level.Board.CellExists(cell.Col, cell.Row) &&
                            s_.Play.Level.Board.Cell(cell.Col, cell.Row).Kind >= fkScarab0 &&
                            s_.Play.Level.Board.Cell(cell.Col, cell.Row).Kind <= fkPyramid;
        Play([&] { s_.Rules->ClickOnCell(cell, s_.Now); });
        if (object) return;  // objects redraw what they change themselves
    }
    // A click the board did not take still redraws the area.
    s_.Redraw.FillRect(ClickRedrawArea);
}

// `now` comes from the caller: the pass clock for real moves, or the event's time when a stale
// hover reruns this.
void TPlaySession::BoardMouseMove(uint32_t now) {
    if (s_.Flow->State() != gsGame) return;
    Guarded(
        [this] {
            return "Exception error in TKelGameEngine.MouseMove! " +
                   std::to_string(int(s_.Flow->State()));
        },
        [&] {
            TBoardUi& ui = s_.Play.Ui;
            // Leaving the area clears the hover state locally without telling the rules.
            if (!Inside(s_.MousePos, MouseBoardArea)) {
                ui.HoverCell = TCell{};
                ui.HoverStart = 0;
                ui.PreviewGroup.clear();
                return;
            }
            const TCell cell = FoundMouseOverFish(s_.MousePos);
            // No rules call for the same cell, so small moves inside one cell never restart the
            // hover.
            if (cell == ui.HoverCell) return;
            Play([&] { s_.Rules->HoverUpdate(cell, now); });
            s_.Redraw.FillRect(MouseBoardArea);
        });
}

// The cursor keys clamp to columns 1 to BoardColumns and rows 1 to BoardRows; for example, Left at
// column 1 stays at 1. The rules hear of a move only when the cell changed, but any cursor key,
// even at an edge, restarts the cursor time and marks the screen.
void TPlaySession::PlayKeyDown(int key) {
    TGame& game = s_.Play.Game;
    TCell& cursor = s_.Play.Ui.KeyCursor;
    const TCell before = cursor;
    switch (key) {
        case vk::Left:
            cursor.Col = cursor.Col > 1 ? cursor.Col - 1 : cursor.Col;
            break;
        case vk::Right:
            cursor.Col = cursor.Col < BoardColumns ? cursor.Col + 1 : cursor.Col;
            break;
        case vk::Up:
            cursor.Row = cursor.Row > 1 ? cursor.Row - 1 : cursor.Row;
            break;
        case vk::Down:
            cursor.Row = cursor.Row < BoardRows ? cursor.Row + 1 : cursor.Row;
            break;
        case vk::Space:
            // A time of zero or less means the cursor is hidden (set to -1 on timeout or by a
            // click), so Space does nothing.
            if (s_.Play.Ui.KeyCursorTime <= 0) return;
            PressSpaceInGamePlay();
            // Pressing Space keeps the cursor shown by restarting its time.
            s_.Play.Ui.KeyCursorTime = int32_t(s_.Now);
            s_.MarkWholeScreen();
            return;
        case vk::Delete:
            game.SelectedCell = TCell{};
            s_.MarkWholeScreen();
            return;
        default:
            return;
    }
    if (!(cursor == before))
        Guarded("Exception error in TKelGameEngine.!",
                [&] { Play([&] { s_.Rules->HoverUpdate(cursor, s_.Now); }); });
    s_.Play.Ui.KeyCursorTime = int32_t(s_.Now);
    s_.MarkWholeScreen();
}

// The cursor's cell stands in for the clicked cell. The area is redrawn whether or not Space was
// taken.
void TPlaySession::PressSpaceInGamePlay() {
    if (s_.Play.Level.LevelDone) return;
    // Under a tutorial popup Space acts as a click does: only on the cell the popup names, which
    // closes it.
    bool takes = PlayWindowOnTop();
    if (!takes && TutorialPopupOnTop()) {
        const std::string top = s_.Windows->TopForm();
        takes = s_.Rules->PopupScriptRightClick(s_.Play.Ui.KeyCursor, top);
        if (takes) s_.Interface.HideModal(top);
    }
    if (takes) Play([&] { s_.Rules->PressSpaceInGamePlay(s_.Now); });
    s_.Redraw.FillRect(ClickRedrawArea);
}

// dt counts from the previous tick and is clamped to 0 if the clock is behind: a previous tick of
// 1000 and now 1016 give 16, and now 990 gives 0. The mood is read before the play timer so
// FlashPharaohOnDrop can compare it, and the popup check comes before the box-move timer.
void TPlaySession::TickPlayTimers(uint32_t now) {
    const int32_t dt = int32_t(std::max<int64_t>(0, int64_t(now) - int64_t(s_.PreviousTick)));
    // The Pharaoh's mood changes only while the play window is on top, never under a popup.
    const int32_t moodBefore = s_.Play.Game.MoodState;
    Play([&] { s_.Rules->TickGamePlayTimer(now, PlayWindowOnTop()); });
    FlashPharaohOnDrop(moodBefore, now);
    ShowTutorialPopup(now);
    Play([&] { s_.Rules->TickBoxMovePiecesTimer(now, dt); });
}

// Each side button is paired with the hint object it shows.
const TPlaySession::TSideButton TPlaySession::SideButtons[4] = {{"WGame_BMenu", "WGame_HMenu"},
                                                                {"WGame_BHelp", "WGame_HHelp"},
                                                                {"WGame_BMize", "WGame_HMize"},
                                                                {"WGame_BQuit", "WGame_HQuit"}};

// A button counts as hovered only in play under the play window; if buttons overlap, the last
// match in SideButtons wins. A change of button hides the old hint and restarts the rest timer.
// The hint stands 24 px right of the button and is centred on it: a box from 100 to 140 with a
// hint 30 high gives a top of 120 - 15 = 105.
void TPlaySession::ShowSideButtonHint(uint32_t now) {
    constexpr uint32_t RestTime = 400;  // the mouse rests this long before the hint shows
    const auto find = [this](const char* name) {
        return dynamic_cast<TKelInterfaceObject*>(s_.Interface.FindObject(name));
    };
    const TSideButton* hovered = nullptr;
    if (s_.Flow->State() == gsGame && PlayWindowOnTop())
        for (const TSideButton& side : SideButtons)
            if (const TKelInterfaceObject* button = find(side.Button))
                if (button->Visible() && Inside(s_.MousePos, button->ScreenRect())) hovered = &side;
    const auto hintOf = [&find](const TSideButton* side) {
        return side ? dynamic_cast<TKelHint*>(find(side->Hint)) : nullptr;
    };
    if (hovered != hoverButton_) {
        if (TKelHint* left = hintOf(hoverButton_)) left->Hide();
        hoverButton_ = hovered;
        hoverSince_ = now;
        hintShown_ = false;
    }
    // Once for each rest on the button.
    if (!hoverButton_ || hintShown_ || now - hoverSince_ < RestTime) return;
    TKelHint* hint = hintOf(hoverButton_);
    const TKelInterfaceObject* button = find(hoverButton_->Button);
    if (!hint || !button) return;
    const TRect box = button->ScreenRect();
    hint->SetLeft(box.Right + 24);
    hint->SetTop((box.Top + box.Bottom) / 2 - hint->Height() / 2);
    hint->Show(now);
    hintShown_ = true;
}

// Flashes when the mood drops to 0 from any other value, or to 1 from 2 or more: 2 to 1 flashes,
// while 0 to 1 and 1 to 1 do not. The 110-pixel top-left box is marked for redraw.
void TPlaySession::FlashPharaohOnDrop(int32_t moodBefore, uint32_t now) {
    const int32_t mood = s_.Play.Game.MoodState;
    const bool turnedAngry = mood == 0 && moodBefore != 0;
    const bool turnedSad = mood == 1 && moodBefore > 1;
    if (!turnedAngry && !turnedSad) return;
    CreateKelEffectFromFile(s_.ScreenEffects, s_.EffectSources(),
                            {.Name = "PharaohFlash", .File = "efPharaohFlash.xml"}, now);
    s_.Redraw.FillRect({0, 0, 110, 110});
}

// The window is placed from the popup's cell and size before ShowModal. A popup already shown is
// not moved again, and ShownTutorialPopup reruns the same layout for its arrow.
void TPlaySession::ShowTutorialPopup(uint32_t now) {
    const TPopupWindow* popup = s_.Rules->PopupToShow(now, s_.Player.ShowHints);
    if (!popup || s_.Interface.Shown(popup->Name)) return;
    const auto* window =
        dynamic_cast<const TKelInterfaceObject*>(s_.Interface.FindObject(popup->Name));
    if (!window) return;
    const TTutorialLayout layout =
        LayOutTutorialPopup({popup->Col, popup->Row}, window->Width(), window->Height());
    s_.Interface.SetProperty(popup->Name, "Left", std::to_string(layout.Window.X));
    s_.Interface.SetProperty(popup->Name, "Top", std::to_string(layout.Window.Y));
    s_.Interface.ShowModal(popup->Name);
}

void TPlaySession::LevelComplete(uint32_t now) {
    Guarded("Exception error in TKelGameEngine.LevelComplete!", [&] {
        // Once only. The winning move's total and combo word finish first: the quiet passes
        // come back here until they are gone.
        if (s_.Play.Level.Celebrating ||
            IndexOfScreenEffect(s_.ScreenEffects, GroupTotalEffect) >= 0 ||
            IndexOfScreenEffect(s_.ScreenEffects, ComboWordEffect) >= 0)
            return;
        // Celebrating is set only after every step has run, and it is what stops later passes from
        // repeating them.
        SavePlayerStat();
        TGame& game = s_.Play.Game;
        game.AddToHighScore = true;
        game.Mood = 858;
        CreateLevelCompleteEffect(now);
        s_.Sounds.StopAllMusic();
        s_.Sounds.ScheduleSoundEvent("LevelComplete", -1, now);
        s_.Sounds.ScheduleSoundEvent("LevelCompletePharaohScream", -1, now);
        s_.Flow->ToPlay();
        s_.Play.Level.Celebrating = true;
    });
}

void TPlaySession::CreateLevelCompleteEffect(uint32_t now) {
    Guarded("Exception error in TKelGameEngine.CreateLevelCompleteEffect!", [&] {
        // The banner effect's end opens the level map; the words are drawn on it in BannerFont.
        CreateKelEffectFromFile(s_.ScreenEffects, s_.EffectSources(),
                                {.Name = "LevelComplete1",
                                 .File = "efLevelComplete.xml",
                                 .OnEnd = [this](const std::string&) { s_.Flow->ShowLevelMap(); }},
                                now);
        // The words on the banner's plate, in the player's language.
        CreateOutlinedTextEffect(s_.ScreenEffects, s_.EffectSources(),
                                 {.Name = "LevelCompleteWords",
                                  .File = "efLevelCompleteWords.xml",
                                  .Picture = s_.Windows->CaptionOf("WResource_LLevelComplete"),
                                  .FontName = BannerFont},
                                 3, now);
    });
}

void TPlaySession::LoseLevel() {
    Guarded("Exception error in TKelGameEngine.LoseLevel!", [&] {
        // The stat line is written before the board is frozen; with LevelDone unset,
        // SavePlayerStat writes the "lose level" form.
        SavePlayerStat();
        // The board as it stood, without the Pharaoh, the effects and the windows, stays frozen
        // under the game-over window.
        DrawBackgroundByGrid(s_);
        DrawBoardLayers();
        s_.Flow->Pause();
        s_.Flow->DrawBackground();
        // After the paused state's background, which would cover the frozen board.
        s_.Surfaces->DrawSurface("MemorySurface", "Background", 0, 0, nullptr);
        s_.Interface.ShowModal("WGameOver");
        s_.MarkWholeScreen();
        s_.Sounds.StopAllMusic();
        s_.Sounds.ScheduleSoundEvent("LevelFailed", -1, s_.Now);
    });
}

// The bar drains only at mood 0, in play, under the play window, with dt clamped as in
// TickPlayTimers.
void TPlaySession::DrainFinishBar(uint32_t now) {
    if (s_.Play.Game.MoodState != 0 || s_.Flow->State() != gsGame || !PlayWindowOnTop()) return;
    const int32_t dt = int32_t(std::max<int64_t>(0, int64_t(now) - int64_t(s_.PreviousTick)));
    Play([&] { s_.Rules->DrainBar(now, dt); });
}

void TPlaySession::SavePlayerStat() {
    Guarded("Exception error in TKelGameEngine.SavePlayerStat!", [this] {
        const TGame& game = s_.Play.Game;
        // The level's play time without its pauses.
        const int64_t d = std::max<int64_t>(0, int64_t(s_.Now) - int64_t(game.LevelStartTime));
        const std::string time = " in " + std::to_string(d / 60000) + " min. " +
                                 std::to_string((d / 1000) % 60) + " sec.";
        const std::string player = "Player " + s_.Player.CurrentPlayerName;
        const std::string level = std::to_string(game.CurrentLevel);
        s_.Log.WriteLog(s_.Play.Level.LevelDone
                            ? player + " have finished level " + level + time + " Score in level " +
                                  std::to_string(game.Score - game.PrevScore)
                            : player + " lose level " + level + time,
                        "Stat.log");
    });
}

void TPlaySession::RegisterHandlers() {
    THandlers& h = s_.Handlers;
    TGame& game = s_.Play.Game;
    h.Register("WType_BOK_MouseUp", [this] {
        s_.Flow->ToPlay();
        s_.Flow->DrawBackground();
    });
    // Shared by the Menu and Quit side buttons. It does nothing outside play or after the level is
    // done, and it pauses the clock as well as the flow.
    auto openMenu = [this] {
        if (s_.Flow->State() != gsGame || s_.Play.Level.LevelDone) return;
        s_.Interface.ShowModal("WGameMenu");
        s_.Flow->PauseClock();
        s_.Flow->Pause();
        s_.Flow->DrawBackground();
        s_.Redraw.FillRect(ScreenRect);
        s_.Flow->DrawFrame();
    };
    h.Register("WGame_BMenu_MouseUp", openMenu);
    h.Register("WGame_BQuit_MouseUp", openMenu);
    h.Register("WGame_BHelp_MouseUp", [this] {
        s_.Flow->Pause();
        s_.Redraw.FillRect(ScreenRect);
    });
    h.Register("WGame_BMize_MouseUp", [this] {
        // The clock is paused only in play, so changing the window mode elsewhere leaves it as it
        // is.
        if (s_.Flow->State() == gsGame) s_.Flow->PauseClock();
        s_.OptionsWindow->ChangeWindowMode();
    });
    h.Register("WGame_BUndo_MouseUp", [] {});
    h.Register("WGameMenu_BResume_MouseUp", [this] {
        s_.Flow->Resume();
        s_.Flow->DrawBackground();
        s_.Redraw.FillRect(ScreenRect);
        s_.Flow->DrawFrame();
    });
    h.Register("WGameMenu_BInstructions_MouseUp", [this] {
        s_.Flow->ToInstructions();
        s_.Instructions->StartInstructionEffects();
    });
    h.Register("WGameMenu_BQuit_MouseUp", [this] { s_.CloseRequested = true; });
    auto backToPlay = [this] {
        // Acts only when the play window is the top form once the closing window has gone;
        // otherwise nothing happens.
        if (s_.Windows->TopForm() != "WGame") return;
        s_.Flow->ToPlay();
        s_.Redraw.FillRect(ScreenRect);
        s_.Flow->DrawFrame();
    };
    h.Register("WHelp_BClose_MouseUp", backToPlay);
    h.Register("WQuit_BCancel_MouseUp", backToPlay);
    h.Register("WExitToMainMenu_BOk_MouseUp", [this, &game] {
        // The unfinished newest level does not count as reached.
        if (game.SelectedLevel == game.CurrentLevel) --game.CurrentLevel;
        s_.Flow->RestorePrevScore();
        s_.Players->SavePlayerState();
        s_.Interface.HideModalList();
        s_.Interface.ShowModal("WTitle");
        s_.Flow->ToTitle();
        s_.Flow->DrawBackground();
        s_.Redraw.FillRect(ScreenRect);
        s_.Sounds.ChangeMusic(MenuMusic, 1000, 1000, 0, 0);
    });
    h.Register("WGameOver_BOk_MouseUp", [this] { s_.Flow->RestartLevel(); });
    h.Register("WAbortLevel_BOk_MouseUp", [this] { s_.Flow->RestartLevel(); });
    h.Register("WLevelComplete_BOk_MouseUp", [this] { s_.Flow->NextLevel(); });
    h.Register("WGameComplete_BOk_MouseUp", [this, &game] {
        // A name that cleans to empty becomes "Player". The flag is cleared once the score is
        // added, and the high-scores handler runs before the title and high-score windows are
        // stacked.
        std::string name = CleanPlayerName(s_.Windows->CaptionOf("WGameComplete_EName"));
        if (name.empty()) name = "Player";
        s_.Options.PlayerName = name;
        s_.HighScores->AddHighScore(name, game.Score);
        game.AddToHighScore = false;
        s_.Players->SavePlayerState();
        s_.Handlers.Exec("WTitle_BHighScores_MouseUp");
        s_.Interface.HideModalList();
        s_.Interface.ShowModal("WTitle");
        s_.Interface.ShowModal("WHighScores");
    });
    // Unlike the game-complete OK, this adds no score and also moves the flow to the title.
    h.Register("WAfterGameComplete_BOk_MouseUp", [this] {
        s_.Interface.HideModalList();
        s_.Interface.ShowModal("WTitle");
        s_.Interface.ShowModal("WHighScores");
        s_.Flow->ToTitle();
        s_.Flow->DrawBackground();
        s_.Redraw.FillRect(ScreenRect);
    });
}
