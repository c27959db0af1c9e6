// The board's cells on the screen.
#include "app/play/BoardGeometry.h"

#include <cmath>

TPoint CellCentre(int col, int row) {
    return BoardCentre(col, row);
}

TRect CellBox(int col, int row) {
    // The box starts 32 pixels left of the centre and is 65 wide, inclusive. A centre at X = 100
    // gives Left 68 and Right 132.
    const int left = BoardCentre(col, row).X - 32, top = BoardBoxTop(col, row);
    return {left, top, left + CellBoxWidth - 1, top + CellBoxHeight - 1};
}

TCell FoundMouseOverFish(TPoint mouse) {
    for (int row = 1; row <= BoardRows; ++row) {
        for (int col = 1; col <= BoardColumns; ++col) {
            const TPoint centre = CellCentre(col, row);
            const double distance =
                std::hypot(double(mouse.X - centre.X), double(mouse.Y - centre.Y));
            // Rounding decides the edge: 36.4 rounds to 36 and hits, while 36.6 rounds to 37 and
            // misses. The first cell found in row-then-column order wins.
            if (std::nearbyint(distance) < 37) return {col, row};
        }
    }
    return {};
}
