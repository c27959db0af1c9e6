// The flow between the shipped game's windows through the game object on the headless driver:
// the first start, a new game, the game menu and its pause of the play clock, the level map and
// the next level, a lost level's retry, leaving to the title; and the input routing around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/GameWindows.h"
#include "app/persistence/CUnit.h"
#include "app/persistence/PlayerName.h"
#include "app/play/FishPictures.h"
#include "app/screens/LevelMapScreen.h"
#include "app/screens/ScreenFlow.h"
#include "app/scripted/HeadlessGame.h"
#include "support/FakeDisplay.h"
#include "support/TempFolder.h"
#include "ui/KelEdit.h"
#include "ui/KelGrid.h"
#include "ui/KelInterfaceObject.h"

#ifdef TERVOLIN_GAME_FOLDER
namespace {

class ScreenFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.Start();
        ASSERT_FALSE(game_.Snapshot().Closed);
        Pass();
    }
    void Pass() { game_.Step(10); }
    // A left press and release at the centre of a visible object of a shown window.
    void Press(const std::string& name) {
        ASSERT_EQ(game_.Press(name), "");
        Pass();
    }
    void Type(const std::string& text) {
        std::u32string characters;
        for (const char c : text) characters += char32_t(uint8_t(c));
        game_.Type(characters);
        Pass();
    }
    void Key(int key, TShiftState shift = 0) {
        game_.Key(key, shift);
        Pass();
    }
    std::string Top() { return game_.Snapshot().Top; }
    std::string Caption(const std::string& name) { return game_.Snapshot().Captions[name]; }
    // Writes the frame for a person to look at when TERVOLIN_SHOTS names a folder.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("TERVOLIN_SHOTS"))
            game_.SaveFrame(std::string(folder) + "/" + name + ".png");
    }
    void NamePlayer(const std::string& name) {
        ASSERT_EQ(Top(), "WYourName");
        Type(name);
        Press("WYourName_BOk");
        ASSERT_EQ(Top(), "WTitle");
    }
    void StartActionGame() {
        Press("WTitle_BStartGame");
        ASSERT_EQ(Top(), "WSelectGameMode");
        Press("WSelectGameMode_BAction");
    }
    // From the title to `level`, as a player comes back to a saved game: the map, then Play.
    void PlaySavedLevel(int level) {
        play_.CurrentLevel = level - 1;
        Press("WTitle_BStartGame");
        ASSERT_EQ(Top(), "WContinue");
        Press("WContinue_BPlaySaved");
        ASSERT_EQ(Top(), "WBetweenLevels");
        Press("WBetweenLevels_BPlay");
        ASSERT_EQ(play_.CurrentLevel, level);
    }
    const TKelInterfaceObject& Object(const std::string& name) {
        const auto* object =
            dynamic_cast<const TKelInterfaceObject*>(engine_.Services().Interface.FindObject(name));
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    static int BlackPixels(const std::vector<uint8_t>& frame) {
        int black = 0;
        for (size_t at = 0; at + 3 < frame.size(); at += 4)
            black += frame[at] == 0 && frame[at + 1] == 0 && frame[at + 2] == 0;
        return black;
    }
    // The presented frame's colour at (x, y).
    uint32_t FramePixel(int x, int y) {
        const std::vector<uint8_t>& frame = game_.Display().LastFrame;
        uint32_t pixel = 0;
        std::memcpy(&pixel, &frame[(size_t(y) * 800 + size_t(x)) * 4], 4);
        return pixel & 0xFFFFFF;
    }

    TempFolder user_;
    THeadlessGame game_{{TERVOLIN_GAME_FOLDER, user_.Path().string(), 1, 10}};
    TKelGameEngine& engine_ = game_.Engine();
    TGame& play_ = game_.SetUpPlay().Game;
    TBoardUi& ui_ = game_.SetUpPlay().Ui;
    TPlayerProfile& player_ = game_.SetUpPlayer();
};

TEST_F(ScreenFlowTest, TheFirstStartAsksForANameAndGreetsThePlayer) {
    EXPECT_EQ(game_.Snapshot().State, gsMenu);
    Shot("first-start");
    // An empty name is refused, with the mouse and with Enter.
    Press("WYourName_BOk");
    Key(vk::Return);
    EXPECT_EQ(Top(), "WYourName");
    NamePlayer("Ann>\"<2");
    EXPECT_EQ(player_.CurrentPlayerName, "Ann2");
    EXPECT_EQ(Caption("WTitle_LWelcome"), Caption("WResource_LWelcome") + " Ann2");
    Shot("title");
}

