// The level map's marks and caption: the positions before the next one are done, the next one
// is not; the caption names the level just done, the score and the next level.
#include "app/play/MapMarks.h"

#include <gtest/gtest.h>

TEST(MapMarksTest, OnlyThePositionsBeforeTheNextOneCarryTheDoneMark) {
    EXPECT_STREQ(MapMarkPicture(0, 2), LevelDonePicture);
    EXPECT_STREQ(MapMarkPicture(1, 2), LevelDonePicture);
    EXPECT_STREQ(MapMarkPicture(2, 2), LevelNextPicture);
    EXPECT_STREQ(MapMarkPicture(0, 0), LevelNextPicture);
}

TEST(MapMarksTest, TheCaptionSaysWhereThePlayerStandsInTheLanguagesWords) {
    const TMapCaptionTexts english;
    const TMapCaptionTexts russian{"Уровень {} пройден", "Очки: {}", "Далее: уровень {}"};
    const TMapCaptionTexts noNumber{"Done", "Score", "Next"};
    struct TCase {
        const TMapCaptionTexts& Texts;
        int Next;
        const char* Score;
        const char* Caption;
    };
    const TCase cases[] = {
        {english, 2, "2,840", "Level 2 complete \u00B7 Score 2,840 \u00B7 Next: Level 3"},
        {english, 0, "0", "Score 0 \u00B7 Next: Level 1"},  // nothing done before the first
        {russian, 40, "12 345", "Уровень 40 пройден \u00B7 Очки: 12 345 \u00B7 Далее: уровень 41"},
        {noNumber, 5, "7", "Done \u00B7 Score \u00B7 Next"},  // a text without "{}" stays whole
    };
    for (const TCase& c : cases) EXPECT_EQ(MapCaption(c.Texts, c.Next, c.Score), c.Caption);
}
