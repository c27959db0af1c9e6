// Where a group's bonus shows: the total at the group's mean centre, kept clear of the combo
// words' band and on the board's part of the screen; the word by the group's size.
#include "app/play/GroupBonusPlaces.h"

#include <gtest/gtest.h>

#include "app/play/BoardGeometry.h"

TEST(GroupBonusPlacesTest, TheWordGoesByTheGroupsSize) {
    const std::pair<int, const char*> cases[] = {{3, "Great"},      {4, "Excellent"},
                                                 {5, "Incredible"}, {6, "Incredible"},
                                                 {7, "Fantastic"},  {64, "Fantastic"}};
    for (const auto& [n, word] : cases) EXPECT_EQ(ComboKind(n), word) << n;
}

TEST(GroupBonusPlacesTest, TheTotalShowsAtTheGroupsCentreClearOfTheWordsBand) {
    // In the middle of the board: the mean of the cells' centres.
    const TPoint a = CellCentre(5, 4), b = CellCentre(6, 4), c = CellCentre(6, 5);
    EXPECT_EQ(GroupTotalPlace({{5, 4}, {6, 4}, {6, 5}}),
              (TPoint{(a.X + b.X + c.X) / 3, (a.Y + b.Y + c.Y) / 3}));
    // At the top right: moved down below the band and left onto the board.
    const TPoint top = GroupTotalPlace({{12, 1}, {12, 2}});
    EXPECT_GT(top.Y - 44, ComboWordBand.Bottom);
    EXPECT_LE(top.X + 50, ComboWordBand.Right);
    // At the bottom: kept above the play area's lower edge.
    EXPECT_LE(GroupTotalPlace({{6, 9}}).Y, PlayArea.Bottom - 18);
    EXPECT_EQ(GroupTotalPlace({}), TPoint{});
}
