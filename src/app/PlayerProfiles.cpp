/*
 * Keeps the players file in step with the game's current player and the list of "WChangePlayer":
 * the file is a "PlayersListXML" root whose "CurrentPlayer" attribute is an index among its
 * "Player" tags, each named by its "Name" attribute. Each change reads the whole document, edits
 * it and writes it back through the user files. Most operations do nothing when the file does not
 * exist, and SelectPlayer and a successful RenamePlayer end by loading the current player again.
 * Errors inside the guarded parts are reported under each method's own message.
 */
#include "app/PlayerProfiles.h"

#include "app/GameWindows.h"
#include "app/HighScoreBoard.h"
#include "app/UserFiles.h"
#include "app/persistence/PlayersFile.h"
#include "app/screens/ScreenFlow.h"
#include "core/KelException.h"
#include "ui/KelGrid.h"

namespace {

constexpr const char* PlayersGrid = "WChangePlayer_GPlayers";

// An attribute that exists is overwritten, any other is added, so a tag never ends up with two of
// the same name.
void SetAttribute(TKelXMLTag& tag, const std::string& name, const std::string& value) {
    if (TKelParserAttribute* attribute = tag.FindAttribute(name))
        attribute->SetValue(value);
    else
        tag.AddAttribute(name, value);
}

}  // namespace

TPlayersFile TPlayerProfiles::PlayersFile() const {
    return TPlayersFile(s_.UserPath("players.dat"));
}

void TPlayerProfiles::LoadPlayer() {
    Guarded("Exception error in TKelGameEngine.LoadPlayer!", [this] {
        TGame& game = s_.Play.Game;
        const TPlayersFile file = PlayersFile();
        std::string kept;
        // The file is read only when it exists; no file and a null document both lead to the
        // first-player dialog below.
        const auto document = file.Exists() ? s_.Files->ReadPlayersOrSetAside(file, kept) : nullptr;
        if (!document) {
            s_.Player.CurrentPlayerName.clear();
            s_.Interface.ShowModal("WYourName");
            s_.Windows->SetCaption("WYourName_EYourName", "");
            // A new player starts with instructions and hints on, no high-score entry for the
            // game, and the hints box unchecked to match.
            s_.Player.ShowInstructions = s_.Player.ShowHints = true;
            game.AddToHighScore = false;
            s_.Interface.SetProperty("WOptions_CBHintsOff", "Checked", "false");
            // Over the first player's dialog: why the players are gone, and where they are kept.
            if (!kept.empty())
                s_.Files->ShowFileProblem("WResource_LFileDamagedTitle",
                                          "WResource_LPlayersDamaged", kept);
            return;
        }
        if (const TKelXMLTag* root = PlayersRoot(*document)) {
            // A file without a current player opens the name dialog but keeps the player's flags,
            // and the option boxes below are left as they are.
            if (CurrentPlayerIndex(*root) == -1) {
                s_.Player.CurrentPlayerName.clear();
                s_.Interface.ShowModal("WYourName");
                s_.Windows->SetCaption("WYourName_EYourName", "");
                return;
            }
            if (const TKelXMLTag* player = root->GetTag(CurrentPlayerChild(*root))) {
                // The last argument is one less than the count of path points, 9 for ten.
                ReadPlayerState(*player, game, s_.Player, int32_t(s_.PathPoints.size()) - 1);
                s_.Flow->UpdateWelcomeCaption();
            }
        }
        // The boxes show the flags inverted: hints on leaves "HintsOff" unchecked, and the same
        // for instructions.
        s_.Interface.SetProperty("WOptions_CBHintsOff", "Checked",
                                 s_.Player.ShowHints ? "false" : "true");
        s_.Interface.SetProperty("WInstructions_CBInstructionsOff", "Checked",
                                 s_.Player.ShowInstructions ? "false" : "true");
    });
}

void TPlayerProfiles::SavePlayerState() {
    const TGame& game = s_.Play.Game;
    const TPlayersFile file = PlayersFile();
    // With no file or no current name nothing is saved, and no message is shown since the check
    // comes before the guarded part.
    if (!file.Exists() || s_.Player.CurrentPlayerName.empty()) return;
    Guarded("Exception error in TKelGameEngine.SavePlayerState!", [&] {
        const auto document = file.Read();
        if (const TKelXMLTag* root = PlayersRoot(*document))
            for (int i = 0; i < root->TagCount(); ++i) {
                TKelXMLTag& player = *root->GetTag(i);
                const TKelParserAttribute* name = player.FindAttribute("Name");
                // Every "Player" tag carrying the current name gets the state, so players sharing
                // a name all receive it.
                if (player.Name == "Player" && name && name->Value == s_.Player.CurrentPlayerName)
                    WritePlayerState(player, game, s_.Player);
            }
        s_.Files->WritePlayers(file, *document);
    });
}

void TPlayerProfiles::MakeNewPlayersFile() {
    Guarded("TKelGameEngine.MakeNewPlayersFile!", [this] {
        const TPlayersFile file = PlayersFile();
        // A file that still holds players is kept beside the new one: reaching the first-player
        // dialog with a list that could not be read must not cost every player their game.
        if (file.Exists()) {
            try {
                const auto old = file.Read();
                const TKelXMLTag* root = PlayersRoot(*old);
                // A list with no "Player" tag left is overwritten without a backup.
                if (root && root->FindTag("Player")) file.Backup();
            } catch (const std::exception&) {
                file.Backup();  // unreadable now, perhaps not for a person
            }
        }
        TKelParser document;
        TKelXMLTag* root = document.AddTag("PlayersListXML");
        // The new file holds one player, the current name, at index 0.
        root->AddAttribute("CurrentPlayer", "0");
        root->AddTag("Player")->AddAttribute("Name", s_.Player.CurrentPlayerName);
        s_.Files->WritePlayers(file, document);
    });
}

