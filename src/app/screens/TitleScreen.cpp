// The title's handlers: starting or continuing a game, the players, the high scores, the options,
// the language, the extra title buttons and the file-problem notice.
#include "app/screens/TitleScreen.h"

#include "app/FrameParts.h"
#include "app/GameWindows.h"
#include "app/HighScoreBoard.h"
#include "app/LanguageChoice.h"
#include "app/OptionsWindow.h"
#include "app/PlayerProfiles.h"
#include "app/UserFiles.h"
#include "app/persistence/PlayerName.h"
#include "app/screens/ScreenFlow.h"
#include "core/KelException.h"

// Draws the background tiles first, then every interface window over them, and the cursor last so
// that it stays above all windows.
void TTitleScreen::Draw() {
    DrawBackgroundByGrid(s_);
    s_.Interface.DrawAll();
    DrawCursor(s_);
}

void TTitleScreen::RegisterHandlers() {
    THandlers& h = s_.Handlers;
    TGame& game = s_.Play.Game;
    // A current level above 0 means there is progress to continue, so the player chooses between
    // it and a new game; otherwise the mode choice opens at once.
    h.Register("WTitle_BStartGame_MouseUp", [this, &game] {
        s_.Interface.ShowModal(game.CurrentLevel > 0 ? "WContinue" : "WSelectGameMode");
    });
    h.Register("WContinue_BNewGame_MouseUp", [this, &game] {
        // Both the current and the selected level go back to 0 before the mode is chosen, so a
        // later press of Start no longer offers to continue.
        game.CurrentLevel = game.SelectedLevel = 0;
        s_.Interface.ShowModal("WSelectGameMode");
    });
    h.Register("WContinue_BPlaySaved_MouseUp", [this] {
        // The level map is opened inside Guarded with the message that is reported if it throws.
        Guarded("Exception error in TKelGameEngine.WContinue_BPlaySaved_MouseUp!",
                [this] { s_.Flow->ShowLevelMap(); });
    });
    h.Register("WContinue_BCancel_MouseUp", [] {});
    h.Register("WSelectGameMode_BAction_MouseUp", [this, &game] {
        // Mode 0 is the action game and mode 1 the relaxed game; the mode is set before the first
        // level starts.
        game.GameMode = 0;
        s_.Flow->StartFirstLevel();
    });
    h.Register("WSelectGameMode_BRelax_MouseUp", [this, &game] {
        game.GameMode = 1;
        s_.Flow->StartFirstLevel();
    });
    h.Register("WTitle_BHighScores_MouseUp", [this, &game] {
        // Only the button for the other mode is shown: in mode 0 "view relax" is visible and "view
        // action" is hidden, and in mode 1 the reverse. The table is then filled for the current
        // mode.
        s_.Interface.SetProperty("WHighScores_BViewAction", "Visible",
                                 game.GameMode == 1 ? "true" : "false");
        s_.Interface.SetProperty("WHighScores_BViewRelax", "Visible",
                                 game.GameMode == 0 ? "true" : "false");
        s_.HighScores->FillHighScores();
    });
    h.Register("WTitle_BChangePlayer_MouseUp", [this] {
        s_.Players->FillPlayersGrid();
        // The name before the change is kept so that Cancel in the player window can restore it.
        s_.Player.NameBeforeChange = s_.Player.CurrentPlayerName;
        s_.Players->LoadPlayer();
    });
    h.Register("WTitle_BQuit_MouseUp", [this] {
        // The player's state is saved before the close is requested.
        s_.Players->SavePlayerState();
        s_.CloseRequested = true;
    });
    // "More games" leads to the project's web page (set when the game is configured).
    h.Register("WTitle_LBrontelLink_MouseUp", [this] { s_.Os.System.OpenLink(TERVOLIN_HOMEPAGE); });
    h.Register("AddLogoMouseUp", [this] { s_.Windows->OpenLogoLink(); });
    h.Register("WFileProblem_BClose_MouseUp", [this] {
        // The notice is hidden before the next problem is asked for, so each file problem is shown
        // on its own.
        s_.Interface.HideModal("WFileProblem");
        s_.Files->ShowNextFileProblem();
    });
    RegisterPlayerHandlers();
    RegisterSettingsHandlers();
}

