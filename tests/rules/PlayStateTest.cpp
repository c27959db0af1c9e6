/*
 * Tests two steps of preparing a level on a TPlayState. The first fills board, level and game
 * fields with non-default values, runs ClearPlayState, and checks what is reset and what is left
 * as it was. The second seeds leftover jump balls and extras, runs PlaceLevelObjects with a
 * TLevelSetUp, and compares the ordered list of events it returns and the board it leaves with the
 * expected ones.
 */
#include "rules/PlayState.h"

#include <gtest/gtest.h>

#include <tuple>

TEST(PlayStateTest, ClearingResetsTheLevelButKeepsWhatTheSetUpOverwrites) {
    TPlayState play;
    TBoard& board = play.Level.Board;
    board.SetCellExists(3, 3, true);
    board.SetCellExists(3, 4, true);
    // Links are counted here so that the Neighbour check after clearing shows that clearing leaves
    // no link for the cell.
    board.CountLevelNeighbours();
    TFish& fish = board.Cell(3, 3);
    fish.Type = 1;
    fish.Color = 2;
    fish.Has = {false, true, true, false};
    fish.MergeTime = 900;
    fish.Kind = fkCobra;
    // The chained assignment sets both fields to 40, so the -1 check after clearing shows that
    // each one was reset.
    fish.SlideTime = fish.SlideTarget.X = 40;
    fish.InGroup = true;
    play.Level.LevelDone = true;
    play.Level.BombPlaces = {{1, 1}};
    play.Level.CompleteOn = {{2, 2}};
    play.Level.CompleteFishes = {{0, 0}};
    play.Level.BonusGemWeights = {1, 2, 3};
    play.Level.PopupWindows = {{"A", 1, 1}};
    play.Game.SelectedCell = {3, 3};
    play.Game.SmartCount = 4;
    play.Game.MoveMade = true;
    play.Game.BoardCheckDue = true;
    play.Game.Mood = 10;
    play.Game.MoodState = 1;

    // fish and board are references into play, so the checks below read the cleared state.
    ClearPlayState(play);
    EXPECT_FALSE(play.Level.LevelDone);
    EXPECT_FALSE(board.CellExists(3, 3));
    EXPECT_TRUE(board.Neighbour(3, 3, 4).IsNone());
    EXPECT_EQ(fish.Kind, fkNormal);
    EXPECT_EQ(std::tuple(fish.MergeTime, fish.SlideTime, fish.SlideTarget.X),
              std::tuple(-1, -1, -1));
    EXPECT_FALSE(fish.InGroup);
    // A cell's Type, Color and Has survive clearing, while kind, timers, slide and group flags do
    // not.
    EXPECT_EQ(std::tuple(fish.Type, fish.Color), std::tuple(1, 2));
    EXPECT_TRUE(fish.Has[1] && fish.Has[2]);
    for (bool empty : {play.Level.BombPlaces.empty(), play.Level.CompleteOn.empty(),
                       play.Level.CompleteFishes.empty(), play.Level.BonusGemWeights.empty(),
                       play.Level.PopupWindows.empty()})
        EXPECT_TRUE(empty);
    EXPECT_TRUE(play.Game.SelectedCell.IsNone());
    EXPECT_EQ(play.Game.SmartCount, 0);
    EXPECT_FALSE(play.Game.MoveMade);
    EXPECT_FALSE(play.Game.BoardCheckDue);
    EXPECT_EQ(std::tuple(play.Game.Mood, play.Game.MoodState),
              std::tuple(StartMood, StartMoodState));
}

TEST(PlayStateTest, PlacingTheLevelsObjectsAnswersWhatTheScreenShows) {
    TPlayState play;
    TBoard& board = play.Level.Board;
    // Objects shed jump balls and extras left from before; fishkas keep theirs.
    for (TCell cell : {TCell{4, 4}, TCell{5, 5}, TCell{6, 6}, TCell{7, 7}}) {
        board.Cell(cell.Col, cell.Row).JumpBall = true;
        board.Cell(cell.Col, cell.Row).Extras = feBonusGem;
    }
    board.Cell(4, 4).Kind = fkScarab60;
    board.Cell(5, 5).Kind = fkCobra;
    board.Cell(6, 6).Kind = fkPyramid;
    TLevelSetUp setUp;
    setUp.Scarabs = {{4, 4}};
    setUp.Cobras = {{5, 5}};
    setUp.Pyramids = {{6, 6}};
    // Has[i] maps to bit i-1 of Pieces: the jumper's Has[1] and Has[3] give 0b101, and the ghost's
    // Has[2] gives 0b010.
    TPutFish jumper{
        .Cell = {2, 2}, .Fish = {1, 0}, .Has = {false, true, false, true}, .Jump = true};
    TPutFish ghost{.Cell = {3, 2}, .Fish = {0, 1}, .Has = {false, false, true}, .Ghost = true};
    setUp.PutFishes = {jumper, ghost};

    TFishkaTypes types(2);
    types[0].PieceCount = 3;
    types[1].PieceCount = 3;
    // The time 5000 stamps every effect event and becomes the cobra's TurnStart.
    const TPlayEvents events = PlaceLevelObjects(play, types, setUp, 5000);
    // Objects come first in set-up order (scarab, cobra, pyramid), and only the cobra and pyramid
    // also get an effect event. A jump ball's effect event comes before its cell's change event.
    const TPlayEvents expected{
        TCellChangedEvent{{4, 4}, {.Kind = fkScarab60}},
        TCellChangedEvent{{5, 5}, {.Kind = fkCobra}},
        TCellEffectEvent{{5, 5}, TCellEffect::Cobra, 5000},
        TCellChangedEvent{{6, 6}, {.Kind = fkPyramid}},
        TCellEffectEvent{{6, 6}, TCellEffect::Pyramid, 5000},
        TCellEffectEvent{{2, 2}, TCellEffect::JumpBall, 5000},
        TCellChangedEvent{{2, 2}, {.Kind = fkNormal, .Type = 1, .Color = 0, .Pieces = 0b101}},
        TCellChangedEvent{{3, 2}, {.Kind = fkGhost, .Type = 0, .Color = 1, .Pieces = 0b010}},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(board.Cell(5, 5).TurnStart, 5000);  // the cobra begins to turn
    for (TCell object : {TCell{4, 4}, TCell{5, 5}, TCell{6, 6}}) {
        const TFish& fish = board.Cell(object.Col, object.Row);
        EXPECT_FALSE(fish.JumpBall) << object.Col;
        EXPECT_EQ(fish.Extras, 0) << object.Col;
        // Placing an object sets Type to 0, whereas the untouched cell (7, 7) keeps Type -1.
        EXPECT_EQ(fish.Type, 0) << object.Col;  // objects never count as empty cells
    }
    // Cell (7, 7) is in no set-up list, so its leftover jump ball and bonus gem remain.
    EXPECT_TRUE(board.Cell(7, 7).JumpBall);
    EXPECT_EQ(board.Cell(7, 7).Extras, feBonusGem);
    EXPECT_EQ(board.Cell(7, 7).Type, -1);
    EXPECT_TRUE(board.Cell(2, 2).JumpBall);
    EXPECT_EQ(board.Cell(2, 2).Has, jumper.Has);
    EXPECT_EQ(board.Cell(3, 2).Kind, fkGhost);
    EXPECT_EQ(std::tuple(board.Cell(3, 2).Type, board.Cell(3, 2).Color), std::tuple(0, 1));
}