TEST_F(ScreenFlowTest, ANewGameShowsTheInstructionsThenLevelOne) {
    NamePlayer("Ann");
    StartActionGame();
    EXPECT_EQ(game_.Snapshot().State, gsInstructions);
    EXPECT_EQ(Top(), "WInstructions");
    EXPECT_EQ(play_.CurrentLevel, 1);
    Shot("instructions");
    Press("WInstructions_TFPlay_BPlay");
    EXPECT_EQ(game_.Snapshot().State, gsGame);
    EXPECT_EQ(Top(), "WGame");
    game_.Step(3000);
    Shot("level1");
    EXPECT_EQ(Caption("WGame_LLevelCount"), "1");
    // The hint button waits outside the screen.
    EXPECT_EQ(std::get<int32_t>(engine_.Services().Interface.GetProperty("WGame_BHint", "Left")),
              -719);
}

TEST_F(ScreenFlowTest, TheGameMenuPausesThePlayClock) {
    NamePlayer("Ann");
    player_.ShowInstructions = false;
    player_.ShowHints = false;  // level 1's first tutorial popup would stay in front
    StartActionGame();
    ASSERT_EQ(game_.Snapshot().State, gsGame);
    game_.Step(500);
    const uint32_t start = play_.LevelStartTime;
    Key(vk::Escape);
    EXPECT_EQ(Top(), "WGameMenu");
    EXPECT_EQ(game_.Snapshot().State, gsPause);
    EXPECT_TRUE(game_.Snapshot().ClockPaused);
    Shot("game-menu");
    game_.Step(2000);
    Key(vk::Escape);
    EXPECT_EQ(Top(), "WGame");
    EXPECT_EQ(game_.Snapshot().State, gsGame);
    Pass();
    EXPECT_FALSE(game_.Snapshot().ClockPaused);
    // The level started the length of the pause later, give or take the passes around it.
    EXPECT_NEAR(double(play_.LevelStartTime - start), 2030.0, 30.0);
    // The mouse wheel does nothing during play; Escape on an empty stack does nothing.
    const TCell cursor = ui_.KeyCursor;
    game_.Wheel(400, 300, -120);
    Pass();
    EXPECT_EQ(game_.Snapshot().State, gsGame);
    EXPECT_EQ(Top(), "WGame");
    EXPECT_EQ(ui_.KeyCursor, cursor);
    engine_.Services().Interface.HideModalList();
    Key(vk::Escape);
    EXPECT_EQ(game_.Snapshot().State, gsGame);
}

TEST_F(ScreenFlowTest, AWonLevelLeadsToTheMapAndTheMapToTheNextLevel) {
    NamePlayer("Ann");
    player_.ShowInstructions = false;
    StartActionGame();
    engine_.Services().Flow->ShowLevelMap();
    EXPECT_EQ(game_.Snapshot().State, gsBetweenLevels);
    EXPECT_EQ(Top(), "WBetweenLevels");
    EXPECT_EQ(play_.SelectedLevel, 1);
    Pass();
    Shot("map");
    Press("WBetweenLevels_BPlay");
    EXPECT_EQ(game_.Snapshot().State, gsGame);
    EXPECT_EQ(play_.CurrentLevel, 2);
    EXPECT_EQ(play_.SelectedLevel, 2);
    EXPECT_EQ(Top(), "WGame");

    // Back on the map, a click beside every reached position picks the newest level; one on the
    // first position replays level 1 without lowering the newest level.
    engine_.Services().Flow->ShowLevelMap();
    const TPathPoint first = engine_.Services().PathPoints.at(0);
    game_.MouseDown(first.X + 40, first.Y, TMouseButton::mbLeft);
    game_.MouseUp(first.X + 40, first.Y, TMouseButton::mbLeft);
    Pass();
    EXPECT_EQ(play_.SelectedLevel, 2);
    game_.MouseMove(first.X + 3, first.Y - 4);
    game_.MouseDown(first.X + 3, first.Y - 4, TMouseButton::mbLeft);
    game_.MouseUp(first.X + 3, first.Y - 4, TMouseButton::mbLeft);
    Pass();
    EXPECT_EQ(engine_.Services().Flow->LevelMap().HoveredLevel(), 0);
    EXPECT_EQ(play_.SelectedLevel, 0);
    Press("WBetweenLevels_BPlay");
    EXPECT_EQ(play_.CurrentLevel, 2);
    EXPECT_EQ(Caption("WGame_LLevelCount"), "1");
}

