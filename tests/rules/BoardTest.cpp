/*
 * Checks the board's neighbour queries on boards built with SetCellExists. Each test calls
 * CountLevelNeighbours after changing which cells exist and before asking Neighbour,
 * NeighboursSide, NeighboursPoints or Adjacent. FullBoard gives a baseline with no gaps. One test
 * empties cells to show that slots reach across gaps while Adjacent does not. The last test checks
 * that none, cells off the board and slot numbers outside 1 to 6 never give a neighbour.
 */
#include "rules/Board.h"

#include <gtest/gtest.h>

#include <string>

static TBoard FullBoard() {
    TBoard board;
    for (int c = 1; c <= BoardColumns; ++c)
        for (int r = 1; r <= BoardRows; ++r) board.SetCellExists(c, r, true);
    // The neighbour slots are counted here, so this call comes after every cell has been marked.
    board.CountLevelNeighbours();
    return board;
}

TEST(BoardTest, NeighbourSlotsOfEvenAndOddColumns) {
    const TBoard board = FullBoard();
    // Slots run 1 up, 2 and 3 right, 4 down, and 5 and 6 left. For even column 2 the side cells
    // lie on rows 5 and 6, and for odd column 3 on rows 4 and 5. A slot pointing off the grid, or
    // from column 12 to the right into column 13, expects none.
    const struct {
        int col, row, slot;
        TCell expected;
    } cases[] = {
        {2, 5, 1, {2, 4}},
        {2, 5, 2, {3, 5}},
        {2, 5, 3, {3, 6}},
        {2, 5, 4, {2, 6}},
        {2, 5, 5, {1, 6}},
        {2, 5, 6, {1, 5}},
        {3, 5, 2, {4, 4}},
        {3, 5, 3, {4, 5}},
        {3, 5, 5, {2, 5}},
        {3, 5, 6, {2, 4}},
        {3, 1, 1, {}},
        {3, 1, 2, {}},
        {4, 9, 3, {}},
        {4, 9, 4, {}},
        {1, 5, 5, {}},
        {1, 5, 6, {}},
        // Column 13 is never a right-hand neighbour, even when it exists.
        {12, 5, 2, {}},
        {12, 5, 3, {}},
        {13, 5, 6, {12, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board.Neighbour(c.col, c.row, c.slot), c.expected)
            << c.col << "," << c.row << " slot " << c.slot;
}

TEST(BoardTest, GapsAreCrossedButNotAdjacent) {
    TBoard board;
    for (TCell cell : {TCell{5, 5}, TCell{5, 2}, TCell{7, 4}, TCell{3, 6}})
        board.SetCellExists(cell.Col, cell.Row, true);
    board.CountLevelNeighbours();
    // Only four cells exist, so slot 1 of (5, 5) skips the empty (5, 4) and (5, 3), and slot 2
    // passes the empty (6, 4) on to (7, 4).
    EXPECT_EQ(board.Neighbour(5, 5, 1), (TCell{5, 2}));
    EXPECT_EQ(board.Neighbour(5, 5, 2), (TCell{7, 4}));
    EXPECT_EQ(board.Neighbour(5, 5, 5), (TCell{3, 6}));
    EXPECT_TRUE(board.NeighboursPoints({5, 2}, {5, 5}));
    // NeighboursSide gives the slot of the second cell that holds the first, and -1 for a cell
    // such as (6, 4) that fills none of them.
    EXPECT_EQ(board.NeighboursSide({7, 4}, {5, 5}), 2);
    EXPECT_EQ(board.NeighboursSide({6, 4}, {5, 5}), -1);
    EXPECT_FALSE(board.Adjacent({5, 5}, {5, 2}));
    EXPECT_FALSE(board.Adjacent({5, 5}, {7, 4}));
    // (4, 4) does not exist, so it has no slots even though existing cells lie around it.
    for (int slot = 1; slot <= 6; ++slot) EXPECT_TRUE(board.Neighbour(4, 4, slot).IsNone());

    const TBoard full = FullBoard();
    EXPECT_TRUE(full.Adjacent({5, 5}, {6, 4}));
    EXPECT_TRUE(full.Adjacent({5, 5}, {5, 6}));
    EXPECT_FALSE(full.Adjacent({5, 5}, {6, 6}));  // near, but not a neighbour
    // The direction counts: (12, 4) is adjacent to (13, 5), never the other way round.
    EXPECT_TRUE(full.Adjacent({13, 5}, {12, 4}));
    EXPECT_FALSE(full.Adjacent({12, 4}, {13, 5}));
}

// None (-1, -1) and cells off the board are never neighbours of anything, even of a cell whose
// slots are empty (and so hold none themselves).
TEST(BoardTest, NoneAndCellsOffTheBoardAreNeighboursOfNothing) {
    TBoard board = FullBoard();
    board.SetCellExists(5, 5, false);
    board.CountLevelNeighbours();  // (5, 5) now has six empty slots; (1, 1) has some
    const TCell none{};
    const struct {
        TCell A, B;
    } pairs[] = {
        {none, {5, 5}}, {{5, 5}, none},   {none, {1, 1}},    {{1, 1}, none},
        {none, none},   {{0, 0}, {1, 1}}, {{1, 1}, {14, 1}}, {{5, -1}, {5, 1}},
    };
    for (const auto& p : pairs) {
        const std::string where = std::to_string(p.A.Col) + "," + std::to_string(p.A.Row) + " / " +
                                  std::to_string(p.B.Col) + "," + std::to_string(p.B.Row);
        EXPECT_EQ(board.NeighboursSide(p.A, p.B), -1) << where;
        EXPECT_FALSE(board.NeighboursPoints(p.A, p.B)) << where;
        EXPECT_FALSE(board.Adjacent(p.A, p.B)) << where;
        EXPECT_FALSE(Near(p.A, p.B)) << where;
    }
    const struct {
        int Col, Row, Slot;
    } slots[] = {{-1, -1, 1}, {0, 5, 1}, {14, 5, 1}, {5, 10, 4}, {5, 4, 0}, {5, 4, 7}, {5, 4, -1}};
    for (const auto& c : slots)
        EXPECT_EQ(board.Neighbour(c.Col, c.Row, c.Slot), TCell{})
            << c.Col << "," << c.Row << " slot " << c.Slot;
    EXPECT_FALSE(board.CellExists(-1, -1));
    EXPECT_EQ(board.Neighbour(5, 4, 4), (TCell{5, 6}));  // the gap is crossed
    // Near takes no board, only coordinates: (5, 5) no longer exists, yet it is near (6, 4).
    EXPECT_TRUE(Near({5, 5}, {6, 4}));
}
