// The board's input through the game object on the shipped game: level 1 pins a Sun showing piece
// 1 at (6, 4) beside one showing pieces 2 and 3 at (7, 4).
#include <gtest/gtest.h>

#include "app/play/BoardGeometry.h"
#include "app/scripted/HeadlessGame.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"
#include "ui/KelHint.h"

#ifdef TERVOLIN_GAME_FOLDER
namespace {

class PlayInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.Start();
        ASSERT_FALSE(game_.Snapshot().Closed);
        game_.SetUpPlayer().ShowHints = false;  // level 1's tutorial popups would take the clicks
        game_.StartLevel(1, PuzzleLevelName(1));
        game_.Step(3000);  // the board falls in
    }
    void Click(TCell cell, TMouseButton button = TMouseButton::mbLeft) {
        const TPoint at = CellCentre(cell.Col, cell.Row);
        game_.Send(MouseDownEvent(at.X, at.Y, button));
        game_.Send(MouseUpEvent(at.X, at.Y, button));
    }
    void Key(int key) { game_.Send(KeyDownEvent(key)); }
    void Move(TPoint at) { game_.Send(MouseMoveEvent(at.X, at.Y)); }
    TFish& Cell(TCell cell) { return engine_.Services().Play.Level.Board.Cell(cell.Col, cell.Row); }

    TempFolder user_;
    THeadlessGame game_{{TERVOLIN_GAME_FOLDER, user_.Path().string(), 1, 10}};
    TKelGameEngine& engine_ = game_.Engine();
    TGame& play_ = engine_.Services().Play.Game;
    TBoardUi& ui_ = engine_.Services().Play.Ui;
};

TEST_F(PlayInputTest, TheMouseSelectsPreviewsAndMoves) {
    Click({6, 4});
    EXPECT_EQ(play_.SelectedCell, (TCell{6, 4}));
    Move(CellCentre(7, 4));
    EXPECT_EQ(ui_.HoverCell, (TCell{7, 4}));
    EXPECT_TRUE(ui_.WillCompleteShown);
    EXPECT_EQ(ui_.PreviewGroup.front(), (TCell{7, 4}));
    EXPECT_TRUE(TilesMarked(*game_.Snapshot().Redraw, {2, 8, 799, 599}));

    Click({7, 4});
    EXPECT_EQ(Cell({7, 4}).MergeTime, int32_t(game_.Now() + 300));
    EXPECT_FALSE(engine_.Services().View.Cell(7, 4).FlyPicture.empty());
    game_.Step(310);
    EXPECT_TRUE(Cell({7, 4}).Has[1] && Cell({7, 4}).Has[2] && Cell({7, 4}).Has[3]);
    // The merge worked the preview out again for the mouse, still over (7, 4).
    EXPECT_EQ(ui_.HoverCell, (TCell{7, 4}));
    EXPECT_FALSE(ui_.WillCompleteShown);
    EXPECT_EQ(engine_.Services().Play.Level.Progress, 1);

    Move({0, 0});  // outside the board's area
    EXPECT_TRUE(ui_.HoverCell.IsNone());
    EXPECT_TRUE(ui_.PreviewGroup.empty());
}

TEST_F(PlayInputTest, TheKeyboardCursorMovesSelectsAndClears) {
    ui_.KeyCursor = {6, 3};
    Key(vk::Down);
    EXPECT_EQ(ui_.KeyCursor, (TCell{6, 4}));
    EXPECT_EQ(ui_.HoverCell, (TCell{6, 4}));
    EXPECT_EQ(ui_.KeyCursorTime, int32_t(game_.Now()));
    Key(vk::Space);
    EXPECT_EQ(play_.SelectedCell, (TCell{6, 4}));
    Key(vk::Delete);
    EXPECT_TRUE(play_.SelectedCell.IsNone());

    // A click turns the cursor off, and Space does nothing then.
    Click({5, 3});
    EXPECT_EQ(ui_.KeyCursorTime, -1);
    Key(vk::Space);
    EXPECT_EQ(play_.SelectedCell, (TCell{5, 3}));
    Click({5, 3}, TMouseButton::mbRight);  // the right button clears the selection
    EXPECT_TRUE(play_.SelectedCell.IsNone());
}

TEST_F(PlayInputTest, TheBoardWaitsWhileAnotherWindowIsOnTopOrTheGoalIsReached) {
    // "WResource" holds only texts: nothing of it takes the clicks.
    Click({6, 4});
    engine_.SetTopForm("WResource");
    Click({7, 4});
    EXPECT_EQ(Cell({7, 4}).MergeTime, -1);
    engine_.SetTopForm("WGame");
    Click({7, 4});
    ASSERT_GT(Cell({7, 4}).MergeTime, 0);
    engine_.SetTopForm("WResource");
    game_.Step(1000);  // no play timers under another window
    EXPECT_GT(Cell({7, 4}).MergeTime, 0);

    engine_.SetTopForm("WGame");
    engine_.Services().Play.Level.LevelDone = true;
    Click({5, 3});
    EXPECT_TRUE(play_.SelectedCell.IsNone());
}

// Resting the mouse on a round side button shows its hint beside it; leaving the button, or a
// window over the play screen, hides it.
TEST_F(PlayInputTest, TheSideButtonsShowTheirHintsWhileTheMouseRestsOnThem) {
    const auto object = [this](const char* name) {
        return dynamic_cast<TKelInterfaceObject*>(engine_.Services().Interface.FindObject(name));
    };
    const struct {
        const char* Button;
        const char* Hint;
    } buttons[] = {{"WGame_BMenu", "WGame_HMenu"},
                   {"WGame_BHelp", "WGame_HHelp"},
                   {"WGame_BMize", "WGame_HMize"},
                   {"WGame_BQuit", "WGame_HQuit"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.Button);
        const TKelInterfaceObject* button = object(b.Button);
        const auto* hint = dynamic_cast<const TKelHint*>(object(b.Hint));
        ASSERT_TRUE(button && hint);
        const TRect box = button->ScreenRect();
        Move({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
        game_.Step(100);
        EXPECT_FALSE(hint->Visible());  // not while the mouse only passes
        game_.Step(400);
        ASSERT_TRUE(hint->Visible());
        EXPECT_FALSE(hint->Caption().empty());
        EXPECT_GT(hint->AbsLeft(), box.Right);  // beside the button, level with it
        EXPECT_LE(hint->AbsTop(), box.Bottom);
        EXPECT_GE(hint->AbsTop() + hint->Height(), box.Top);
        if (const char* folder = std::getenv("TERVOLIN_SHOTS"))
            game_.SaveFrame(std::string(folder) + "/" + b.Hint + ".png");
        Move(CellCentre(7, 4));
        game_.Step(20);
        EXPECT_FALSE(hint->Visible());
    }
    // Under the game menu the buttons give no hints.
    const TRect box = object("WGame_BHelp")->ScreenRect();
    Key(vk::Escape);
    game_.Step(20);
    ASSERT_EQ(game_.Snapshot().Top, "WGameMenu");
    Move({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
    game_.Step(600);
    EXPECT_FALSE(dynamic_cast<const TKelHint*>(object("WGame_HHelp"))->Visible());
}

}  // namespace
#endif