TEST_F(ScreenFlowTest, LeavingTheNewestLevelLowersItAndTheTitleOffersToContinue) {
    NamePlayer("Ann");
    player_.ShowInstructions = false;
    StartActionGame();
    play_.Score = 120;
    engine_.ExecMethod("WExitToMainMenu_BOk_MouseUp");
    EXPECT_EQ(game_.Snapshot().State, gsMenu);
    EXPECT_EQ(Top(), "WTitle");
    EXPECT_EQ(play_.CurrentLevel, 0);
    EXPECT_EQ(play_.Score, 0);
    play_.CurrentLevel = 3;
    Press("WTitle_BStartGame");
    EXPECT_EQ(Top(), "WContinue");
    Press("WContinue_BPlaySaved");
    EXPECT_EQ(game_.Snapshot().State, gsBetweenLevels);
    EXPECT_EQ(play_.SelectedLevel, 3);
}

TEST_F(ScreenFlowTest, ALostLevelIsRetriedFromItsStartingScore) {
    NamePlayer("Ann");
    player_.ShowInstructions = false;
    StartActionGame();
    play_.PrevScore = 40;
    play_.Score = 95;
    engine_.Services().Interface.ShowModal("WGameOver");
    engine_.Services().Flow->Pause();
    Pass();
    Shot("level-lost");
    Press("WGameOver_BOk");
    EXPECT_EQ(game_.Snapshot().State, gsGame);
    EXPECT_EQ(play_.Score, 40);
    EXPECT_EQ(Top(), "WGame");
}

