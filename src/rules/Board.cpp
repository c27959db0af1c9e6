// Board shape, neighbour table, board units and the cobra's turning.
#include "rules/Board.h"

#include <cstdlib>
#include <stdexcept>

TBoard::TBoard() {
    Clear();
}

// Column-major layout, 9 cells per column: (2,3) gives 1*9+2 = 11. Off-board positions throw
// out_of_range.
size_t TBoard::Index(int col, int row) {
    if (!InRange(col, row)) throw std::out_of_range("cell outside the board");
    return size_t((col - 1) * BoardRows + (row - 1));
}

void TBoard::Clear() {
    cells_.fill(TFish{});
    exists_.fill(false);
    for (auto& slots : neighbours_) slots.fill(TCell{});
}

void TBoard::CountLevelNeighbours() {
    // Clearing first removes entries left from an earlier shape before the table is filled again.
    for (auto& slots : neighbours_) slots.fill(TCell{});
    for (int c = 1; c <= BoardColumns; ++c) {
        for (int r = 1; r <= BoardRows; ++r) {
            if (!CellExists(c, r)) continue;
            auto& slots = neighbours_[Index(c, r)];
            const bool odd = c % 2 == 1;
            // Slot 1 walks up the same column to the nearest existing cell, across gaps; slot 4
            // walks down the same way.
            for (int row = r - 1; row >= 1 && slots[1].IsNone(); --row)
                if (CellExists(c, row)) slots[1] = {c, row};
            for (int row = r + 1; row <= BoardRows && slots[4].IsNone(); ++row)
                if (CellExists(c, row)) slots[4] = {c, row};
            // Right-hand walks stop before column 13, which is never a right-hand neighbour.
            for (int cc = c + 1; cc < BoardColumns; ++cc) {
                // The diagonal drops a row every two columns, and odd columns are raised, so an
                // odd column rises on the first step: from column 3, cc 4 and 5 give k 1 and cc 6
                // gives k 2; from column 4, cc 5 gives k 0 and cc 6 gives k 1.
                const int k = odd ? (cc - c + 1) / 2 : (cc - c) / 2;
                // The walk ends when the diagonal leaves the top row; no slot 2 is set then.
                if (r - k < 1) break;
                if (CellExists(cc, r - k)) {
                    slots[2] = {cc, r - k};
                    break;
                }
            }
            for (int cc = c + 1; cc < BoardColumns; ++cc) {
                const int k = odd ? (cc - c) / 2 : (cc - c + 1) / 2;
                if (r + k > BoardRows) break;
                if (CellExists(cc, r + k)) {
                    slots[3] = {cc, r + k};
                    break;
                }
            }
            // Left-hand walks run all the way to column 1.
            for (int cc = c - 1; cc > 0; --cc) {
                const int k = odd ? (c - cc) / 2 : (c - cc + 1) / 2;
                if (r + k > BoardRows) break;
                if (CellExists(cc, r + k)) {
                    slots[5] = {cc, r + k};
                    break;
                }
            }
            for (int cc = c - 1; cc > 0; --cc) {
                const int k = odd ? (c - cc + 1) / 2 : (c - cc) / 2;
                if (r - k < 1) break;
                if (CellExists(cc, r - k)) {
                    slots[6] = {cc, r - k};
                    break;
                }
            }
        }
    }
}

TCell TBoard::Neighbour(int col, int row, int slot) const {
    if (!InRange(col, row) || slot < 1 || slot > 6) return {};
    // Slots index the 7-entry array directly; entry 0 is never filled.
    return neighbours_[Index(col, row)][size_t(slot)];
}

int TBoard::NeighboursSide(TCell a, TCell b) const {
    if (!InRange(a.Col, a.Row) || !InRange(b.Col, b.Row)) return -1;
    // a is looked for in b's table, so the answer is the direction from b toward a.
    for (int slot = 1; slot <= 6; ++slot)
        if (Neighbour(b.Col, b.Row, slot) == a) return slot;
    return -1;
}

bool TBoard::NeighboursPoints(TCell a, TCell b) const {
    return NeighboursSide(a, b) > 0;
}

bool Near(TCell a, TCell b) {
    if (!TBoard::InRange(a.Col, a.Row) || !TBoard::InRange(b.Col, b.Row)) return false;
    return std::abs(a.Col - b.Col) <= 1 && std::abs(a.Row - b.Row) <= 1;
}

bool TBoard::Adjacent(TCell a, TCell b) const {
    // b must be in a's table; Near then excludes neighbours found across gaps more than one column
    // or row away.
    return NeighboursPoints(b, a) && Near(a, b);
}

static int Raise(int col) {
    return col % 2 == 1 ? OddColumnRaise : 0;
}

TPoint BoardCentre(int col, int row) {
    // For cell (1,1): x = 65 - 34 = 31, y = 72 - 24 - 36 = 12; for (2,1): x = 96, y = 48.
    return {CellPitchX * col - 34, CellPitchY * row - 24 - Raise(col)};
}

int32_t BoardBoxTop(int col, int row) {
    // For (1,1) the box top is 12 - 36 = -24.
    return BoardCentre(col, row).Y - 36;
}

int CobraFacing(int64_t age) {
    if (age < 0) return 6;
    // Age 5249 gives step 0, shown as 6; 5250 gives 1; 26250 gives 5; 31500 wraps to 0, so 6
    // again.
    const int step = int((age / 5250) % 6);
    return step == 0 ? 6 : step;
}
