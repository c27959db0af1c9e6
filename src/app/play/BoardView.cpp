// The screen's per-cell state of the board.
#include "app/play/BoardView.h"

#include <stdexcept>

size_t TBoardView::Index(int col, int row) {
    if (!TBoard::InRange(col, row)) throw std::out_of_range("cell outside the board");
    // Cells are stored column after column. For example, (2, 1) maps to index BoardRows, and (1,
    // 2) maps to index 1.
    return size_t((col - 1) * BoardRows + (row - 1));
}

void TBoardView::Clear() {
    // Only the effects and their file are dropped. SurfName, sizes, frames and the fly fields are
    // kept.
    for (TCellView& cell : cells_) {
        cell.Effect.reset();
        cell.Effect2.reset();
        cell.EffectFile.clear();
    }
}
