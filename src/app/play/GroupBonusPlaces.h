// Where a group's bonus shows: its total where the group was, and the combo word (from three
// fishkas on) always in one place over the top of the board, with the totals kept clear of it.
// Relies on the geometry types of core and the board's cell type.
#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "rules/Board.h"

// The names of the bonus instances in the screen effects.
inline constexpr const char* GroupTotalEffect = "GroupTotal";
inline constexpr const char* ComboWordEffect = "ComboWord";
// The font of the big words: the combo words and the level won.
inline constexpr const char* BannerFont = "Lithos-Banner";

// The centre of the combo words and the band they cover (inclusive), across the board's width.
inline constexpr TPoint ComboWordPlace{450, 64};
inline constexpr TRect ComboWordBand{110, 30, 790, 98};

// The word of a group of n fishkas: "Great" (3), "Excellent" (4), "Incredible" (5-6) or
// "Fantastic" (7 and more).
std::string ComboKind(int n);

// Where the total of a group shows: the mean of its cells' centres, moved below the combo
// words' band when its rising figures would cross it, and kept on the board's part of the screen.
TPoint GroupTotalPlace(const std::vector<TCell>& group);
