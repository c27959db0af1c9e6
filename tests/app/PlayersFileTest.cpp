// The players file: plain or scrambled documents, a player's saved game in both directions.
#include <gtest/gtest.h>

#include "app/persistence/CUnit.h"
#include "app/persistence/PlayersFile.h"
#include "core/CoreError.h"
#include "support/TempFolder.h"

namespace {

// Builds the document from text in memory, so the state tests work on tags without a file; the
// caller owns the result.
std::unique_ptr<TKelParser> Parse(const std::string& text) {
    auto document = std::make_unique<TKelParser>();
    document->LoadFromString(text);
    return document;
}

TEST(PlayersFileTest, APlainFileIsReadAndWrittenBackScrambled) {
    TempFolder folder;
    // The file object can exist before its file does; Exists stays false until the Write below.
    const TPlayersFile file(folder.File("players.dat"));
    EXPECT_FALSE(file.Exists());
    folder.Write("players.dat",
                 "<PlayersListXML CurrentPlayer=\"1\"><Player Name=\"Ann\"/><Player "
                 "Name=\"Bo\"/></PlayersListXML>");
    auto document = file.Read();
    ASSERT_NE(PlayersRoot(*document), nullptr);
    EXPECT_EQ(CurrentPlayerIndex(*PlayersRoot(*document)), 1);
    EXPECT_EQ(IndexOfPlayer(*PlayersRoot(*document), "Bo"), 1);
    // A name that differs only in case gives null, not the player "Bo".
    EXPECT_EQ(FindPlayer(*PlayersRoot(*document), "bo"), nullptr);  // names compare exactly
    // Write stores the document scrambled, so the bytes are no longer plain text, yet Read
    // reverses it: "Bo" is still at index 1.
    file.Write(*document);
    TMemoryStream stored;
    stored.LoadFromFile(file.Path());
    EXPECT_FALSE(IsPlainText(stored));
    EXPECT_EQ(IndexOfPlayer(*PlayersRoot(*file.Read()), "Bo"), 1);

    // Text with no root element makes Read throw instead of returning an empty document.
    folder.Write("players.dat", "no elements at all");
    EXPECT_THROW(file.Read(), TKelCoreError);
}

TEST(PlayersFileTest, ASavedGameReadsBackAndHintsKeepTheirFirstSevenMembers) {
    TGame game;
    TPlayerProfile profile;
    profile.CurrentPlayerName = "Ann";
    game.CurrentLevel = 7;
    game.Score = 1234;
    game.PrevScore = 1000;
    profile.ShowInstructions = false;
    game.AddToHighScore = true;
    game.GameMode = 1;
    // 0b11000001 is 193, with bits 0, 6 and 7 set; bit 7 is dropped on writing, so the text lists
    // only "0 6 ", each number followed by a space.
    profile.HintsShowed = 0b11000001;  // 0, 6 and 7
    auto document = Parse(
        "<PlayersListXML CurrentPlayer=\"0\"><Player Name=\"Ann\"><Old/></Player>"
        "</PlayersListXML>");
    TKelXMLTag& player = *PlayersRoot(*document)->GetTag(0);
    WritePlayerState(player, game, profile);
    // The old <Old/> child is replaced, leaving CurrentState as the player's only tag.
    EXPECT_EQ(player.TagCount(), 1);
    EXPECT_EQ(player.FindTag("CurrentState")->FindTag("HintsShowed")->Text, "0 6 ");

    TGame read;
    TPlayerProfile readProfile;
    // 41 is the highest level ReadPlayerState accepts; 7 lies within it.
    ReadPlayerState(player, read, readProfile, 41);
    EXPECT_EQ(readProfile.CurrentPlayerName, "Ann");
    EXPECT_EQ(read.CurrentLevel, 7);
    EXPECT_EQ(read.Score, 1234);
    EXPECT_EQ(read.PrevScore, 1000);
    EXPECT_FALSE(readProfile.ShowInstructions);
    EXPECT_TRUE(readProfile.ShowHints && read.AddToHighScore);
    EXPECT_EQ(read.GameMode, 1);
    EXPECT_EQ(readProfile.HintsShowed, 0b01000001);
}

TEST(PlayersFileTest, HandEditedValuesAreReadAsTheGameUnderstandsThem) {
    auto document = Parse(
        "<PlayersListXML><Player Name=\"Ann\"><CurrentState><CurrentLevel>99</CurrentLevel>"
        "<ShowHints>FALSE</ShowHints><ShowInstructions>0</ShowInstructions>"
        "<GameMode> 1x</GameMode><HintsShowed>1 5 9 261</HintsShowed></CurrentState></Player>"
        "<Player Name=\"Neg\"><CurrentState><CurrentLevel>-4</CurrentLevel></CurrentState>"
        "</Player><Player Name=\"Bad\"><CurrentState><CurrentScore>12a</CurrentScore>"
        "</CurrentState></Player><Player Name=\"New\"/></PlayersListXML>");
    const TKelXMLTag& root = *PlayersRoot(*document);
    EXPECT_EQ(CurrentPlayerIndex(root), 0);  // no attribute: the first player
    TGame game;
    TPlayerProfile profile;
    // Starting from 0xFF shows that reading replaces the bits instead of adding to them: only bits
    // 1 and 5 remain.
    profile.HintsShowed = 0xFF;
    ReadPlayerState(*root.GetTag(0), game, profile, 41);
    // The stored 99 is above the limit of 41 passed in, so it becomes 41.
    EXPECT_EQ(game.CurrentLevel, 41);  // limited to the last map position
    EXPECT_FALSE(profile.ShowHints);
    EXPECT_FALSE(profile.ShowInstructions);
    // " 1x" still reads as 1, while "12a" in the score below throws: the fields are parsed
    // differently.
    EXPECT_EQ(game.GameMode, 1);
    // 9 is no hint; 261 is 5 in its lowest byte.
    EXPECT_EQ(profile.HintsShowed, (1 << 1) | (1 << 5));
    ReadPlayerState(*root.GetTag(1), game, profile, 41);
    // The stored -4 becomes 0.
    EXPECT_EQ(game.CurrentLevel, 0);
    EXPECT_THROW(ReadPlayerState(*root.GetTag(2), game, profile, 41), TKelCoreError);
    // A player who never started a game.
    profile.ShowHints = false;
    // Without CurrentState the name is taken, level and score are reset to 0, and ShowHints keeps
    // its value.
    ReadPlayerState(*root.GetTag(3), game, profile, 41);
    EXPECT_EQ(profile.CurrentPlayerName, "New");
    EXPECT_EQ(game.CurrentLevel, 0);
    EXPECT_EQ(game.Score, 0);
    EXPECT_FALSE(profile.ShowHints);  // kept
}

}  // namespace
