// The representative colour of every piece type and colour of an archive: the mean colour of the
// opaque pixels (alpha 128 or more) of the type's whole piece, every piece of it drawn, in that
// colour, built by the game's own picture code. tervolin-tool palette prints them and check-data
// keeps the colours a level shows together apart with them.
#pragma once

#include <optional>
#include <vector>

#include "core/ColorVision.h"
#include "resources/FileFolder.h"
#include "rules/FishkaTypes.h"

// [type][colour] for every type and each of its ColorCount colours (at most 8); no colour when
// the picture could not be built or has no opaque pixel.
using TPieceColors = std::vector<std::vector<std::optional<TSrgb>>>;

// Builds the pictures of every type and colour in a scratch surface store and measures them.
TPieceColors MeasurePieceColors(TFileFolder& archive, TFishkaTypes& types);
