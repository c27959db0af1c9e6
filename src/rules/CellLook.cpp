// The look of a cell and what the pictures tell of it.
#include "rules/CellLook.h"

TCellLook LookOf(const TFish& fish, const TFishkaTypes& types) {
    // Scarabs, cobra, pyramid and coin keep Type -1, colour 0 and no pieces, so all objects of one
    // kind share one look.
    if (fish.Kind >= fkScarab0) return {.Kind = fish.Kind};
    if (fish.Type < 0 || size_t(fish.Type) >= types.size()) return {};
    TCellLook look{.Kind = fish.Kind, .Type = fish.Type, .Color = fish.Color};
    // For a three-piece type, Has[1] and Has[3] give Pieces 0b101 = 5.
    for (int i = 1; i <= types[size_t(fish.Type)].PieceCount; ++i)
        if (fish.Has[size_t(i)]) look.Pieces |= uint8_t(1 << (i - 1));
    return look;
}

TLookPicture TLookPictures::Of(const TCellLook& look) const {
    const auto found = looks_.find(look);
    return found == looks_.end() ? TLookPicture{} : found->second;
}
