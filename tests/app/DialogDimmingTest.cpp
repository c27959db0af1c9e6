// Windows over a screen, as a player opens them: the screen beneath dims while another window is
// on top, and a question asked from the game menu hides the menu until it is answered.
#include <gtest/gtest.h>

#include "app/GameEngine.h"
#include "app/scripted/HeadlessGame.h"
#include "rules/Level.h"
#include "support/TempFolder.h"
#include "ui/KelForm.h"

#ifdef TERVOLIN_GAME_FOLDER
namespace {

class DialogDimmingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.Start();
        ASSERT_FALSE(game_.Snapshot().Closed);
        game_.SetUpPlayer().ShowHints = false;  // no tutorial popup over the board
        game_.StartLevel(1, PuzzleLevelName(1));
        game_.Step(3000);
    }
    // The mean brightness of the presented frame over a rectangle.
    double Brightness(const TRect& area) {
        const std::vector<uint8_t>& frame = game_.Display().LastFrame;
        const size_t bytes = frame.size() / (800 * 600);
        double sum = 0;
        for (int y = area.Top; y <= area.Bottom; ++y)
            for (int x = area.Left; x <= area.Right; ++x)
                for (size_t c = 0; c < 3; ++c)
                    sum += frame[(size_t(y) * 800 + size_t(x)) * bytes + c];
        return sum / (3.0 * area.Width() * area.Height());
    }
    bool Visible(const char* form) {
        const auto* found =
            dynamic_cast<const TKelForm*>(game_.Engine().Services().Interface.FindObject(form));
        return found && found->Visible();
    }

    TempFolder user_;
    THeadlessGame game_{{TERVOLIN_GAME_FOLDER, user_.Path().string(), 1, 10}};
};

// The board's right part and the Pharaoh's corner lie outside the game menu and its question.
constexpr TRect BoardPart{640, 60, 780, 560}, PharaohCorner{5, 5, 95, 95};

TEST_F(DialogDimmingTest, TheScreenDimsUnderTheGameMenuAndComesBackAfterIt) {
    const double board = Brightness(BoardPart), corner = Brightness(PharaohCorner);
    game_.Key(vk::Escape);
    game_.Step(200);
    ASSERT_EQ(game_.Snapshot().Top, "WGameMenu");
    // About half as bright: black at half strength over every pixel beneath the menu.
    EXPECT_NEAR(Brightness(BoardPart) / board, 0.5, 0.08);
    EXPECT_NEAR(Brightness(PharaohCorner) / corner, 0.5, 0.08);
    game_.Key(vk::Escape);
    game_.Step(200);
    ASSERT_EQ(game_.Snapshot().Top, "WGame");
    EXPECT_NEAR(Brightness(BoardPart), board, board * 0.05);
}

TEST_F(DialogDimmingTest, AQuestionFromTheMenuHidesTheMenuUntilItIsCancelled) {
    game_.Key(vk::Escape);
    game_.Step(200);
    const TRect menu = [&] {
        const auto* form = dynamic_cast<const TKelForm*>(
            game_.Engine().Services().Interface.FindObject("WGameMenu"));
        return form->ScreenRect();
    }();
    // Where the menu's top edge shows and the smaller question does not.
    const TRect menuEdge{menu.Left + 20, menu.Top + 2, menu.Right - 20, menu.Top + 12};
    const double withMenu = Brightness(menuEdge);
    for (const char* button : {"WGameMenu_BMainMenu", "WGameMenu_BRestart"}) {
        SCOPED_TRACE(button);
        ASSERT_EQ(game_.Press(button), "");
        game_.Step(200);
        const std::string question = game_.Snapshot().Top;
        EXPECT_TRUE(question == "WExitToMainMenu" || question == "WAbortLevel") << question;
        EXPECT_FALSE(Visible("WGameMenu"));
        // The dimmed board shows where the menu stood: no fragment of it is left.
        EXPECT_LT(Brightness(menuEdge), withMenu * 0.8);
        ASSERT_EQ(game_.Press(question + "_BCancel"), "");
        game_.Step(200);
        EXPECT_EQ(game_.Snapshot().Top, "WGameMenu");
        EXPECT_TRUE(Visible("WGameMenu"));
        EXPECT_NEAR(Brightness(menuEdge), withMenu, withMenu * 0.05);
    }
}

}  // namespace
#endif
