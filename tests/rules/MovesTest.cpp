/*
 * Checks moves on the board through TPlayRules. Clicks, key presses and hovering select cells and
 * preview a merge, and PutFishInsideFish starts the merge itself. An accepted move schedules its
 * steps on the fishkas instead of applying them at once. The destination's Will holds the merged
 * pieces at once while Has changes only when MergeTime comes, the source carries a RemoveTime, and
 * completed fishkas get a BreakTime and a RemoveTime. RunUntil moves the fixture's clock forward
 * to apply the steps that are due, and Out() records the sounds, flights, effects and group
 * bonuses ordered along the way; timings count from Start, where now_ begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "support/PlayRulesFixture.h"

using MovesTest = PlayRulesTest;

TEST_F(MovesTest, ACompletingMoveMergesAtThreeHundredAndEmptiesTheSourceAtTwoHundred) {
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 0, "23");
    // A first click on a fishka selects it.
    rules_.ClickOnCell({4, 4}, now_);
    EXPECT_EQ(play_.Game.SelectedCell, (TCell{4, 4}));
    EXPECT_TRUE(Out().HasSound("SelectLarge", -1));
    // A second click on an adjacent cell that accepts the pieces makes the move and clears the
    // selection.
    rules_.ClickOnCell({5, 4}, now_);

    const TGame& game = play_.Game;
    EXPECT_TRUE(game.SelectedCell.IsNone());
    // The destination becomes the last move cell, which a following move from it continues.
    EXPECT_EQ(game.LastMoveCell, (TCell{5, 4}));
    // MoveMade asks for the check for a possible move once the board is quiet.
    EXPECT_TRUE(game.MoveMade);
    TFish& dest = Cell({5, 4});
    // Will shows the finished pieces at once, while Has keeps the old ones until the merge at
    // +300.
    EXPECT_EQ(Pieces(dest.Will), "123");
    EXPECT_EQ(Pieces(dest.Has), "23");
    EXPECT_EQ(dest.MergeTime, int32_t(Start + 300));
    // The destination completes, so it breaks at the moment it merges.
    EXPECT_EQ(dest.BreakTime, int32_t(Start + 300));
    EXPECT_TRUE(dest.Pinned);
    EXPECT_EQ(Out().Flights[TRecordingOutput::Key({5, 4})], "t0p1c1");
    // The source is emptied 200 ms after the move, before the merge.
    EXPECT_EQ(Cell({4, 4}).RemoveTime, int32_t(Start + 200));
    EXPECT_TRUE(Out().HasSound("FullSphere", Start + 300));
    // The completion sound comes 500 ms after the merge, and the bonus for a group of one comes
    // 1000 ms after the break.
    EXPECT_TRUE(Out().HasSound("FishType1Complete", Start + 800));
    ASSERT_EQ(Out().GroupBonuses.size(), 1u);
    EXPECT_EQ(std::tuple(Out().GroupBonuses[0].N, Out().GroupBonuses[0].At),
              std::tuple(1, Start + 1300));

    // Kept to show the column above dropping into the emptied source.
    const int sourceTypeAbove = Cell({4, 3}).Type;
    // At +200 the source is still waiting; the pass at +210 empties it.
    RunUntil(Start + 200);
    EXPECT_EQ(Cell({4, 4}).RemoveTime, int32_t(Start + 200));
    RunUntil(Start + 210);
    // Emptied, and the column above fell into it in the same pass.
    EXPECT_EQ(Cell({4, 4}).RemoveTime, -1);
    EXPECT_EQ(Cell({4, 4}).Type, sourceTypeAbove);
    EXPECT_TRUE(Cell({4, 4}).Falling);

    RunUntil(Start + 300);
    EXPECT_EQ(Pieces(dest.Has), "23");
    // The pass after +300 applies the merge: progress rises by one fishka, the mood rises by 5,
    // and the completed fishka is set to go 750 ms after its break.
    RunUntil(Start + 310);
    EXPECT_EQ(Pieces(dest.Has), "123");
    EXPECT_EQ(play_.Level.Progress, 1);
    EXPECT_EQ(play_.Game.Mood, StartMood + 5);
    EXPECT_EQ(dest.RemoveTime, int32_t(Start + 1050));
    const TScreenEffectOrder* breaking = Out().FindEffect("5,4", "efBreakFishka.xml");
    ASSERT_NE(breaking, nullptr);
    // The break effect is placed in global coordinates from the merge time and starts with an
    // eight-frame picture.
    EXPECT_TRUE(breaking->FromGlobal);
    EXPECT_EQ(breaking->Start, Start + 300);
    EXPECT_EQ(std::tuple(breaking->FirstSystemPicture, breaking->FirstSystemFrames),
              std::tuple(std::string("t0p123c1anime"), 8));
    ASSERT_NE(Out().FindEffect("5,4", "efBlickComplete1.xml"), nullptr);

    RunUntil(Start + 1060);
    // Removing the single completed fishka scores 10.
    EXPECT_EQ(play_.Game.Score, 10);
    // Emptied; the destination stays pinned through that pass's collapse, so its column falls
    // into it on the next one.
    EXPECT_EQ(dest.Type, -1);
    RunUntil(Start + 1070);
    EXPECT_EQ(dest.Type, 1);
    EXPECT_TRUE(dest.Falling);
}

// Each case overwrites the same two cells: the source at (4, 4) and the destination at (5, 4).
TEST_F(MovesTest, AcceptanceFollowsTypeColourGhostsAndSharedPieces) {
    struct Case {
        const char* Name;
        int DestType, DestColour;
        const char* DestPieces;
        bool DestGhost;
        int SrcType, SrcColour;
        const char* SrcPieces;
        bool SrcGhost;
        bool Accepted;
        int Colour, Kind;  // of the destination afterwards
    };
    const Case cases[] = {
        {"other colour", 0, 0, "23", false, 0, 1, "1", false, false, 0, fkNormal},
        {"into a ghost", 0, 0, "23", true, 0, 1, "1", false, true, 1, fkNormal},
        {"a ghost into a fishka", 0, 0, "23", false, 0, 1, "1", true, true, 0, fkNormal},
        {"two ghosts", 0, 0, "23", true, 0, 1, "1", true, true, 0, fkGhost},
        {"shared piece 2", 0, 0, "2", false, 0, 0, "12", false, false, 0, fkNormal},
        {"other type", 0, 0, "23", false, 1, 0, "1", false, false, 0, fkNormal},
        {"not completing", 0, 0, "3", false, 0, 0, "1", false, true, 0, fkNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Put({4, 4}, c.SrcType, c.SrcColour, c.SrcPieces, c.SrcGhost);
        Put({5, 4}, c.DestType, c.DestColour, c.DestPieces, c.DestGhost);
        const bool accepted = rules_.PutFishInsideFish({5, 4}, {4, 4}, now_);
        EXPECT_EQ(accepted, c.Accepted);
        const TFish& dest = Cell({5, 4});
        // A ghost destination takes the source's colour and turns normal, a ghost source leaves
        // the destination's colour, and two ghosts keep the destination a ghost.
        EXPECT_EQ(std::tuple(int(dest.Color), int(dest.Kind)), std::tuple(c.Colour, c.Kind));
        if (!accepted) {
            // A refused move leaves no trace: no merge time, no pending pieces, and the source not
            // set for removal.
            EXPECT_EQ(dest.MergeTime, -1);
            EXPECT_EQ(Pieces(dest.Will), "");
            EXPECT_EQ(Cell({4, 4}).RemoveTime, -1);
        }
    }
}

TEST_F(MovesTest, ARefusedMoveBouncesThePictureThereAndBack) {
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 1, "23");
    rules_.ClickOnCell({4, 4}, now_);
    // (5, 4) has another colour, so the move is refused and nothing stays selected.
    rules_.ClickOnCell({5, 4}, now_);
    EXPECT_TRUE(play_.Game.SelectedCell.IsNone());
    EXPECT_TRUE(play_.Game.LastMoveCell.IsNone());
    ASSERT_EQ(Out().Effects.size(), 2u);
    const TScreenEffectOrder& there = Out().Effects[0];
    const TScreenEffectOrder& back = Out().Effects[1];
    // The source picture flies 150 ms toward the destination and then 150 ms back, between the two
    // cells' screen points.
    EXPECT_EQ(std::tuple(there.Name, there.File, there.Picture, there.Start, there.LifetimeMs),
              std::tuple(std::string("CanNotMove"), std::string("efMove.xml"),
                         std::string("t0p1c1"), Start, 150));
    EXPECT_EQ(there.Path, "Set Linear; Set Timing 0.15; Path (226,264) (291,228); Ending Stop;");
    EXPECT_EQ(std::tuple(back.Name, back.Start),
              std::tuple(std::string("CanNotMove1"), Start + 150));
    EXPECT_EQ(back.Path, "Set Linear; Set Timing 0.15; Path (291,228) (226,264); Ending Stop;");
    EXPECT_TRUE(there.ClipToBoard && back.ClipToBoard);
    // The source itself stays hidden while its picture travels, 300 ms in all.
    EXPECT_EQ(Cell({4, 4}).HiddenUntil, int32_t(Start + 300));
    // The error sound plays at the turn.
    EXPECT_TRUE(Out().HasSound("Error", Start + 150));
}

TEST_F(MovesTest, AJumpBallMovesAlongToANearCellAndIsUsedUpByAJump) {
    for (const bool far : {false, true}) {
        SCOPED_TRACE(far ? "far" : "near");
        // (5, 4) is adjacent to (4, 4); (8, 6) is reachable only because the source carries a jump
        // ball.
        const TCell dest = far ? TCell{8, 6} : TCell{5, 4};
        Put({4, 4}, 0, 0, "1").JumpBall = true;
        Put(dest, 0, 0, "23");
        // Each round starts with no previous move cell.
        play_.Game.LastMoveCell = TCell{};
        rules_.ClickOnCell({4, 4}, now_);
        rules_.ClickOnCell(dest, now_);
        EXPECT_EQ(Pieces(Cell(dest).Will), "123");
        // A near move carries the ball onto the destination; a far one uses it up.
        EXPECT_EQ(Cell(dest).JumpBall, !far);
        EXPECT_EQ(Out().CellEffects.count(TRecordingOutput::Key(dest)), far ? 0u : 1u);
        // A ball that stays on the completed fishka scores 25 for each member.
        EXPECT_EQ(play_.Game.Score, far ? 0 : 25);
        // After a far jump the source is emptied at once instead of after 200 ms.
        EXPECT_EQ(Cell({4, 4}).RemoveTime, int32_t(far ? Start : Start + 200));
        play_.Game.Score = 0;
    }
}

TEST_F(MovesTest, AGroupOfThreeMergesOneByOneAndBreaksTogether) {
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 0, "23");
    Put({6, 3}, 0, 0, "23");  // touch the destination, not the source
    Put({6, 4}, 0, 0, "23");
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    ASSERT_EQ(Out().GroupBonuses.size(), 1u);
    // Fishkas of the same pieces that touch the destination form its group with it.
    EXPECT_EQ(Out().GroupBonuses[0].Group, (TGroup{{5, 4}, {6, 3}, {6, 4}}));
    // The group bonus comes 1000 ms after the common break.
    EXPECT_EQ(Out().GroupBonuses[0].At, Start + 1500);
    // Members merge one by one, 100 ms apart, after the destination's merge at +300.
    EXPECT_EQ(Cell({6, 3}).MergeTime, int32_t(Start + 400));
    EXPECT_EQ(Cell({6, 4}).MergeTime, int32_t(Start + 500));
    for (TCell cell : {TCell{5, 4}, TCell{6, 3}, TCell{6, 4}}) {
        // All members break together once the last one has merged.
        EXPECT_EQ(Cell(cell).BreakTime, int32_t(Start + 500));
        EXPECT_TRUE(Cell(cell).InGroup);
        EXPECT_EQ(Cell(cell).GroupClass, 0);
    }
    EXPECT_TRUE(Out().HasSound("FishType1Complete", Start + 1000));
    for (int64_t at : {Start + 300, Start + 400, Start + 500})
        EXPECT_TRUE(Out().HasSound("FullSphere", at));

    RunUntil(Start + 1250);
    for (TCell cell : {TCell{5, 4}, TCell{6, 3}, TCell{6, 4}})
        EXPECT_EQ(Cell(cell).RemoveTime, int32_t(Start + 1250));
    EXPECT_EQ(play_.Game.Score, 0);
    RunUntil(Start + 1260);
    // 10 for each fishka and 50 for each member of a group; the group's bonus tells when it
    // breaks, for its one total.
    EXPECT_EQ(play_.Game.Score, 3 * 60);
    EXPECT_EQ(Out().GroupBonuses[0].BreakAt, Start + 500);
}

TEST_F(MovesTest, AMemberTouchingTheSourceMergesWithTheDestinationAndSeesThePieceFlyIn) {
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 0, "23");
    Put({6, 3}, 0, 0, "23");
    Put({5, 5}, 0, 0, "23");  // touches the source (4, 4) too
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    EXPECT_EQ(Cell({6, 3}).MergeTime, int32_t(Start + 400));
    // Because it also touches the source, (5, 5) merges together with the destination and gets its
    // own flight from the source, while (6, 3) still waits for its turn at +400.
    EXPECT_EQ(Cell({5, 5}).MergeTime, int32_t(Start + 300));
    EXPECT_EQ(Out().Flights[TRecordingOutput::Key({5, 5})], "t0p1c1");
    // The break still waits for the last member at +500.
    EXPECT_EQ(Cell({5, 5}).BreakTime, int32_t(Start + 500));
}

TEST_F(MovesTest, TheGroupsSizeChoosesTheBreakEffect) {
    struct Case {
        std::vector<TCell> Members;
        const char* Effect;
        int Class;
    };
    // Counting the destination, five members give class 1 and seven give class 2, while the group
    // of three earlier had class 0.
    const Case cases[] = {
        {{{5, 3}, {6, 3}, {6, 4}, {5, 5}}, "efBreakFishka1.xml", 1},
        {{{5, 3}, {6, 3}, {6, 4}, {5, 5}, {7, 3}, {7, 4}}, "efBreakFishka2.xml", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Effect);
        Shape(3, 9, 2, 7);
        Out().Effects.clear();
        Put({4, 4}, 0, 0, "1");
        Put({5, 4}, 0, 0, "23");
        for (TCell member : c.Members) Put(member, 0, 0, "23");
        ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
        EXPECT_EQ(Cell({5, 4}).GroupClass, c.Class);
        // After a second, the break effect for the group's class has been ordered for the
        // destination.
        RunUntil(now_ + 1000);
        EXPECT_NE(Out().FindEffect("5,4", c.Effect), nullptr);
        RunUntil(now_ + 2000);
        // Lets the board settle and clears the score before the next case.
        play_.Game.Score = 0;
    }
}

TEST_F(MovesTest, ClicksSelectMoveOrClearAsTheCellAsks) {
    Put({4, 4}, 0, 0, "1");
    Put({7, 6}, 0, 0, "23");
    rules_.ClickOnCell({4, 4}, now_);
    rules_.ClickOnCell({4, 4}, now_);  // the selected cell again: stays selected
    EXPECT_EQ(play_.Game.SelectedCell, (TCell{4, 4}));
    rules_.ClickOnCell({7, 6}, now_);  // not adjacent, no ball: selected instead
    EXPECT_EQ(play_.Game.SelectedCell, (TCell{7, 6}));
    EXPECT_EQ(Cell({7, 6}).MergeTime, -1);

    // The destination becomes a cobra, an object that takes no move.
    Put({5, 4}, 0, 0, "23").Kind = fkCobra;
    rules_.ClickOnCell({4, 4}, now_);
    rules_.ClickOnCell({5, 4}, now_);  // an object clears the selection, nothing moves
    EXPECT_TRUE(play_.Game.SelectedCell.IsNone());
    EXPECT_EQ(Cell({5, 4}).MergeTime, -1);
    EXPECT_EQ(Cell({4, 4}).RemoveTime, -1);

    // Widening the shape to row 9 puts (5, 9) on the board.
    Shape(3, 9, 2, 9);
    rules_.ClickOnCell({5, 9}, now_);  // row 9 does not take the mouse
    EXPECT_TRUE(play_.Game.SelectedCell.IsNone());
    play_.Ui.KeyCursor = {5, 9};
    rules_.PressSpaceInGamePlay(now_);  // the keyboard does
    EXPECT_EQ(play_.Game.SelectedCell, (TCell{5, 9}));
    EXPECT_TRUE(Out().HasSound("Select", -1));
}

TEST_F(MovesTest, AMouseMoveGoesFromTheSelectedCellToOneOfItsNeighbours) {
    // Column 13 is never a right-hand neighbour: (13, 4) touches (12, 4) and (12, 3), but
    // neither of them touches (13, 4).
    Shape(11, 13, 2, 7);
    Put({13, 4}, 0, 0, "1");
    Put({12, 4}, 0, 0, "23");
    Put({12, 6}, 0, 1, "1");
    Put({13, 6}, 0, 1, "23");
    rules_.ClickOnCell({13, 4}, now_);
    rules_.HoverUpdate({12, 4}, now_);
    // (12, 4) is a neighbour of the selected (13, 4), so hovering it shows the completion.
    EXPECT_TRUE(play_.Ui.WillCompleteShown);
    rules_.ClickOnCell({12, 4}, now_);
    EXPECT_EQ(Pieces(Cell({12, 4}).Will), "123");
    EXPECT_EQ(play_.Game.LastMoveCell, (TCell{12, 4}));

    rules_.ClickOnCell({12, 6}, now_);
    rules_.HoverUpdate({13, 6}, now_);
    // (13, 6) is no neighbour of (12, 6), so no completion shows.
    EXPECT_FALSE(play_.Ui.WillCompleteShown);
    rules_.ClickOnCell({13, 6}, now_);  // no move: the click selects (13, 6) instead
    EXPECT_EQ(play_.Game.SelectedCell, (TCell{13, 6}));
    EXPECT_EQ(Cell({13, 6}).MergeTime, -1);
}

TEST_F(MovesTest, AGroupMemberTouchingTheSourceIsOneOfTheSourcesNeighbours) {
    // (12, 4) is a neighbour of the source (13, 4), which is none of its own neighbours.
    Shape(11, 13, 2, 7);
    Put({13, 4}, 0, 0, "1");
    Put({13, 5}, 0, 0, "23");
    Put({12, 4}, 0, 0, "23");
    rules_.ClickOnCell({13, 4}, now_);
    rules_.ClickOnCell({13, 5}, now_);
    ASSERT_EQ(Out().GroupBonuses.size(), 1u);
    // (12, 4) joins the group and, because it touches the source, merges at +300 with a flight of
    // its own.
    EXPECT_EQ(Out().GroupBonuses[0].Group, (TGroup{{13, 5}, {12, 4}}));
    EXPECT_EQ(Cell({12, 4}).MergeTime, int32_t(Start + 300));
    EXPECT_EQ(Out().Flights[TRecordingOutput::Key({12, 4})], "t0p1c1");
}

TEST_F(MovesTest, TheKeyboardMovesToANearCellThatIsNoHexagonalNeighbour) {
    Put({4, 4}, 0, 0, "1");
    Put({5, 3}, 0, 0, "23");  // one column and one row away, not a neighbour of (4, 4)
    ASSERT_FALSE(play_.Level.Board.Adjacent({5, 3}, {4, 4}));
    play_.Ui.KeyCursor = {4, 4};
    rules_.PressSpaceInGamePlay(now_);
    play_.Ui.KeyCursor = {5, 3};
    rules_.PressSpaceInGamePlay(now_);
    EXPECT_EQ(Pieces(Cell({5, 3}).Will), "123");
    EXPECT_EQ(play_.Game.LastMoveCell, (TCell{5, 3}));
    EXPECT_FALSE(play_.Game.MoveMade);      // no check for a possible move follows
    EXPECT_TRUE(play_.Game.BoardCheckDue);  // but the board is looked at for any move left

    // Cells outside the board's shape are out of the keyboard's reach.
    play_.Ui.KeyCursor = {1, 1};
    rules_.PressSpaceInGamePlay(now_);
    EXPECT_TRUE(play_.Game.SelectedCell.IsNone());
}

TEST_F(MovesTest, HoveringAGhostThatWouldCompleteTakesTheSelectedColour) {
    Put({4, 4}, 0, 1, "1");
    Put({5, 4}, 0, 0, "23", true);
    rules_.ClickOnCell({4, 4}, now_);
    rules_.HoverUpdate({5, 4}, now_ + 5);
    // Hovering the ghost dyes it the selected fishka's colour 1 for the preview.
    EXPECT_EQ(Cell({5, 4}).Color, 1);
    EXPECT_TRUE(play_.Ui.WillCompleteShown);
    // HoverStart records when hovering this cell began.
    EXPECT_EQ(play_.Ui.HoverStart, now_ + 5);
    // A ghost starts no group: the preview holds nothing more.
    EXPECT_TRUE(play_.Ui.PreviewGroup.empty());

    rules_.HoverUpdate({7, 6}, now_);
    EXPECT_FALSE(play_.Ui.WillCompleteShown);
    // A fishka that would not complete previews as a group of itself.
    EXPECT_EQ(play_.Ui.PreviewGroup, (TGroup{{7, 6}}));
    rules_.HoverUpdate({-1, -1}, now_);  // beside every cell
    EXPECT_TRUE(play_.Ui.HoverCell.IsNone());
    EXPECT_TRUE(play_.Ui.PreviewGroup.empty());
}

TEST_F(MovesTest, AMoveIntoAGhostCompletesAsAGroupOfItsDestinationAlone) {
    Put({4, 4}, 0, 1, "1");
    Put({5, 4}, 0, 0, "23", true);
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    ASSERT_EQ(Out().GroupBonuses.size(), 1u);
    EXPECT_EQ(Out().GroupBonuses[0].Group, (TGroup{{5, 4}}));
    // With no members, the break falls on the merge at +300.
    EXPECT_EQ(Cell({5, 4}).BreakTime, int32_t(Start + 300));
}

TEST_F(MovesTest, AMoveThatContinuesThePreviousOneKeepsAJumpBallForTheCell) {
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 0, "23");
    play_.Game.LastMoveCell = {4, 4};
    // The source is the cell where the previous move ended, so this move continues it.
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    EXPECT_TRUE(Cell({5, 4}).KeepJumpBall);
    // The continuation is used up: the previous move cell is cleared.
    EXPECT_TRUE(play_.Game.LastMoveCell.IsNone());
}

TEST_F(MovesTest, AMergeNeverGivesAFishkaAPieceItsTypeLacks) {
    // The cell held a three-piece fishka before; its new two-piece one still has that Will.
    Put({5, 4}, 1, 0, "2").Will = {false, true, true, true};
    Put({4, 4}, 1, 0, "1");
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    // The merge applies in the pass after +300, and piece 3 from the old Will is dropped.
    RunUntil(Start + 310);
    EXPECT_EQ(Pieces(Cell({5, 4}).Has), "12");
}

TEST_F(MovesTest, AFishkaStillFlyingTogetherIsNoSourceUntilItsMergeApplies) {
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 0, "23");
    Put({6, 4}, 1, 0, "1");
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    // Moving the completing fishka on before its merge is refused and leaves it completing.
    EXPECT_FALSE(rules_.PutFishInsideFish({6, 4}, {5, 4}, now_ + 100));
    // Its merge time stays where the first move set it.
    EXPECT_EQ(Cell({5, 4}).MergeTime, int32_t(Start + 300));
    RunUntil(Start + 1060);
    EXPECT_EQ(play_.Game.Score, 10);  // it broke and was removed

    // A merge that does not complete applies at once when its fishka moves on.
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 0, "3");
    Put({6, 4}, 0, 0, "2");
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    // The pending merge of piece 1 into (5, 4) is applied, and then its pieces 1 and 3 go on into
    // (6, 4).
    EXPECT_TRUE(rules_.PutFishInsideFish({6, 4}, {5, 4}, now_ + 100));
    EXPECT_EQ(Pieces(Cell({6, 4}).Will), "123");
}

TEST_F(MovesTest, AMoveIntoAFishkaStillWaitingForItsMergeKeepsThePiecesOnTheirWay) {
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 0, "3");
    Put({6, 4}, 0, 0, "2");
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    // A second move into (5, 4), whose merge with piece 1 is still pending, adds piece 2 to the
    // pieces on their way.
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {6, 4}, now_ + 100));
    EXPECT_EQ(Pieces(Cell({5, 4}).Will), "123");
    RunUntil(Start + 1200);
    EXPECT_EQ(play_.Game.Score, 10);  // it completed and broke

    // A fishka already completing takes nothing more.
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 0, "23");
    Put({6, 4}, 0, 0, "1");
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    // (5, 4) is already completing, so a further move into it is refused and its Will stays the
    // same.
    EXPECT_FALSE(rules_.PutFishInsideFish({5, 4}, {6, 4}, now_ + 100));
    EXPECT_EQ(Pieces(Cell({5, 4}).Will), "123");
}
