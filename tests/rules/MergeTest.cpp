/*
 * Checks MergeInto, which takes the moving fishka, the one it moves into and the type table. It
 * returns the merged fishka, or nothing when the rules refuse. The cases cover type, colour,
 * ghosts, shared pieces and objects, then how extras are joined.
 */
#include "rules/Merge.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Has is indexed by piece number, so index 0 stays unused in every array here.
TFish Fishka(int type, int color, std::array<bool, 4> has, uint8_t kind = fkNormal) {
    TFish fish;
    fish.Type = type;
    fish.Color = uint8_t(color);
    fish.Has = has;
    fish.Kind = kind;
    return fish;
}

}  // namespace

TEST(MergeTest, TheMoverJoinsItsPiecesAndItsColourUnlessTheRulesRefuse) {
    TFishkaTypes types(2);
    types[0].PieceCount = 3;
    // Type 0 has three pieces and type 1 two, which the last case relies on.
    types[1].PieceCount = 2;
    constexpr std::array<bool, 4> p1{false, true, false, false}, p23{false, false, true, true},
        p12{false, true, true, false}, p123{false, true, true, true};
    struct Case {
        const char* What;
        TFish From, To;
        bool Merges;
        std::array<bool, 4> Has;
        // Color and Kind belong to the merged fishka. A ghost destination takes the mover's colour
        // and stops being a ghost, a ghost mover leaves the destination's colour, and only two
        // ghosts stay a ghost.
        int Color, Kind;
    } cases[] = {
        {"completing", Fishka(0, 1, p1), Fishka(0, 1, p23), true, p123, 1, fkNormal},
        {"another colour", Fishka(0, 0, p1), Fishka(0, 1, p23), false, {}, 0, 0},
        {"a ghost takes the mover's colour", Fishka(0, 0, p1), Fishka(0, 1, p23, fkGhost), true,
         p123, 0, fkNormal},
        {"a moved ghost keeps the colour", Fishka(0, 0, p1, fkGhost), Fishka(0, 1, p23), true, p123,
         1, fkNormal},
        {"two ghosts stay one", Fishka(0, 0, p1, fkGhost), Fishka(0, 1, p23, fkGhost), true, p123,
         1, fkGhost},
        {"a shared piece", Fishka(0, 1, p12), Fishka(0, 1, p23), false, {}, 0, 0},
        {"another type", Fishka(1, 1, p1), Fishka(0, 1, p23), false, {}, 0, 0},
        {"no type", Fishka(-1, 1, p1), Fishka(-1, 1, p23), false, {}, 0, 0},
        {"into an object", Fishka(0, 1, p1), Fishka(0, 1, p23, fkCobra), false, {}, 0, 0},
        {"an object moved", Fishka(0, 1, p1, fkScarab0), Fishka(0, 1, p23), false, {}, 0, 0},
        // A piece past the type's count is no piece: it neither clashes nor stays.
        {"past the type's pieces", Fishka(1, 1, p1), Fishka(1, 1, {false, false, true, true}), true,
         p12, 1, fkNormal},
    };
    for (const Case& c : cases) {
        const std::optional<TFish> merged = MergeInto(c.From, c.To, types);
        ASSERT_EQ(merged.has_value(), c.Merges) << c.What;
        if (!merged) continue;
        EXPECT_EQ(std::tuple(merged->Has, int(merged->Color), int(merged->Kind)),
                  std::tuple(c.Has, c.Color, c.Kind))
            << c.What;
    }
    TFish bomb = Fishka(0, 1, p1), gem = Fishka(0, 1, p23);
    bomb.Extras = feVerticalBomb;
    gem.Extras = feBonusGem;
    // The extras of both fishkas are joined bit by bit, so the bomb and the gem survive together.
    EXPECT_EQ(MergeInto(bomb, gem, types)->Extras, feVerticalBomb | feBonusGem);
}
