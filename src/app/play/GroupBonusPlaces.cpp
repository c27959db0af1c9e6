/*
 * Picks the praise word for a group by its size and works out where the group's total appears. The
 * place is the mean of the cells' centres, pushed below the combo word's band when the rising
 * figures would reach it, held within the band's width and kept above the play area's bottom.
 */
#include "app/play/GroupBonusPlaces.h"

#include <algorithm>

#include "app/play/BoardGeometry.h"

namespace {

// The total's figures around their centre as they rise, half their width generously.
constexpr int TotalHalfWidth = 50, TotalAbove = 44, TotalBelow = 18;

}  // namespace

std::string ComboKind(int n) {
    return n <= 3 ? "Great" : n == 4 ? "Excellent" : n <= 6 ? "Incredible" : "Fantastic";
}

TPoint GroupTotalPlace(const std::vector<TCell>& group) {
    if (group.empty()) return {};
    int64_t sumX = 0, sumY = 0;
    for (const TCell& cell : group) {
        const TPoint centre = CellCentre(cell.Col, cell.Row);
        sumX += centre.X;
        sumY += centre.Y;
    }
    const auto count = int64_t(group.size());
    TPoint at{int(sumX / count), int(sumY / count)};
    // For example, a mean Y of 60 gives 60 - 44 = 16, which is inside the band ending at 98, so Y
    // becomes 98 + 44 + 1 = 143. X is then held between 160 and 740.
    if (at.Y - TotalAbove <= ComboWordBand.Bottom) at.Y = ComboWordBand.Bottom + TotalAbove + 1;
    at.X =
        std::clamp(at.X, ComboWordBand.Left + TotalHalfWidth, ComboWordBand.Right - TotalHalfWidth);
    at.Y = std::min(at.Y, PlayArea.Bottom - TotalBelow);
    return at;
}
