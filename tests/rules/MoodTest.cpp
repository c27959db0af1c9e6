/*
 * Checks the pharaoh's mood through TickPharaohTimer, DrainBar and a completing move. A tick acts
 * only once its MoodTickTime has passed, and then schedules the next tick a second later. It
 * lowers Game.Mood by an amount set by Level.DecPerSecond and Level.Progress, unless MoodHoldUntil
 * still lies ahead. It also picks MoodState from the mood's thresholds, with a sound for some
 * changes. In Relax mode (GameMode 1) it keeps the mood above the angry state.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "support/PlayRulesFixture.h"

using MoodTest = PlayRulesTest;

TEST_F(MoodTest, TheMoodFallsOnceASecondByTheBarsProgress) {
    play_.Level.DecPerSecond = 30;
    // At 30 a second the fall is 10 at progress 0 and 20 at progress 1.5, and the full 30 at both
    // 2 and 7.
    for (const auto& [progress, fall] :
         {std::pair{0.0, 10}, std::pair{1.5, 20}, std::pair{2.0, 30}, std::pair{7.0, 30}}) {
        play_.Level.Progress = progress;
        play_.Game.Mood = 600;
        // A tick time of 0 is long past, so the first tick falls at once.
        play_.Game.MoodTickTime = 0;
        rules_.TickPharaohTimer(now_);
        EXPECT_EQ(play_.Game.Mood, 600 - fall) << progress;
        rules_.TickPharaohTimer(now_ + 1000);  // not after the next second yet
        EXPECT_EQ(play_.Game.Mood, 600 - fall) << progress;
    }
    play_.Game.MoodHoldUntil = now_ + 5000;
    // The hold lies ahead, so the mood stays at the 570 the last case left.
    rules_.TickPharaohTimer(now_ + 2000);
    EXPECT_EQ(play_.Game.Mood, 570);
}

TEST_F(MoodTest, TheStateIsTheHighestThresholdBelowTheMood) {
    struct Case {
        int Mood, OldState, State;
        const char* Sound;
    };
    // A state covers moods strictly above its lower threshold. 148 is angry (0), 149 is sad (1),
    // 717 reaches 5 and 859 reaches 6, while a drop from 5 to a mood of 600 gives 4 silently.
    const Case cases[] = {
        {148, 1, 0, "ChangePharaohStateToAngry"},  // 148 is not below 148
        {149, 2, 1, "ChangePharaohStateToSad"},
        {149, 0, 1, nullptr},  // rescued from anger: no sad sound
        {717, 4, 5, "ChangePharaohStateToHappy"},
        {859, 5, 6, "ChangePharaohStateToVeryHappy"},
        {600, 5, 4, nullptr},
        {0, 3, 3, nullptr},  // straight to 0: the state stays in that update
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mood);
        Out().Sounds.clear();
        play_.Game.Mood = c.Mood;
        play_.Game.MoodState = c.OldState;
        play_.Game.MoodTickTime = 0;
        rules_.TickPharaohTimer(now_);
        EXPECT_EQ(play_.Game.MoodState, c.State);
        if (c.Sound)
            EXPECT_TRUE(Out().HasSound(c.Sound, -1));
        else
            EXPECT_TRUE(Out().Sounds.empty());
        // Every tick that runs sets the next one a second later.
        EXPECT_EQ(play_.Game.MoodTickTime, int64_t(now_) + 1000);
    }
}

TEST_F(MoodTest, RelaxKeepsThePharaohFromAnger) {
    play_.Game.GameMode = 1;
    play_.Level.DecPerSecond = 300;
    play_.Game.Mood = 200;
    // Ticks 1001 ms apart each pass the one-second gate. Falling 300 a second would sink the mood
    // far down, but it stops at 149, the bottom of the sad state.
    for (int second = 1; second <= 5; ++second) rules_.TickPharaohTimer(now_ + second * 1001);
    EXPECT_EQ(play_.Game.Mood, 149);
    EXPECT_EQ(play_.Game.MoodState, 1);
}

TEST_F(MoodTest, InRelaxAFallLandingOnTheAngryThresholdIsLiftedToo) {
    // 158 - 10 is exactly 148, the angry state's top: in Action he turns angry, in Relax not.
    for (uint8_t mode : {0, 1}) {
        play_.Game.GameMode = mode;
        play_.Level.DecPerSecond = 10;
        play_.Level.Progress = 2;
        play_.Game.Mood = 158;
        play_.Game.MoodState = 1;
        // -1 makes the tick due at once and lifts any hold.
        play_.Game.MoodTickTime = play_.Game.MoodHoldUntil = -1;
        rules_.TickPharaohTimer(now_ + 1001);
        EXPECT_EQ(play_.Game.Mood, mode == 1 ? 149 : 148) << int(mode);
        EXPECT_EQ(play_.Game.MoodState, mode == 1 ? 1 : 0) << int(mode);
    }
}

TEST_F(MoodTest, TheAngryPharaohDrainsTheBarUntilTheLevelIsLost) {
    play_.Level.Goal = 20;
    play_.Level.DownScarabPerSecond = 10;
    play_.Level.Progress = 1;
    // 10 of the bar's 299 pixels a second: 20 / 299 of a fishka for each pixel.
    rules_.DrainBar(now_, 1000);
    EXPECT_EQ(Out().LevelLosses, 0);
    // One second drains 10 pixels, that is 10 * 20 / 299 of the goal's fishkas, about 0.669,
    // leaving about 0.331.
    EXPECT_NEAR(play_.Level.Progress, 1 - 10 * 20 / 299.0, 1e-9);
    EXPECT_TRUE(Out().HasSound("Alert", -1));
    // The alert plays and is not repeated before AlertTime, one second later.
    EXPECT_EQ(play_.Game.AlertTime, int64_t(now_) + 1000);
    Out().Sounds.clear();
    rules_.DrainBar(now_ + 500, 10);
    EXPECT_EQ(Out().LevelLosses, 0);
    EXPECT_TRUE(Out().Sounds.empty());  // one alert a second
    // Another second drains about 0.669 again, more than is left, so the level is lost once.
    rules_.DrainBar(now_ + 2000, 1000);
    EXPECT_EQ(Out().LevelLosses, 1);

    play_.Level.Goal = 0;  // a level without a goal never drains
    play_.Level.Progress = 0;
    rules_.DrainBar(now_ + 3000, 100000);
    EXPECT_EQ(Out().LevelLosses, 1);
    EXPECT_EQ(play_.Level.Progress, 0);
}

TEST_F(MoodTest, ACompletionRescuesTheAngryPharaoh) {
    play_.Game.Mood = 100;
    play_.Game.MoodState = 0;
    play_.Level.IncPerFish = 5;
    Put({4, 4}, 0, 0, "1");
    Put({5, 4}, 0, 0, "23");
    ASSERT_TRUE(rules_.PutFishInsideFish({5, 4}, {4, 4}, now_));
    RunUntil(Start + 310);
    // The completion lifts the mood out of anger into the sad state and holds it from falling
    // until 4000 ms after the +310 pass that applied the merge.
    EXPECT_EQ(std::tuple(play_.Game.Mood, play_.Game.MoodState, play_.Game.MoodHoldUntil),
              std::tuple(222, 1, int64_t(Start) + 4310));
}
