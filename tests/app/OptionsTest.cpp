/*
 * Tests how TGameOptions reads and writes its settings file and how ParseWholeNumber reads
 * numbers. Loading keeps a default wherever a key is missing or is not a whole number, and a
 * missing file leaves every default. Saving rewrites known keys where they stand, adds the rest to
 * [Options], keeps other lines and sections, and appends a [Version] section. The per-run window
 * mode and the [Window] place follow their own rules.
 */
#include "app/persistence/Options.h"

#include <gtest/gtest.h>

#include "app/persistence/IniFile.h"
#include "support/TempFolder.h"

TEST(OptionsTest, MissingKeysAndNonNumbersKeepDefaults) {
    TempFolder folder;
    folder.Write("options.cfg",
                 "[Options]\r\nSoundVolume=40\r\nMusicVolume=loud\r\nBitsPerPixel= 16 \r\n"
                 "DebugMode=463\r\nPlayerName=Ann\r\nFullScreenMode=1.5\r\n");
    TGameOptions options;
    options.LoadOptions(folder.File("options.cfg"));
    EXPECT_EQ(options.SoundVolume, 40);
    // MusicVolume=loud keeps the default 100, while the spaces around 16 are accepted.
    EXPECT_EQ(options.MusicVolume, 100);
    EXPECT_EQ(options.BitsPerPixel, 16);
    EXPECT_TRUE(options.Diagnostic());
    EXPECT_EQ(options.PlayerName, "Ann");
    // 1.5 is not a whole number, so FullScreenMode keeps 0, and ScreenWidth, absent from the file,
    // keeps 800.
    EXPECT_EQ(options.FullScreenMode, 0);
    EXPECT_EQ(options.ScreenWidth, 800);

    TGameOptions missing;
    missing.LoadOptions(folder.File("none.cfg"));
    EXPECT_EQ(missing.PlayerName, "Player");
    EXPECT_EQ(missing.SoundVolume, 100);
}

TEST(OptionsTest, SavingReplacesValuesWhereTheyStandAndKeepsOtherKeys) {
    TempFolder folder;
    folder.Write(
        "options.cfg",
        "; made by "
        "hand\r\n[Options]\r\nSoundVolume=40\r\nDebugMode=463\r\n\r\n[Extra]\r\nKeep=1\r\n");
    TGameOptions options;
    options.LoadOptions(folder.File("options.cfg"));
    options.SoundVolume = 250;  // stored values are written back as they are
    // The line breaks are removed on save, so the name stays on one line and Injected=1 does not
    // become a key of its own.
    options.PlayerName = "Bo\r\nInjected=1";
    options.AnimationImages = 7;
    ASSERT_TRUE(options.SaveOptions(folder.File("options.cfg")));
    // The comment line and the existing keys keep their places. Keys the file lacked follow
    // DebugMode before the blank line, [Extra] is untouched, and [Version] comes last.
    EXPECT_EQ(folder.Read("options.cfg"),
              "; made by hand\r\n[Options]\r\nSoundVolume=250\r\nDebugMode=463\r\n"
              "PlayerName=BoInjected=1\r\nMusicVolume=100\r\nFullScreenMode=0\r\nTurnOffHint=0\r\n"
              "PieceSymbols=0\r\nBitsPerPixel=32\r\nAnimationImages=0\r\n\r\n[Extra]\r\nKeep=1\r\n["
              "Version]\r\nBuild="
              "103\r\n");
}

TEST(OptionsTest, TheWindowModeForTheRunIsInForceButNeverWritten) {
    TempFolder folder;
    folder.Write("options.cfg", "[Options]\r\nFullScreenMode=0\r\n");
    TGameOptions options;
    // FullScreenForRun overrides the loaded FullScreenMode for this run only.
    options.FullScreenForRun = 1;
    options.LoadOptions(folder.File("options.cfg"));
    EXPECT_EQ(options.FullScreenMode, 1);
    options.SoundVolume = 30;
    ASSERT_TRUE(options.SaveOptions(folder.File("options.cfg")));
    TGameOptions stored;
    stored.LoadOptions(folder.File("options.cfg"));
    // The save still writes the file's 0 for the mode, while the changed volume is stored.
    EXPECT_EQ(stored.FullScreenMode, 0);
    EXPECT_EQ(stored.SoundVolume, 30);

    // Once the player switches the mode, the choice is stored.
    options.FullScreenForRun.reset();
    options.FullScreenMode = 1;
    ASSERT_TRUE(options.SaveOptions(folder.File("options.cfg")));
    stored.LoadOptions(folder.File("options.cfg"));
    EXPECT_EQ(stored.FullScreenMode, 1);
}

