// The bot's player models: their think times and how often each finds the best move.
#include <cmath>

#include "rules/PlayerModel.h"
#include "support/PlayRulesFixture.h"

namespace {

using PlayerModelTest = PlayRulesTest;

TEST(PlayerModelNames, OnlyTheThreeModelsAreNamed) {
    TPlayerModel model = TPlayerModel::Expert;
    EXPECT_TRUE(PlayerModelNamed("novice", model));
    EXPECT_EQ(model, TPlayerModel::Novice);
    EXPECT_TRUE(PlayerModelNamed("casual", model));
    EXPECT_EQ(model, TPlayerModel::Casual);
    EXPECT_TRUE(PlayerModelNamed("expert", model));
    EXPECT_EQ(model, TPlayerModel::Expert);
    for (const char* name : {"", "Expert", "beginner", "casual "})
        EXPECT_FALSE(PlayerModelNamed(name, model)) << name;
}

TEST(PlayerModelThinkTime, EachModelThinksWithinItsRangeAroundItsMean) {
    struct Case {
        TPlayerModel model;
        uint32_t low, high;
        double mean;
    };
    const Case cases[] = {
        {TPlayerModel::Expert, 700, 700, 700},
        {TPlayerModel::Casual, 1000, 2200, 1600},
        {TPlayerModel::Novice, 2000, 4000, 3000},
    };
    for (const Case& c : cases) {
        TKelRandom random(7);
        uint32_t low = UINT32_MAX, high = 0;
        double sum = 0;
        constexpr int Draws = 4000;
        for (int i = 0; i < Draws; ++i) {
            const uint32_t think = ThinkTime(c.model, random);
            low = std::min(low, think);
            high = std::max(high, think);
            sum += think;
        }
        EXPECT_GE(low, c.low);
        EXPECT_LE(high, c.high);
        // Uniform: the ends are nearly reached and the mean is the middle.
        EXPECT_LE(low, c.low + (c.high - c.low) / 50);
        EXPECT_GE(high, c.high - (c.high - c.low) / 50);
        EXPECT_NEAR(sum / Draws, c.mean, 25);
    }
    // The expert's fixed time takes nothing from the source, so its games stay as they were.
    TKelRandom used(3), fresh(3);
    ThinkTime(TPlayerModel::Expert, used);
    EXPECT_EQ(used.Random(1 << 30), fresh.Random(1 << 30));
}

// One completion on a board of gathering merges.
class PlayerModelChoiceTest : public PlayerModelTest {
  protected:
    void SetUp() override {
        Put({5, 4}, 0, 0, "12");
        Put({6, 4}, 0, 0, "3");  // completes (5, 4) either way
        Put({8, 3}, 0, 1, "1");
        Put({8, 4}, 0, 1, "2");
        Put({8, 6}, 0, 0, "1");
        Put({8, 7}, 0, 0, "2");
        merges_ = RankMerges(play_.Level, types_);
        ASSERT_GE(merges_.size(), 6u);
        ASSERT_GE(merges_[1].Worth, 1000);
        ASSERT_LT(merges_.back().Worth, 1000);
    }
    std::vector<TChosenMove> merges_;
};

TEST_F(PlayerModelChoiceTest, TheRollDecidesBetweenTheBestMoveAndAnyAcceptedMerge) {
    // The first fraction is the roll out of 100, the next picks among the moves; the last
    // fraction picks the last merge ranked, a gathering one.
    struct Case {
        TPlayerModel model;
        double roll;
        bool best;
    };
    const Case cases[] = {
        {TPlayerModel::Expert, 0.999, true},  {TPlayerModel::Casual, 0.695, true},
        {TPlayerModel::Casual, 0.705, false}, {TPlayerModel::Novice, 0.395, true},
        {TPlayerModel::Novice, 0.405, false},
    };
    for (const Case& c : cases) {
        TSequenceRandom random({c.roll, 0.999});
        const TChosenMove move = ChooseModelMove(c.model, play_.Level, types_, random);
        ASSERT_EQ(move.Kind, TChosenMove::Merge);
        if (c.best) {
            EXPECT_GE(move.Worth, 1000) << int(c.model) << " " << c.roll;
        } else {
            EXPECT_EQ(std::tuple(move.From, move.To),
                      std::tuple(merges_.back().From, merges_.back().To))
                << int(c.model) << " " << c.roll;
        }
    }
}

TEST_F(PlayerModelChoiceTest, OverManyMovesEachModelFindsTheBestAsOftenAsItShould) {
    // A random merge is the best one by chance too: 2 of the ranked merges complete.
    const double byChance = 2.0 / double(merges_.size());
    struct Case {
        TPlayerModel model;
        double best;
    };
    for (const Case& c : {Case{TPlayerModel::Expert, 1.0}, Case{TPlayerModel::Casual, 0.7},
                          Case{TPlayerModel::Novice, 0.4}}) {
        TKelRandom random(11);
        int best = 0;
        constexpr int Moves = 4000;
        for (int i = 0; i < Moves; ++i)
            best += ChooseModelMove(c.model, play_.Level, types_, random).Worth >= 1000;
        EXPECT_NEAR(double(best) / Moves, c.best + (1 - c.best) * byChance, 0.03) << int(c.model);
    }
}

TEST_F(PlayerModelChoiceTest, TheSameSeedGivesTheSameThinkTimesAndMoves) {
    for (TPlayerModel model : {TPlayerModel::Casual, TPlayerModel::Novice}) {
        TKelRandom first(5), second(5), other(6);
        bool differs = false;
        for (int i = 0; i < 50; ++i) {
            const uint32_t think = ThinkTime(model, first);
            EXPECT_EQ(think, ThinkTime(model, second));
            differs |= think != ThinkTime(model, other);
            const TChosenMove a = ChooseModelMove(model, play_.Level, types_, first);
            const TChosenMove b = ChooseModelMove(model, play_.Level, types_, second);
            ChooseModelMove(model, play_.Level, types_, other);
            EXPECT_EQ(std::tuple(a.From, a.To), std::tuple(b.From, b.To));
        }
        EXPECT_TRUE(differs);
    }
}

TEST_F(PlayerModelTest, TheNoviceNeverClicksAnObject) {
    // Only gathering merges and a pyramid: the expert takes the pyramid, the novice merges. On a
    // board without merges the novice tries a move the rules refuse rather than the pyramid.
    Cell({4, 3}).Kind = fkPyramid;
    TSequenceRandom best({0.0});
    const TChosenMove refused = ChooseModelMove(TPlayerModel::Novice, play_.Level, types_, best);
    EXPECT_EQ(refused.Kind, TChosenMove::Merge);
    EXPECT_EQ(refused.Worth, -1);
    Put({8, 3}, 0, 1, "1");
    Put({8, 4}, 0, 1, "2");
    EXPECT_EQ(ChooseModelMove(TPlayerModel::Expert, play_.Level, types_, best).Kind,
              TChosenMove::Object);
    const TChosenMove gathered = ChooseModelMove(TPlayerModel::Novice, play_.Level, types_, best);
    EXPECT_EQ(gathered.Kind, TChosenMove::Merge);
    EXPECT_GE(gathered.Worth, 100);
}

}  // namespace