TEST_F(ScreenFlowTest, TheKeysReachEveryButtonAndEscapeTakesTheWayBack) {
    NamePlayer("Ann");
    // Space on a button presses it, and the space it types does not reach the edit of the
    // window it opens.
    const auto pressWithSpace = [this] {
        game_.KeyDown(vk::Space);
        game_.TypeChar(' ');
        game_.KeyUp(vk::Space);
        Pass();
    };
    for (int i = 0; i < 3; ++i) Key(vk::Down);  // Play, High Scores, Change Player
    pressWithSpace();
    ASSERT_EQ(Top(), "WChangePlayer");
    Key(vk::Tab);  // from the list of players to New
    pressWithSpace();
    ASSERT_EQ(Top(), "WNewPlayer");
    const auto* edit = dynamic_cast<const TKelEdit*>(
        engine_.Services().Interface.FindObject("WNewPlayer_ENewPlayer"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text(), U"");
    Key(vk::Escape);
    EXPECT_EQ(Top(), "WChangePlayer");
    Key(vk::Escape);
    EXPECT_EQ(Top(), "WTitle");
}

TEST_F(ScreenFlowTest, QuittingFromTheTitleClosesTheGame) {
    NamePlayer("Ann");
    Press("WTitle_BQuit");
    Pass();
    EXPECT_TRUE(game_.Snapshot().Closed);
}

TEST_F(ScreenFlowTest, ThePlayerAndTheSavedGameSurviveARestart) {
    NamePlayer("Ann");
    player_.ShowInstructions = false;
    StartActionGame();
    engine_.Services().Flow->ShowLevelMap();
    Press("WBetweenLevels_BPlay");  // level 2 starts: a save point
    play_.Score = 500;
    game_.Close();
    Pass();
    ASSERT_TRUE(game_.Snapshot().Closed);

    // Closing during level 2 gave it up: the next start offers the map before level 2.
    THeadlessGame again({TERVOLIN_GAME_FOLDER, user_.Path().string(), 1, 10});
    again.Start();
    again.Step(10);
    TKelGameEngine& engine = again.Engine();
    EXPECT_EQ(engine.TopForm(), "WTitle");
    EXPECT_EQ(engine.Services().Player.CurrentPlayerName, "Ann");
    EXPECT_EQ(engine.Services().Play.Game.CurrentLevel, 1);
    EXPECT_FALSE(engine.Services().Player.ShowInstructions);
    engine.ExecMethod("WTitle_BStartGame_MouseUp");
    EXPECT_EQ(engine.TopForm(), "WContinue");
    engine.ExecMethod("WContinue_BPlaySaved_MouseUp");
    EXPECT_EQ(again.Snapshot().State, gsBetweenLevels);
    engine.ExecMethod("WBetweenLevels_BPlay_MouseUp");
    EXPECT_EQ(engine.Services().Play.Game.CurrentLevel, 2);
}

TEST_F(ScreenFlowTest, AFinishedGameEntersTheHighScores) {
    NamePlayer("Ann");
    play_.Score = 4321;
    engine_.Services().Interface.ShowModal("WGameComplete");
    engine_.Services().Interface.SetProperty("WGameComplete_EName", "Caption", "Bo<b>");
    engine_.ExecMethod("WGameComplete_BOk_MouseUp");
    EXPECT_EQ(Top(), "WHighScores");
    Pass();
    Shot("high-scores");
    EXPECT_EQ(engine_.Services().Options.PlayerName, "Bob");
    auto* grid =
        dynamic_cast<TKelGrid*>(engine_.Services().Interface.FindObject("WHighScores_GHighScores"));
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(user_.Read("HighScores.dat").find(ShiftEncode("name=\"Bob\" score=\"4321\"")),
              std::string::npos);
    // The window names the table it shows, and writes the score as the language does.
    EXPECT_EQ(Caption("WHighScores_LTitle"), "High Scores: Action");
    EXPECT_EQ(Caption("WHighScores_LEmpty"), "");
    const auto& cells = grid->Cells();
    EXPECT_NE(std::find_if(cells.begin(), cells.end(),
                           [](const TKelGrid::TCell& cell) { return cell.Text == U"4,321"; }),
              cells.end());
    // Clearing asks first, then empties the table and the file, and the window says so.
    Press("WHighScores_BClear");
    EXPECT_EQ(Top(), "WClearHighScores");
    engine_.ExecMethod("WClearHighScores_BOk_MouseUp");
    EXPECT_EQ(user_.Read("HighScores.dat"), "");
    EXPECT_EQ(Caption("WHighScores_LEmpty"), "No scores yet");
    // The other table, empty too.
    Press("WClearHighScores_BCancel");  // the handler ran without the button's own hiding
    ASSERT_EQ(Top(), "WHighScores");
    Press("WHighScores_BViewRelax");
    EXPECT_EQ(Caption("WHighScores_LTitle"), "High Scores: Relax");
    EXPECT_EQ(Caption("WHighScores_LEmpty"), "No scores yet");
}

// The play screen's score is written with the digit grouping of the language in force.
TEST_F(ScreenFlowTest, TheScoreIsWrittenByTheLanguagesRule) {
    NamePlayer("Ann");
    const struct {
        const char* Code;
        const char* Score;
    } cases[] = {{"DEU", "1.234.567"}, {"RUS", "1\u00a0234\u00a0567"}, {"ENU", "1,234,567"}};
    play_.Score = 1234567;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        Press("WTitle_BLanguage");
        ASSERT_EQ(Top(), "WLanguage");
        engine_.Services().Interface.SetProperty(std::string("WLanguage_RB") + c.Code, "Checked",
                                                 "true");
        Press("WLanguage_BOk");
        ASSERT_EQ(Top(), "WTitle");
        engine_.Services().Flow->UpdateScoreLabels();
        EXPECT_EQ(Caption("WGame_LScoreCount"), c.Score);
    }
}

// The options window leaves no gap where the colour-depth box, shown only in full screen, stands.
TEST_F(ScreenFlowTest, TheOptionsWindowLeavesNoGapForTheHiddenColourDepthBox) {
    NamePlayer("Ann");
    const auto top = [this](const char* name) { return Object(name).Top(); };
    const int row = top("WOptions_CB32bitColor") - top("WOptions_CBFullScreen");
    ASSERT_GT(row, 0);
    Press("WTitle_BOptions");
    ASSERT_FALSE(Object("WOptions_CB32bitColor").Visible());
    EXPECT_EQ(top("WOptions_CBHintsOff"), top("WOptions_CB32bitColor"));
    EXPECT_EQ(top("WOptions_CBSymbols"), top("WOptions_CBHintsOff") + row);
    Key(vk::Return, ssAlt);  // to full screen: the box shows, the hints box one row below it
    EXPECT_TRUE(Object("WOptions_CB32bitColor").Visible());
    EXPECT_EQ(top("WOptions_CBHintsOff"), top("WOptions_CB32bitColor") + row);
    EXPECT_EQ(top("WOptions_CBSymbols"), top("WOptions_CBHintsOff") + row);
    Key(vk::Return, ssAlt);
    EXPECT_EQ(top("WOptions_CBHintsOff"), top("WOptions_CB32bitColor"));
    EXPECT_EQ(top("WOptions_CBSymbols"), top("WOptions_CBHintsOff") + row);
}