TEST(OptionsTest, PieceSymbolsAreOffUnlessTheFileTurnsThemOn) {
    TempFolder folder;
    const struct {
        const char* file;
        bool on;
    } cases[] = {{"", false},
                 {"[Options]\r\nPieceSymbols=1\r\n", true},
                 {"[Options]\r\nPieceSymbols=2\r\n", true},
                 {"[Options]\r\nPieceSymbols=0\r\n", false},
                 {"[Options]\r\nPieceSymbols=yes\r\n", false},
                 {"[Window]\r\nPieceSymbols=1\r\n", false}};
    // Any nonzero whole number turns symbols on. A 0, a non-number, an empty file or the key under
    // another section leaves them off.
    for (const auto& c : cases) {
        folder.Write("options.cfg", c.file);
        TGameOptions options;
        options.LoadOptions(folder.File("options.cfg"));
        EXPECT_EQ(options.PieceSymbols, c.on) << c.file;
    }

    TGameOptions options;
    options.PieceSymbols = true;
    ASSERT_TRUE(options.SaveOptions(folder.File("options.cfg")));
    TGameOptions stored;
    stored.LoadOptions(folder.File("options.cfg"));
    EXPECT_TRUE(stored.PieceSymbols);
    // A true value is stored as 1.
    EXPECT_NE(folder.Read("options.cfg").find("PieceSymbols=1\r\n"), std::string::npos);
}

// The window's place is taken only whole; without it the old position keys give a position.
TEST(OptionsTest, TheWindowsPlaceIsReadWholeOrNotAtAll) {
    struct Case {
        const char* Text;
        TWindowPlace Place;
    } cases[] = {
        {"[Window]\r\nLeft=10\r\nTop=-20\r\nWidth=1000\r\nHeight=900\r\n", {10, -20, 1000, 900}},
        {"[Window]\r\nLeft=10\r\nTop=20\r\nWidth=1000\r\n", {}},
        {"[Window]\r\nLeft=10\r\nTop=20\r\nWidth=wide\r\nHeight=900\r\n", {}},
        {"[Window]\r\nLeft=10\r\nTop=20\r\nWidth=0\r\nHeight=900\r\n", {}},
        {"[Options]\r\nWindowModeX=30\r\nWindowModeY=40\r\n"
         "[Window]\r\nLeft=10\r\nTop=20\r\nWidth=-5\r\nHeight=900\r\n",
         {30, 40, 0, 0}},
    };
    TempFolder folder;
    // A missing Height, a non-numeric Width or a Width of 0 or below drops the whole place. Only
    // WindowModeX and WindowModeY from [Options] then give a position with no size, as the last
    // case shows.
    for (const Case& c : cases) {
        folder.Write("options.cfg", c.Text);
        TGameOptions options;
        options.LoadOptions(folder.File("options.cfg"));
        EXPECT_EQ(options.Window, c.Place) << c.Text;
    }

    // Written back in its own section; before any window was shown, not at all.
    TGameOptions options;
    options.Window = {-1, 2, 1200, 900};
    ASSERT_TRUE(options.SaveOptions(folder.File("saved.cfg")));
    EXPECT_NE(folder.Read("saved.cfg")
                  .find("[Window]\r\nLeft=-1\r\nTop=2\r\nWidth=1200\r\nHeight=900\r\n"),
              std::string::npos);
    // A default-constructed Window counts as never shown, so no [Window] section is written.
    ASSERT_TRUE(TGameOptions().SaveOptions(folder.File("none.cfg")));
    EXPECT_EQ(folder.Read("none.cfg").find("[Window]"), std::string::npos);
}

TEST(IniFileTest, WholeNumbers) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"12", true, 12}, {"-7", true, -7},  {"+3", true, 3},    {" 5 ", true, 5},
                 {"", false, 0},   {"1e3", false, 0}, {"0x10", false, 0}, {"99999999999", false, 0},
                 {"-", false, 0}};
    // An optional sign and spaces around the digits are accepted. Empty text, exponents,
    // hexadecimal, values beyond int and a lone sign are rejected, and value is only checked on
    // success.
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}
