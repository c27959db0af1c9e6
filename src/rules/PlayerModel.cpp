// The bot's player models.
#include "rules/PlayerModel.h"

namespace {

// The fields are the think time minimum and maximum in ms, the best-move percent, and whether
// objects are used. The expert's equal times make ThinkTime take no draw.
constexpr TPlayerTraits Expert{700, 700, 100, true};
constexpr TPlayerTraits Casual{1000, 2200, 70, true};
constexpr TPlayerTraits Novice{2000, 4000, 40, false};

}  // namespace

const TPlayerTraits& TraitsOf(TPlayerModel model) {
    switch (model) {
        case TPlayerModel::Casual:
            return Casual;
        case TPlayerModel::Novice:
            return Novice;
        case TPlayerModel::Expert:
            // Expert, and any value outside the enum, falls through to the expert traits.
            break;
    }
    return Expert;
}

bool PlayerModelNamed(const std::string& name, TPlayerModel& model) {
    if (name == "expert")
        model = TPlayerModel::Expert;
    else if (name == "casual")
        model = TPlayerModel::Casual;
    else if (name == "novice")
        model = TPlayerModel::Novice;
    else
        return false;
    return true;
}

uint32_t ThinkTime(TPlayerModel model, IRandom& random) {
    const TPlayerTraits& traits = TraitsOf(model);
    const uint32_t spread = traits.ThinkMaxMs - traits.ThinkMinMs;
    // spread + 1 is passed so the maximum itself can be drawn, as the traits promise both ends.
    // For example, a casual player has a spread of 1200.
    return spread == 0 ? traits.ThinkMinMs
                       : traits.ThinkMinMs + uint32_t(random.Random(int32_t(spread + 1)));
}

TChosenMove ChooseModelMove(TPlayerModel model, const TLevel& level, const TFishkaTypes& types,
                            IRandom& random) {
    const TPlayerTraits& traits = TraitsOf(model);
    // With BestPercent 100 no draw is taken. Otherwise a draw at or above the percent picks a
    // random merge; if there are none, the move falls through to the best move.
    if (traits.BestPercent < 100 && random.Random(100) >= traits.BestPercent) {
        const std::vector<TChosenMove> merges = RankMerges(level, types);
        if (!merges.empty()) return merges[size_t(random.Random(int32_t(merges.size())))];
    }
    return ChooseMove(level, types, random, traits.UsesObjects);
}
