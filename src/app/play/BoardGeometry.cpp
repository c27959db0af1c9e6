// The board's cells on the screen.
#include "app/play/BoardGeometry.h"

#include <cmath>

namespace {

int Raise(int col) {
    return col % 2 == 1 ? 36 : 0;
}

}  // namespace

TPoint CellCentre(int col, int row) {
    return {65 * col - 31, 73 * row - 29 - Raise(col)};
}

TRect CellBox(int col, int row) {
    const int left = 65 * col - 63, top = 73 * row - 65 - Raise(col);
    return {left, top, left + 64, top + 72};
}

TCell FoundMouseOverFish(TPoint mouse) {
    for (int row = 1; row <= BoardRows; ++row) {
        for (int col = 1; col <= BoardColumns; ++col) {
            const TPoint centre = CellCentre(col, row);
            const double distance =
                std::hypot(double(mouse.X - centre.X), double(mouse.Y - centre.Y));
            if (std::nearbyint(distance) < 37) return {col, row};
        }
    }
    return {};
}
