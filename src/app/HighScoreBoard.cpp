/*
 * Keeps the high-score tables, one per game mode in highScores_, and shows them in the grid of
 * "WHighScores". LoadHighScoresWithPlayers reads the stored tables and then adds every player's
 * unfinished game marked for the high scores, flagged InProgress. FillHighScores runs that read
 * each time before filling the grid. AddHighScore, ClearAddScore and ClearHighScores change the
 * tables or the players file and save through the user files.
 */
#include "app/HighScoreBoard.h"

#include "app/GameWindows.h"
#include "app/LanguageChoice.h"
#include "app/PlayerProfiles.h"
#include "app/UserFiles.h"
#include "app/persistence/PlayersFile.h"
#include "app/screens/ScreenFlow.h"
#include "core/CoreError.h"
#include "core/KelException.h"
#include "ui/KelGrid.h"

namespace {

// Empty when the child tag is absent.
std::string TagText(const TKelXMLTag& tag, const char* name) {
    const TKelXMLTag* child = tag.FindTag(name);
    return child ? child->Text : std::string();
}

}  // namespace

void THighScoreBoard::Load() {
    // A positive count from LoadHighScores marks the stored tables as damaged.
    highScoresDamaged_ = LoadHighScores(HighScoresPath(), highScores_) > 0;
}

std::string THighScoreBoard::HighScoresPath() const {
    return s_.UserPath("HighScores.dat");
}

void THighScoreBoard::LoadHighScoresWithPlayers() {
    Guarded("Exception error in TKelGameEngine.LoadPlayer!", [this] {
        highScoresDamaged_ = LoadHighScores(HighScoresPath(), highScores_) > 0;
        const TPlayersFile file = s_.Players->PlayersFile();
        // With no players file there are no games in progress, and the first-player dialog is
        // shown instead.
        if (!file.Exists()) {
            s_.Flow->ShowFirstPlayerDialog();
            return;
        }
        const auto document = file.Read();
        const TKelXMLTag* root = PlayersRoot(*document);
        if (!root) return;
        for (int i = 0; i < root->TagCount(); ++i) {
            const TKelXMLTag& player = *root->GetTag(i);
            const TKelXMLTag* state = player.FindTag("CurrentState");
            // A player is skipped with no CurrentState, no CurrentScore, a score of "0", or
            // AddToHighScore other than "true".
            if (!state || !state->FindTag("CurrentScore") ||
                TagText(*state, "CurrentScore") == "0" ||
                TagText(*state, "AddToHighScore") != "true")
                continue;
            const TKelParserAttribute* name = player.FindAttribute("Name");
            if (!name) throw TKelCoreError("a player in progress without a name");
            const std::string mode = TagText(*state, "GameMode");
            // An empty GameMode goes to table 0; otherwise the text's leading number picks the
            // table, so "1" gives table 1.
            THighScores& table =
                highScores_.Of(mode.empty() ? 0 : uint8_t(std::atoi(mode.c_str())));
            const size_t index = InsertHighScore(
                name->Value, ReadDecimal(TagText(*state, "CurrentScore"), "CurrentScore"), table);
            // The returned index marks the inserted row as an unfinished game.
            table[index].InProgress = true;
        }
    });
}

void THighScoreBoard::FillHighScores() {
    Guarded("Exception error in TKelGameEngine.FillHighScores!", [this] {
        TKelGrid* grid = s_.Windows->Grid("WHighScores_GHighScores");
        // The grid is cleared before the tables are read again, so rows are not doubled on a
        // second fill.
        if (grid) grid->Clear();
        LoadHighScoresWithPlayers();
        // The title names the table shown; an empty table says so.
        const uint8_t mode = s_.Play.Game.GameMode;
        // Mode 1 takes the Relax title, every other mode the Action title; an empty resource
        // caption leaves the old title.
        const std::string title = s_.Windows->CaptionOf(mode == 1 ? "WResource_LHighScoresRelax"
                                                                  : "WResource_LHighScoresAction");
        if (!title.empty()) s_.Windows->SetCaption("WHighScores_LTitle", title);
        const THighScores& table = highScores_.Of(mode);
        s_.Windows->SetCaption("WHighScores_LEmpty",
                               table.empty() ? s_.Windows->CaptionOf("WResource_LNoScores") : "");
        if (!grid) return;
        // Each row is rank, name and formatted score, the rank counted from 1: the first entry
        // shows "1".
        for (size_t i = 0; i < table.size(); ++i)
            grid->AddCells("Text=\"" + std::to_string(i + 1) + "\";Text=\"" + table[i].Name +
                           "\";Text=\"" + s_.Language->FormatNumber(table[i].Score) + "\";");
    });
}

bool THighScoreBoard::HighScoresEmpty() {
    return highScores_.Of(s_.Play.Game.GameMode).empty();
}

void THighScoreBoard::AddHighScore(const std::string& name, int32_t score) {
    // The table of the current game mode gets the score, and the tables are saved at once.
    InsertHighScore(name, score, highScores_.Of(s_.Play.Game.GameMode));
    s_.Files->SaveHighScoresFile();
}

void THighScoreBoard::ClearAddScore() {
    Guarded("Exception error in TKelGameEngine.ClearAddScore!", [this] {
        const TPlayersFile file = s_.Players->PlayersFile();
        if (!file.Exists()) return;
        // Every player's AddToHighScore flag in the file is set to "false", so their games stop
        // appearing in the tables.
        s_.Play.Game.AddToHighScore = false;
        const auto document = file.Read();
        if (const TKelXMLTag* root = PlayersRoot(*document))
            for (int i = 0; i < root->TagCount(); ++i)
                if (const TKelXMLTag* state = root->GetTag(i)->FindTag("CurrentState"))
                    if (TKelXMLTag* add = state->FindTag("AddToHighScore")) add->SetText("false");
        s_.Files->WritePlayers(file, *document);
    });
}

void THighScoreBoard::ClearHighScores() {
    // Only the current mode's table is emptied; the players' in-progress games are taken out too,
    // so the next fill does not add them back.
    highScores_.Of(s_.Play.Game.GameMode).clear();
    ClearAddScore();
    s_.Files->SaveHighScoresFile();
    if (TKelGrid* grid = s_.Windows->Grid("WHighScores_GHighScores")) grid->Clear();
    s_.Windows->SetCaption("WHighScores_LEmpty", s_.Windows->CaptionOf("WResource_LNoScores"));
}
