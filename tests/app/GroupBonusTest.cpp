// The group bonus on the shipped game: one total of the group's points where it breaks, and from
// three fishkas on the kind's word, in the player's language, always in the combo words' place;
// both written in black outline copies under the coloured text.
#include <gtest/gtest.h>

#include "app/GameEngine.h"
#include "app/play/GroupBonusPlaces.h"
#include "app/scripted/HeadlessGame.h"
#include "support/TempFolder.h"

#ifdef TERVOLIN_GAME_FOLDER
namespace {

class GroupBonusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.Start();
        ASSERT_FALSE(game_.Snapshot().Closed);
    }
    // The instances of that name, in order.
    std::vector<const TPartEffect*> Instances(const char* name) {
        std::vector<const TPartEffect*> found;
        for (const TPartEffect& instance : engine_.Services().ScreenEffects)
            if (instance.Name == name) found.push_back(&instance);
        return found;
    }
    void Bonus(int n, const std::vector<TCell>& group) {
        engine_.Services().PlayScreen->Apply(
            {TGroupBonusEvent{n, game_.Now() + 1000, game_.Now(), group}});
    }
    // Five instances: four black outline copies around the place, then the text in colour.
    static void ExpectOutlined(const std::vector<const TPartEffect*>& text, TPoint at,
                               const std::string& words, int outline) {
        ASSERT_EQ(text.size(), 5u);
        const TPoint shifts[] = {{-outline, 0}, {outline, 0}, {0, -outline}, {0, outline}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ((TPoint{text[i]->X, text[i]->Y}),
                      (TPoint{at.X + shifts[i].X, at.Y + shifts[i].Y}));
            EXPECT_EQ(text[i]->TextColor, 0);
        }
        EXPECT_EQ((TPoint{text[4]->X, text[4]->Y}), at);
        EXPECT_EQ(text[4]->TextColor, -1);
        for (const TPartEffect* instance : text) {
            EXPECT_TRUE(instance->IsText);
            EXPECT_EQ(instance->Picture, words);
        }
    }

    TempFolder user_;
    THeadlessGame game_{{TERVOLIN_GAME_FOLDER, user_.Path().string(), 1, 10}};
    TKelGameEngine& engine_ = game_.Engine();
};

TEST_F(GroupBonusTest, AGroupShowsOneTotalWhereItBreaksAndItsWordInTheWordsPlace) {
    const uint32_t now = game_.Now();
    Bonus(5, {{5, 4}, {6, 4}, {6, 5}, {5, 5}, {7, 5}});
    ExpectOutlined(Instances(GroupTotalEffect),
                   GroupTotalPlace({{5, 4}, {6, 4}, {6, 5}, {5, 5}, {7, 5}}), "+250", 2);
    EXPECT_EQ(Instances(GroupTotalEffect).front()->Effect->StartTime, now);
    ExpectOutlined(Instances(ComboWordEffect), ComboWordPlace, "Incredible!", 3);
    EXPECT_EQ(Instances(ComboWordEffect).front()->Effect->StartTime, now + 1000);
    EXPECT_FALSE(engine_.Services().Sounds.SoundEffects.empty());
}

TEST_F(GroupBonusTest, APairShowsItsTotalOnlyAndTheWordsFollowTheLanguage) {
    Bonus(2, {{5, 4}, {6, 4}});
    EXPECT_EQ(Instances(GroupTotalEffect).size(), 5u);
    EXPECT_TRUE(Instances(ComboWordEffect).empty());

    // The German game's word, and its total grouped by the German rule.
    engine_.Services().Interface.LoadFromFile(std::string(TERVOLIN_GAME_FOLDER) + "/lng/deu_1.lng");
    Bonus(64, std::vector<TCell>(64, TCell{6, 4}));
    EXPECT_EQ(Instances(ComboWordEffect).back()->Picture, "Fantastisch!");
    EXPECT_EQ(Instances(GroupTotalEffect).back()->Picture, "+3.200");
}

}  // namespace
#endif