// The boxes of the options window, clicked and confirmed, take effect.
TEST_F(ScreenFlowTest, TheOptionsWindowsBoxesTakeEffectWhenConfirmed) {
    NamePlayer("Ann");
    ASSERT_TRUE(player_.ShowHints);
    ASSERT_FALSE(game_.Display().IsFullScreen());
    Press("WTitle_BOptions");
    Press("WOptions_CBHintsOff");
    Press("WOptions_CBFullScreen");
    Press("WOptions_BOk");
    ASSERT_EQ(Top(), "WTitle");
    EXPECT_FALSE(player_.ShowHints);
    EXPECT_TRUE(game_.Display().IsFullScreen());
    EXPECT_NE(user_.Read("options.cfg").find("FullScreenMode=1"), std::string::npos);
}

// "Symbols on pieces", switched in the options of a paused level, puts the glyphs on the level's
// pieces at once and is kept in options.cfg; cancelling leaves everything as it was.
TEST_F(ScreenFlowTest, SymbolsOnPiecesAreSwitchedAtOnceAndStored) {
    NamePlayer("Ann");
    player_.ShowInstructions = false;
    player_.ShowHints = false;
    StartActionGame();
    ASSERT_EQ(game_.Snapshot().State, gsGame);
    game_.Step(500);
    TSurfEngine& store = *engine_.Services().Surfaces;
    // The whole sun in the level's first colour, frame 0 of its strip and its still picture.
    const TFishSpec pair = engine_.Services().Play.Level.LevelFishes.front();
    const std::string still =
        FishPictureName(engine_.Services().Types[size_t(pair.Type)], 7, pair.Color);
    auto pixels = [&](const std::string& name) {
        const TSurface* picture = store.FindSurface(name);
        EXPECT_NE(picture, nullptr) << name;
        return picture
                   ? std::vector<uint8_t>(picture->Bits,
                                          picture->Bits + size_t(picture->Pitch) * picture->Height)
                   : std::vector<uint8_t>();
    };
    const std::vector<uint8_t> plain = pixels(still), plainStrip = pixels(still + "anime");

    for (const bool confirm : {false, true}) {
        Key(vk::Escape);
        ASSERT_EQ(Top(), "WGameMenu");
        Press("WGameMenu_BOptions");
        ASSERT_EQ(Top(), "WOptions");
        EXPECT_FALSE(engine_.Services().Windows->Checked("WOptions_CBSymbols"));
        Press("WOptions_CBSymbols");
        Press(confirm ? "WOptions_BOk" : "WOptions_BCancel");
        ASSERT_EQ(Top(), "WGameMenu");
        EXPECT_EQ(engine_.Services().Options.PieceSymbols, confirm);
        EXPECT_EQ(pixels(still) != plain, confirm);
        EXPECT_EQ(pixels(still + "anime") != plainStrip, confirm);
        Key(vk::Escape);
        ASSERT_EQ(Top(), "WGame");
    }
    Shot("symbols-on-pieces");
    EXPECT_NE(user_.Read("options.cfg").find("PieceSymbols=1"), std::string::npos);
    // Off again: the pictures are the plain ones once more.
    Key(vk::Escape);
    Press("WGameMenu_BOptions");
    EXPECT_TRUE(engine_.Services().Windows->Checked("WOptions_CBSymbols"));
    Press("WOptions_CBSymbols");
    Press("WOptions_BOk");
    EXPECT_FALSE(engine_.Services().Options.PieceSymbols);
    EXPECT_EQ(pixels(still), plain);
    EXPECT_EQ(pixels(still + "anime"), plainStrip);
}

TEST_F(ScreenFlowTest, MoreGamesOnTheTitleOpensTheProjectsWebPage) {
    NamePlayer("Ann");
    Press("WTitle_LBrontelLink");
    EXPECT_EQ(game_.System().OpenedLinks, std::vector<std::string>{TERVOLIN_HOMEPAGE});
}

