// The player's screenshots: F12 on the game through the headless driver writes the presented
// frame into the pictures folder under a time-stamped name and logs it; and the window's place
// kept across starts in the options file.
#include <gtest/gtest.h>

#include <regex>

#include "app/Screenshot.h"
#include "resources/JpegPNG.h"
#include "support/ShippedGame.h"

TEST(ScreenshotTest, NamesCarryTheLocalTimeAndCountShotsOfOneSecond) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 5;
    when.tm_min = 6;
    when.tm_sec = 7;
    EXPECT_EQ(ScreenshotName(when), "tervolin-20260304-050607.png");
    EXPECT_EQ(ScreenshotName(when, 2), "tervolin-20260304-050607-2.png");
}

#ifdef TERVOLIN_GAME_FOLDER
namespace {

class ScreenshotGameTest : public ShippedGameTest {
  protected:
    std::vector<std::filesystem::path> Shots() {
        std::vector<std::filesystem::path> shots;
        for (const auto& entry : std::filesystem::directory_iterator(pictures_.Path()))
            shots.push_back(entry.path());
        std::sort(shots.begin(), shots.end());
        return shots;
    }
    std::string Log() { return user_.Read("Tervolin.log"); }
    TempFolder pictures_;
};

TEST_F(ScreenshotGameTest, F12SavesThePresentedFrameAndLogsItsName) {
    Start();
    game_->System().Pictures = pictures_.Path().string();
    game_->Step(200);
    game_->Key(vk::F12);
    game_->Key(vk::F12);  // in the same second: a second file, the first one kept
    Pass();
    const auto shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    const std::regex name(R"(tervolin-\d{8}-\d{6}(-2)?\.png)");
    for (const auto& shot : shots) {
        EXPECT_TRUE(std::regex_match(shot.filename().string(), name)) << shot;
        EXPECT_NE(Log().find("} Screenshot saved: " + shot.string() + "\r\n"), std::string::npos)
            << Log();
    }
    // The shot is the frame as presented, at 800x600.
    ASSERT_TRUE(game_->SaveFrame(user_.File("presented.png")));
    const TPngPicture shot = TPngPicture::LoadFromFile(shots.front().string());
    const TPngPicture presented = TPngPicture::LoadFromFile(user_.File("presented.png"));
    EXPECT_EQ(shot.Width, ScreenWidth);
    EXPECT_EQ(shot.Height, ScreenHeight);
    EXPECT_TRUE(shot.Color == presented.Color);
}

TEST_F(ScreenshotGameTest, AFolderThatCannotBeWrittenIsLogged) {
    Start();
    game_->System().Pictures = pictures_.File("missing/folder");
    game_->Key(vk::F12);
    Pass();
    EXPECT_NE(Log().find("} Screenshot not saved in " + pictures_.File("missing/folder")),
              std::string::npos);
    EXPECT_EQ(Top(), "WYourName");  // the game goes on
}

TEST_F(ScreenshotGameTest, TheWindowsPlaceIsKeptAcrossStarts) {
    Start();
    EXPECT_EQ(game_->Display().Place, TWindowPlace{});  // first start: the display chooses
    game_->Display().Place = {150, 80, 1000, 1000};     // the player moves and sizes it
    game_->Close();
    Pass();
    ASSERT_TRUE(Shown().Closed);
    const std::string options = user_.Read("options.cfg");
    EXPECT_NE(options.find("[Window]\r\nLeft=150\r\nTop=80\r\nWidth=1000\r\nHeight=1000\r\n"),
              std::string::npos)
        << options;
    Start();
    EXPECT_EQ(game_->Display().Place, (TWindowPlace{150, 80, 1000, 1000}));
}

}  // namespace
#endif
