#include "app/play/BoardGeometry.h"

#include <gtest/gtest.h>

TEST(BoardGeometryTest, GeometryAndMouseHits) {
    EXPECT_EQ(CellCentre(1, 1), (TPoint{34, 8}));
    EXPECT_EQ(CellCentre(2, 1), (TPoint{99, 44}));
    // Inclusive boxes, 65 wide and 73 high.
    EXPECT_EQ(CellBox(2, 1), (TRect{67, 8, 131, 80}));
    EXPECT_EQ(CellBox(3, 2), (TRect{132, 45, 196, 117}));

    const TPoint centre = CellCentre(6, 4);
    EXPECT_EQ(FoundMouseOverFish({centre.X + 36, centre.Y}), (TCell{6, 4}));
    EXPECT_EQ(FoundMouseOverFish({centre.X + 37, centre.Y}), TCell{});
    EXPECT_EQ(FoundMouseOverFish({centre.X + 25, centre.Y + 25}), (TCell{6, 4}));  // 35.36
    EXPECT_EQ(FoundMouseOverFish({-100, -100}), TCell{});
}

// Falls and slides are measured in board units and drawn at those pixels: the two must agree,
// above the board too, where new fishkas start.
TEST(BoardGeometryTest, TheScreenShowsTheBoardOnePixelPerBoardUnit) {
    for (int col = 1; col <= BoardColumns; ++col)
        for (int row = -9; row <= BoardRows; ++row) {
            EXPECT_EQ(CellCentre(col, row), BoardCentre(col, row)) << col << "," << row;
            EXPECT_EQ(CellBox(col, row).Top, BoardBoxTop(col, row)) << col << "," << row;
        }
}
