// The one test of a merge, shared by the player's moves, the look for any move left and the
// bot's choice: whether the pieces of one fishka may go inside another, and what the other
// becomes. Relies on the board's cell record and the piece types.
#pragma once

#include <optional>

#include "rules/Board.h"
#include "rules/FishkaTypes.h"

// The fishka `to` becomes once the pieces of `from` are inside it: the pieces of both (none past
// its type's count), the extras of both, and the mover's colour and plain kind unless both are
// ghosts. None when the rules refuse: either is a scarab, cobra or pyramid, `to` has no type,
// the types differ, the colours differ (a ghost goes with any colour) or a piece is in both.
std::optional<TFish> MergeInto(const TFish& from, const TFish& to, const TFishkaTypes& types);
