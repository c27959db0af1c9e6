// Whether one fishka's pieces may go inside another, and the result.
#include "rules/Merge.h"

// Refuses before building anything, then walks slots 1 to MaxPieces: within the type's count a
// slot held by both refuses, otherwise it is set when either holds it; slots past the count are
// cleared and slot 0 is copied from `to`. For example, with three pieces, `from` {1} into `to`
// {2,3} gives {1,2,3}. A ghost mover keeps the target's colour.
std::optional<TFish> MergeInto(const TFish& from, const TFish& to, const TFishkaTypes& types) {
    auto object = [](const TFish& fish) {
        return fish.Kind >= fkScarab0 && fish.Kind <= fkPyramid;  // a coin counts as a fishka
    };
    if (object(from) || object(to) || to.Type < 0 || size_t(to.Type) >= types.size())
        return std::nullopt;
    const int pieces = types[size_t(to.Type)].PieceCount;
    const bool colours = from.Color == to.Color || from.Kind == fkGhost || to.Kind == fkGhost;
    if (pieces == 0 || !colours || from.Type != to.Type) return std::nullopt;
    TFish merged = to;
    for (int i = 1; i <= MaxPieces; ++i) {
        const size_t slot = size_t(i);
        if (i <= pieces && from.Has[slot] && to.Has[slot]) return std::nullopt;
        merged.Has[slot] = i <= pieces && (from.Has[slot] || to.Has[slot]);
    }
    merged.Extras |= from.Extras;
    if (to.Kind != fkGhost || from.Kind != fkGhost) {
        merged.Kind = fkNormal;
        if (from.Kind != fkGhost) merged.Color = from.Color;
    }
    return merged;
}