void TTitleScreen::RegisterPlayerHandlers() {
    THandlers& h = s_.Handlers;
    TGame& game = s_.Play.Game;
    h.Register("WHighScores_BViewAction_MouseUp", [this, &game] {
        // Sets the game's mode itself, not only the table's view, and refills the table for it.
        game.GameMode = 0;
        s_.HighScores->FillHighScores();
    });
    h.Register("WHighScores_BViewRelax_MouseUp", [this, &game] {
        game.GameMode = 1;
        s_.HighScores->FillHighScores();
    });
    h.Register("WHighScores_BClear_MouseUp", [this] {
        // The confirmation opens only when there is something to clear.
        if (!s_.HighScores->HighScoresEmpty()) s_.Interface.ShowModal("WClearHighScores");
    });
    h.Register("WClearHighScores_BOk_MouseUp", [this] { s_.HighScores->ClearHighScores(); });
    h.Register("WYourName_BOk_MouseUp", [this] {
        const std::string name = CleanPlayerName(s_.Windows->CaptionOf("WYourName_EYourName"));
        // A name that is empty once cleaned leaves the window open and changes nothing.
        if (name.empty()) return;
        s_.Player.CurrentPlayerName = name;
        s_.Flow->UpdateWelcomeCaption();
        s_.Players->MakeNewPlayersFile();
        s_.Interface.HideTopModal();
    });
    h.Register("WNewPlayer_BOk_MouseUp", [this] {
        const std::string name = CleanPlayerName(s_.Windows->CaptionOf("WNewPlayer_ENewPlayer"));
        if (name.empty()) return;
        // If the player cannot be added, every window stays as it is; only the edit box is
        // emptied, which happens in both cases.
        if (s_.Players->AddNewPlayer(name)) {
            s_.Players->SelectPlayer(name);
            // On success all windows are closed and the title is rebuilt from the background up,
            // with the new player selected.
            s_.Interface.HideModalList();
            s_.Flow->ToTitle();
            s_.Flow->DrawBackground();
            s_.Interface.ShowModal("WTitle");
        }
        s_.Windows->SetCaption("WNewPlayer_ENewPlayer", "");
    });
    // Shared by Done, a press on the grid and a double click: a selected row becomes the player,
    // no selection opens the first-player dialog, and the player is loaded in both cases.
    auto done = [this] {
        const std::string selection = s_.Players->SelectedPlayer();
        if (!selection.empty())
            s_.Players->SelectPlayer(selection);
        else
            s_.Flow->ShowFirstPlayerDialog();
        s_.Players->LoadPlayer();
    };
    h.Register("WChangePlayer_BDone_MouseUp", done);
    h.Register("WChangePlayer_GPlayers_MouseDown", done);
    h.Register("WChangePlayer_GPlayers_DblClick", [this, done] {
        done();
        // A double click also closes the player window.
        s_.Interface.HideTopModal();
    });
    h.Register("WChangePlayer_BCancel_MouseUp", [this] {
        // Goes back to the name saved when the player window was opened.
        s_.Player.CurrentPlayerName = s_.Player.NameBeforeChange;
        s_.Players->SelectPlayer(s_.Player.CurrentPlayerName);
        s_.Players->LoadPlayer();
    });
    h.Register("WChangePlayer_BDelete_MouseUp", [this] {
        // The confirmation opens only when a row is selected.
        if (!s_.Players->SelectedPlayer().empty()) s_.Interface.ShowModal("WDelete");
    });
    h.Register("WDelete_BOk_MouseUp", [this] {
        const std::string selection = s_.Players->SelectedPlayer();
        if (selection.empty()) return;
        s_.Players->DeletePlayer(selection);
        // If no current player is left after the deletion, the first-player dialog opens;
        // otherwise the grid is refilled and the confirmation closes.
        if (!s_.Player.CurrentPlayerName.empty()) {
            s_.Players->FillPlayersGrid();
            s_.Interface.HideTopModal();
        } else {
            s_.Flow->ShowFirstPlayerDialog();
        }
    });
    h.Register("WChangePlayer_BRename_MouseUp", [this] {
        // The caption's setter puts the caret after the last character.
        s_.Windows->SetCaption("WRenamePlayer_EPlayerName", s_.Player.CurrentPlayerName);
        s_.Windows->FocusObject("WRenamePlayer", "WRenamePlayer_EPlayerName");
    });
    h.Register("WRenamePlayer_BOk_MouseUp", [this] {
        const std::string name =
            CleanPlayerName(s_.Windows->CaptionOf("WRenamePlayer_EPlayerName"));
        if (name.empty()) return;
        // Keeping the same name only closes the window.
        if (name == s_.Player.CurrentPlayerName) {
            s_.Interface.HideTopModal();
            return;
        }
        // If the player being renamed is the one that was current when the player window opened,
        // the saved name follows the rename, so Cancel restores the renamed player and not the old
        // name.
        if (s_.Player.NameBeforeChange == s_.Player.CurrentPlayerName)
            s_.Player.NameBeforeChange = name;
        // When the rename fails the window stays open.
        if (s_.Players->RenamePlayer(name)) {
            s_.Players->FillPlayersGrid();
            s_.Interface.HideTopModal();
        }
    });
}

void TTitleScreen::RegisterSettingsHandlers() {
    THandlers& h = s_.Handlers;
    h.Register("WOptions_BOk_MouseUp", [this] { s_.OptionsWindow->ApplyOptionsWindow(); });
    h.Register("WOptions_BCancel_MouseUp", [this] { s_.OptionsWindow->ResetOptionsWindow(); });
    // true selects the music slider and false the sound slider.
    h.Register("WOptions_SMusicVolume_Change",
               [this] { s_.OptionsWindow->ApplyVolumeSlider(true); });
    h.Register("WOptions_SSoundVolume_Change",
               [this] { s_.OptionsWindow->ApplyVolumeSlider(false); });
    h.Register("WLanguage_BOk_MouseUp", [this] { s_.Language->ChooseLanguage(); });
}