bool TPlayerProfiles::AddNewPlayer(const std::string& name) {
    const TPlayersFile file = PlayersFile();
    if (!file.Exists()) return false;
    return Guarded("Exception error in TKelGameEngine.AddNewPlayer!", [&] {
        const auto document = file.Read();
        if (TKelXMLTag* root = PlayersRoot(*document)) {
            // A name already in the list opens "WPlayerExist" and returns false before anything is
            // written.
            if (FindPlayer(*root, name)) {
                s_.Interface.ShowModal("WPlayerExist");
                return false;
            }
            // The new player is appended last and does not become current; the list's selection
            // stays on the current index.
            root->AddTag("Player")->AddAttribute("Name", name);
            if (TKelGrid* grid = s_.Windows->Grid(PlayersGrid)) {
                grid->AddCells("Text=\"" + name + "\";");
                grid->SetPosition(CurrentPlayerIndex(*root));
            }
        }
        s_.Files->WritePlayers(file, *document);
        return true;
    });
}

void TPlayerProfiles::SelectPlayer(const std::string& name) {
    const TPlayersFile file = PlayersFile();
    if (!file.Exists()) return;
    Guarded("Exception error in TKelGameEngine.SelectPlayer!", [&] {
        const auto document = file.Read();
        if (TKelXMLTag* root = PlayersRoot(*document)) {
            const int index = IndexOfPlayer(*root, name);
            // An unknown name leaves the current player and the index untouched, but the caption
            // is refreshed and the file written anyway.
            if (index >= 0) {
                s_.Player.CurrentPlayerName = name;
                SetAttribute(*root, "CurrentPlayer", std::to_string(index));
            }
        }
        s_.Flow->UpdateWelcomeCaption();
        s_.Files->WritePlayers(file, *document);
    });
    // Runs after the guarded part whatever its outcome, so the game takes the state of the player
    // the file now names.
    LoadPlayer();
}

bool TPlayerProfiles::RenamePlayer(const std::string& name) {
    const TPlayersFile file = PlayersFile();
    // Without a file the rename counts as done, though nothing changes and nothing is loaded.
    if (!file.Exists()) return true;
    const bool renamed = Guarded("Exception error in TKelGameEngine.RenamePlayer!", [&] {
        const auto document = file.Read();
        TKelXMLTag* root = PlayersRoot(*document);
        if (root && CurrentPlayerIndex(*root) != -1) {
            // The check covers every player, the current one included, so renaming to the name
            // already held also stops with "WPlayerExist".
            if (FindPlayer(*root, name)) {
                s_.Interface.ShowModal("WPlayerExist");
                return false;
            }
            // The player the game took as current, also when the index is out of range.
            if (TKelXMLTag* player = root->GetTag(CurrentPlayerChild(*root)))
                SetAttribute(*player, "Name", name);
        }
        s_.Flow->UpdateWelcomeCaption();
        s_.Files->WritePlayers(file, *document);
        return true;
    });
    // Only a rename that was written reloads the player; a refused one leaves the game as it was.
    if (renamed) LoadPlayer();
    return renamed;
}

void TPlayerProfiles::DeletePlayer(const std::string& name) {
    const TPlayersFile file = PlayersFile();
    if (!file.Exists()) return;
    Guarded("Exception error in TKelGameEngine.DeletePlayer!", [&] {
        const auto document = file.Read();
        if (TKelXMLTag* root = PlayersRoot(*document)) {
            const int index = IndexOfPlayer(*root, name);
            // A name not in the file ends the guarded part before anything is written.
            if (index < 0) return;
            root->DeleteTag(index);
            // The first player left becomes current, in the file and in the game alike (the
            // list's selection still names the player just deleted).
            const TKelXMLTag* first = root->GetTag(0);
            const TKelParserAttribute* name = first ? first->FindAttribute("Name") : nullptr;
            s_.Player.CurrentPlayerName = name ? name->Value : "";
            // The index is reset to 0 even when no player is left, and the current name is then
            // cleared.
            SetAttribute(*root, "CurrentPlayer", "0");
        }
        s_.Files->WritePlayers(file, *document);
    });
}

void TPlayerProfiles::FillPlayersGrid() {
    const TPlayersFile file = PlayersFile();
    if (!file.Exists()) return;
    Guarded("Exception error in TKelGameEngine.FillPlayersGrid!", [&] {
        const auto document = file.Read();
        TKelGrid* grid = s_.Windows->Grid(PlayersGrid);
        if (!grid) return;
        grid->Clear();
        const TKelXMLTag* root = PlayersRoot(*document);
        if (!root) return;
        // One row per tag that has a "Name", in the file's order.
        for (int i = 0; i < root->TagCount(); ++i)
            if (const TKelParserAttribute* name = root->GetTag(i)->FindAttribute("Name"))
                grid->AddCells("Text=\"" + name->Value + "\";");
        // The list's selection follows the file's current index.
        grid->SetPosition(CurrentPlayerIndex(*root));
    });
}

std::string TPlayerProfiles::SelectedPlayer() const {
    const TKelGrid* grid = s_.Windows->Grid(PlayersGrid);
    // Without the grid the result is an empty name.
    return grid ? grid->SelectedText() : std::string();
}
