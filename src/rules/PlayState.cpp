// Resetting the play state and placing a level's fixed objects and pieces.
#include "rules/PlayState.h"

#include <algorithm>

namespace {

// Counts as an object every kind numbered from fkScarab0 to fkPyramid inclusive.
bool IsObject(const TFish& fish) {
    return fish.Kind >= fkScarab0 && fish.Kind <= fkPyramid;
}

}  // namespace

void ClearPlayState(TPlayState& play) {
    TLevel& level = play.Level;
    level.LevelDone = false;
    level.Celebrating = false;
    TGame& game = play.Game;
    game.SelectedCell = game.LastMoveCell = TCell{};
    play.Ui.HoverCell = TCell{};
    play.Ui.PreviewGroup.clear();
    play.Ui.WillCompleteShown = false;
    game.ImpactSound = false;
    // Every cell is marked absent and set plain, with no merge, slide or group. The fish's other
    // fields keep their values until a level sets them.
    for (int col = 1; col <= BoardColumns; ++col) {
        for (int row = 1; row <= BoardRows; ++row) {
            level.Board.SetCellExists(col, row, false);
            TFish& fish = level.Board.Cell(col, row);
            fish.Kind = fkNormal;
            fish.MergeTime = -1;
            fish.SlideTarget.X = -1;
            fish.SlideTime = -1;
            fish.InGroup = false;
        }
    }
    // The neighbour counts are recounted once the whole grid is absent.
    level.Board.CountLevelNeighbours();
    level.BombPlaces.clear();
    level.CompleteFishes.clear();
    level.CompleteOn.clear();
    level.BonusGemWeights.clear();
    level.PopupWindows.clear();
    level.HintPath.clear();
    // Set to -1 so the first scarab click of a level is never blocked.
    level.LineMovingUntil = -1;
    play.Game.SmartCount = 0;
    play.Game.MoveMade = false;
    play.Game.BoardCheckDue = false;
    play.Game.Mood = StartMood;
    play.Game.MoodState = StartMoodState;
}

// Stores the half height of the picture chosen for the look on the fish, then queues the look
// change for the screen.
void ShowCell(TPlayState& play, const TFishkaTypes& types, TCell cell, TPlayEvents& events) {
    TFish& fish = play.Level.Board.Cell(cell.Col, cell.Row);
    const TCellLook look = LookOf(fish, types);
    fish.ShownHalfHeight = play.Pictures.Of(look).HalfHeight;
    events.emplace_back(TCellChangedEvent{cell, look});
}

// Covers every cell of the grid, absent ones included.
TPlayEvents ShowEveryCell(TPlayState& play, const TFishkaTypes& types) {
    TPlayEvents events;
    for (int col = 1; col <= BoardColumns; ++col)
        for (int row = 1; row <= BoardRows; ++row) ShowCell(play, types, {col, row}, events);
    return events;
}

TPlayEvents PlaceLevelObjects(TPlayState& play, const TFishkaTypes& types, const TLevelSetUp& setUp,
                              uint32_t now) {
    TBoard& board = play.Level.Board;
    // Objects already on the board lose their jump ball and extras before the level's pieces are
    // put.
    for (int col = 1; col <= BoardColumns; ++col) {
        for (int row = 1; row <= BoardRows; ++row) {
            TFish& fish = board.Cell(col, row);
            if (!IsObject(fish)) continue;
            fish.JumpBall = false;
            fish.Extras = 0;
        }
    }
    PutFishes(board, setUp.PutFishes);
    GiveObjectsAType(board);

    TPlayEvents events;
    std::vector<TCell> started;  // a cell listed twice starts its effect once
    // Every listed cell is shown. Only cells that actually hold a cobra or pyramid start an
    // effect. The kind is read from the board, not taken from the list, so scarabs are only shown.
    for (const auto* cells : {&setUp.Scarabs, &setUp.Cobras, &setUp.Pyramids})
        for (const TCell& cell : *cells) {
            ShowCell(play, types, cell, events);
            TFish& fish = board.Cell(cell.Col, cell.Row);
            if ((fish.Kind != fkCobra && fish.Kind != fkPyramid) ||
                std::find(started.begin(), started.end(), cell) != started.end())
                continue;
            started.push_back(cell);
            // The stored TurnStart is what CobraDirection later measures the cobra's facing from.
            fish.TurnStart = now;
            events.emplace_back(TCellEffectEvent{
                cell, fish.Kind == fkCobra ? TCellEffect::Cobra : TCellEffect::Pyramid, now});
        }
    for (const TPutFish& piece : setUp.PutFishes) {
        // A jump piece's effect event comes before the cell is shown.
        if (piece.Jump)
            events.emplace_back(TCellEffectEvent{piece.Cell, TCellEffect::JumpBall, now});
        ShowCell(play, types, piece.Cell, events);
    }
    return events;
}
