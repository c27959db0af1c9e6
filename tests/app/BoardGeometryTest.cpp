#include "app/play/BoardGeometry.h"

#include <gtest/gtest.h>

TEST(BoardGeometryTest, GeometryAndMouseHits) {
    EXPECT_EQ(CellCentre(1, 1), (TPoint{31, 12}));
    EXPECT_EQ(CellCentre(2, 1), (TPoint{96, 48}));
    // Inclusive boxes, 65 wide and 73 high; rows 72 apart, so a row's boxes share their edge
    // line with the next row's.
    EXPECT_EQ(CellBox(2, 1), (TRect{64, 12, 128, 84}));
    EXPECT_EQ(CellBox(2, 2), (TRect{64, 84, 128, 156}));
    EXPECT_EQ(CellBox(3, 2), (TRect{129, 48, 193, 120}));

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

// Every cell a level may use (columns 3 to 12, rows 1 to 8, the raised columns from row 2) keeps
// at least 10 pixels from the screen's top, right and bottom edges, with the hexagon under it
// (88 pixels wide around the cell's centre); the left edge lies under the Pharaoh's column.
TEST(BoardGeometryTest, AFullBoardKeepsTenPixelsFromTheScreensEdges) {
    int right = 0, top = 600, bottom = 0;
    for (int col = 3; col <= 12; ++col)
        for (int row = col % 2 == 1 ? 2 : 1; row <= 8; ++row) {
            right = std::max(right, CellCentre(col, row).X + 43);
            top = std::min(top, CellBox(col, row).Top);
            bottom = std::max(bottom, CellBox(col, row).Bottom);
        }
    EXPECT_EQ(right, 789);
    EXPECT_EQ(top, 12);
    EXPECT_EQ(bottom, 588);
}
