// The end of a level through the game object on the shipped game: won once the goal is reached
// on a quiet board, lost when the angry Pharaoh drains the bar, never lost in Relax.
#include <gtest/gtest.h>

#include "app/play/BoardGeometry.h"
#include "app/play/GroupBonusPlaces.h"
#include "app/scripted/HeadlessGame.h"
#include "core/MemoryStream.h"
#include "content/PinnedLevel.h"
#include "support/TempFolder.h"

#ifdef TERVOLIN_GAME_FOLDER
namespace {

class LevelEndTest : public ::testing::Test {
  protected:
    void Start(const std::string& level, uint8_t mode = 0) {
        game_.Start();
        ASSERT_FALSE(game_.Snapshot().Closed);
        TMemoryStream file;
        file.Write(level.data(), level.size());
        game_.Archive()->AddFile("TestLevel.xml", 1, file);
        game_.SetUpPlay().Game.GameMode = mode;
        game_.StartLevel(1, "TestLevel.xml");
    }
    // A press on the cell, without its release.
    void Click(TCell cell) {
        const TPoint at = CellCentre(cell.Col, cell.Row);
        game_.Send(MouseDownEvent(at.X, at.Y));
    }

    TempFolder user_;
    THeadlessGame game_{{TERVOLIN_GAME_FOLDER, user_.Path().string(), 1, 10}};
    TKelGameEngine& engine_ = game_.Engine();
    const TPlayState& Play() { return *game_.Snapshot().Play; }
};

TEST_F(LevelEndTest, TheLevelIsWonOnceTheGoalIsReachedAndTheBoardIsQuiet) {
    Start(PinnedLevel(2));
    game_.Step(3000);
    // The fixed Suns are of a colour the level never generates: their pictures are built too.
    EXPECT_GT(engine_.Services().View.Cell(7, 4).PicWidth, 0);
    Click({6, 4});
    Click({7, 4});  // completes (7, 4) and (8, 4)
    game_.Step(500);
    EXPECT_EQ(Play().Level.Progress, 2);
    EXPECT_FALSE(Play().Level.LevelDone);  // not removed yet
    EXPECT_FALSE(Play().Level.Celebrating);
    // The pair's total finishes before the celebration begins.
    const TScreenEffects& effects = engine_.Services().ScreenEffects;
    ASSERT_TRUE(game_.RunUntil([&] { return Play().Level.LevelDone; }, 3000));
    ASSERT_GE(IndexOfScreenEffect(effects, GroupTotalEffect), 0);
    while (IndexOfScreenEffect(effects, GroupTotalEffect) >= 0) {
        EXPECT_LT(IndexOfScreenEffect(effects, "LevelComplete1"), 0);
        game_.Step(10);
    }
    game_.Step(500);
    const TPlayState& play = Play();
    EXPECT_TRUE(play.Level.LevelDone);
    EXPECT_TRUE(play.Level.Celebrating);
    EXPECT_TRUE(play.Game.AddToHighScore);
    EXPECT_EQ(game_.Snapshot().State, gsGame);
    EXPECT_GE(IndexOfScreenEffect(engine_.Services().ScreenEffects, "LevelComplete1"), 0);

    // The board takes no more clicks.
    Click({5, 3});
    EXPECT_TRUE(Play().Game.SelectedCell.IsNone());
}

TEST_F(LevelEndTest, TheAngryPharaohDrainsTheBarAndTheLevelIsLost) {
    // 600 a second off the mood: angry (116) after the first second, and the bar empties at once.
    Start(PinnedLevel(3, "<Pharaoh DecPerSecond=\"1800\" DownScarabPerSecond=\"3000\"/>"));
    game_.Step(3000);
    EXPECT_EQ(game_.Snapshot().State, gsPause);
    EXPECT_EQ(game_.Snapshot().Top, "WGameOver");
    EXPECT_LT(Play().Level.Progress, 0);
}

TEST_F(LevelEndTest, RelaxIsNeverLost) {
    Start(PinnedLevel(3, "<Pharaoh DecPerSecond=\"1800\" DownScarabPerSecond=\"3000\"/>"), 1);
    game_.Step(5000);
    EXPECT_EQ(game_.Snapshot().State, gsGame);
    EXPECT_EQ(Play().Game.MoodState, 1);
    EXPECT_EQ(Play().Level.Progress, 0);
}

// The Pharaoh's panel flashes when his mood drops to sad or angry, and only then.
TEST_F(LevelEndTest, ThePharaohFlashesWhenHeTurnsSadOrAngry) {
    struct TCase {
        const char* Rates;
        uint8_t Mode;
        int32_t Mood;  // the state the first drop reaches
        bool Flash;
    };
    const TCase cases[] = {
        {"<Pharaoh DecPerSecond=\"1800\" DownScarabPerSecond=\"1\"/>", 0, 0, true},
        {"<Pharaoh DecPerSecond=\"1800\" DownScarabPerSecond=\"1\"/>", 1, 1, true},
        {"<Pharaoh DecPerSecond=\"30\" DownScarabPerSecond=\"1\"/>", 0, 4, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Rates + std::string(c.Mode ? " relax" : " action"));
        THeadlessGame game{{TERVOLIN_GAME_FOLDER, user_.Path().string(), 1, 10}};
        game.Start();
        TMemoryStream file;
        const std::string level = PinnedLevel(3, c.Rates);
        file.Write(level.data(), level.size());
        game.Archive()->AddFile("TestLevel.xml", 1, file);
        game.SetUpPlay().Game.GameMode = c.Mode;
        game.StartLevel(1, "TestLevel.xml");
        for (int t = 0; t < 4000 && game.Snapshot().Play->Game.MoodState == 5; t += 10)
            game.Step(10);
        EXPECT_EQ(game.Snapshot().Play->Game.MoodState, c.Mood);
        const bool flashing =
            IndexOfScreenEffect(game.Engine().Services().ScreenEffects, "PharaohFlash") >= 0;
        EXPECT_EQ(flashing, c.Flash);
        game.Step(1000);  // a short flash: gone within the second
        EXPECT_LT(IndexOfScreenEffect(game.Engine().Services().ScreenEffects, "PharaohFlash"), 0);
    }
}

}  // namespace
#endif