TEST_F(ScreenFlowTest, SwitchingTheDisplayOnTheInstructionsRedrawsTheirBackground) {
    NamePlayer("Ann");
    StartActionGame();
    ASSERT_EQ(game_.Snapshot().State, gsInstructions);
    const TKelInterfaceObject& panel = Object("WInstructions");
    const int left = panel.AbsLeft(), top = panel.AbsTop();
    const int right = left + panel.Width(), bottom = top + panel.Height();
    game_.MouseMove(left + 10, top + 10);  // the cursor stays on the panel
    game_.Step(100);
    const std::vector<uint8_t> before = game_.Display().LastFrame;
    Shot("instructions-before-switch");
    for (const bool full : {true, false}) {
        Key(vk::Return, ssAlt);
        game_.Step(100);
        ASSERT_EQ(game_.Display().IsFullScreen(), full);
        Shot(full ? "instructions-full-screen" : "instructions-window");
        // Around the panel the frame shows the level's background as before, not black.
        int changed = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if ((x < left || x >= right || y < top || y >= bottom) &&
                    std::memcmp(&before[(size_t(y) * 800 + size_t(x)) * 4],
                                &game_.Display().LastFrame[(size_t(y) * 800 + size_t(x)) * 4],
                                3) != 0)
                    ++changed;
        EXPECT_EQ(changed, 0) << (full ? "full screen" : "window");
        // The examples on the panel are drawn from pictures made again, not left black.
        EXPECT_LE(BlackPixels(game_.Display().LastFrame), BlackPixels(before));
    }
}

// A level whose start shows a hint window with an animated example.
struct THintCase {
    int Level;
    std::string Window;
    friend void PrintTo(const THintCase& hint, std::ostream* out) {
        *out << "level " << hint.Level << ", " << hint.Window;
    }
};

class HintExampleTest : public ScreenFlowTest, public ::testing::WithParamInterface<THintCase> {};

TEST_P(HintExampleTest, TheExampleMovesCentredInItsWell) {
    NamePlayer("Ann");
    PlaySavedLevel(GetParam().Level);
    ASSERT_EQ(Top(), GetParam().Window);
    game_.MouseMove(790, 10);  // the cursor away from the well
    // The example: what differs from the empty well in the well's inner 120 x 120, seen over a
    // second of play.
    const TKelInterfaceObject& well = Object(GetParam().Window + "_LExample");
    const int wellX = well.AbsLeft(), wellY = well.AbsTop();
    TSurfEngine& store = *engine_.Services().Surfaces.get();
    int left = 800, top = 600, right = -1, bottom = -1;
    std::vector<uint32_t> first, last;
    for (int frame = 0; frame < 10; ++frame) {
        game_.Step(100);
        last.clear();
        for (int y = 10; y < 130; ++y) {
            for (int x = 10; x < 130; ++x) {
                const uint32_t pixel = FramePixel(wellX + x, wellY + y);
                last.push_back(pixel);
                if (pixel == (PixelAt(store, "ExampleWell.png", x, y) & 0xFFFFFF)) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        if (frame == 0) first = last;
    }
    Shot("hint-level-" + std::to_string(GetParam().Level));
    EXPECT_TRUE(first != last) << "the example stands still";
    ASSERT_GE(right, left) << "nothing drawn in the well";
    EXPECT_NEAR((left + right) / 2.0, well.Width() / 2.0, 3.0) << left << ".." << right;
    EXPECT_NEAR((top + bottom) / 2.0, well.Height() / 2.0, 3.0) << top << ".." << bottom;
}

INSTANTIATE_TEST_SUITE_P(Levels, HintExampleTest,
                         ::testing::Values(THintCase{3, "WGemWithLightningHint"},
                                           THintCase{10, "WBouncingGemHint"},
                                           THintCase{13, "WBonusGemHint"}),
                         [](const auto& info) { return info.param.Window; });

}  // namespace
#endif

TEST(PlayerNameTest, ControlCharactersQuotesAndAngleBracketsAreDropped) {
    const std::pair<std::string, std::string> cases[] = {
        {"Ann", "Ann"},         {"Ann>2", "Ann2"}, {"\"Bo\"", "Bo"},
        {"a\nb\rc\td", "abcd"}, {"<>\"\x01", ""},  {"Jürgen Ö", "Jürgen Ö"},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(CleanPlayerName(typed), kept) << typed;
}
