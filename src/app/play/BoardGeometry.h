// Where the board lies on the screen: the board is drawn one pixel per board unit from the
// screen's corner, columns 65 pixels apart, rows 72 apart, odd columns raised by half a row. The
// cells' centres and boxes, the cell under the mouse and the play area that clips the effects
// over the board. Relies on the geometry types of core and the board's cell type.
#pragma once

#include "core/Geometry.h"
#include "rules/Board.h"

// The play area: the effects of play are drawn inside it, clear of the screen's frame.
constexpr TRect PlayArea{5, 30, 794, 595};

// A cell's box: its picture is centred in it.
constexpr int CellBoxWidth = 65, CellBoxHeight = 73;

// The centre of cell (col, row) on the screen; also for rows above the board.
TPoint CellCentre(int col, int row);
// The cell's box for redrawing, Right and Bottom inclusive.
TRect CellBox(int col, int row);

// The cell whose centre lies less than 37 pixels (rounded distance) from the point; rows first,
// then columns; (-1, -1) when none. The board's shape is not considered.
TCell FoundMouseOverFish(TPoint mouse);
