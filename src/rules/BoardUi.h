// TBoardUi: the player's pointer on the board: the keyboard cursor, the cell under the mouse or
// the cursor, and the preview of the group a move there would complete. The rules keep it up to
// date as the board changes; the play screen moves it with the input and draws it. Relies on the
// board's cell type only.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/Board.h"

// The keyboard cursor is hidden this long after the last cursor key.
constexpr int32_t KeyCursorShownMs = 10000;

struct TBoardUi {
    // The keyboard cursor's cell and the clock value of the last cursor key (-1: off).
    TCell KeyCursor{4, 4};
    int32_t KeyCursorTime = -1;
    // The cell under the mouse or the keyboard cursor, since when, and the cells framed as the
    // group a move there would complete (or the hovered cell alone).
    TCell HoverCell;
    uint32_t HoverStart = 0;
    std::vector<TCell> PreviewGroup;
    bool WillCompleteShown = false;
};

// Whether the keyboard cursor shows at `now`: a cursor key was pressed less than
// KeyCursorShownMs before.
inline bool KeyCursorShown(const TBoardUi& ui, uint32_t now) {
    return ui.KeyCursorTime > 0 && int32_t(now - uint32_t(ui.KeyCursorTime)) < KeyCursorShownMs;
}
