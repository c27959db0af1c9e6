// The colours each level shows together stay apart for every player: the representative colours
// of every two of its (type, colour) pairs with different colour indices differ by CIEDE2000 20 or
// more in normal vision and 12 or more under simulated protanopia, deuteranopia and tritanopia.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "PieceColors.h"
#include "check/CheckData.h"
#include "core/KelException.h"
#include "resources/ArchiveXml.h"
#include "rules/Level.h"

namespace {

double LeastDifference(TVision vision) {
    return vision == TVision::Normal ? 20 : 12;
}

std::string Hex(TSrgb color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.R, color.G, color.B);
    return text;
}

// The pairs a level shows: the fishkas it generates and its fixed pieces, each once.
std::vector<TFishSpec> ShownPairs(TFileFolder& archive, const std::string& entry,
                                  const TFishkaTypes& types) {
    TKelParser document;
    if (!LoadXmlEntry(archive, entry, document)) return {};
    TLevel level;
    std::vector<std::string> ignored;  // the levels check reports what does not read
    const TLevelSetUp setUp = ReadPuzzleLevel(document, entry, types, true, level, &ignored);
    std::vector<TFishSpec> pairs = level.LevelFishes;
    for (const TPutFish& piece : setUp.PutFishes)
        if (std::find(pairs.begin(), pairs.end(), piece.Fish) == pairs.end())
            pairs.push_back(piece.Fish);
    return pairs;
}

}  // namespace

void CheckLevelColors(TFileFolder& archive, TProblems& problems) {
    TFishkaTypes types = PieceTypes(archive);
    if (types.empty()) return;
    TPieceColors colors;
    try {
        colors = MeasurePieceColors(archive, types);
    } catch (const KelException&) {
        return;  // pieces whose pictures do not build have no colour to compare
    }
    auto colorOf = [&](const TFishSpec& pair) -> std::optional<TSrgb> {
        if (pair.Type < 0 || size_t(pair.Type) >= colors.size() || pair.Color < 0 ||
            size_t(pair.Color) >= colors[size_t(pair.Type)].size())
            return std::nullopt;
        return colors[size_t(pair.Type)][size_t(pair.Color)];
    };
    auto nameOf = [&](const TFishSpec& pair, TSrgb color) {
        // The palette's index from 0, then the level file's number from 1.
        return types[size_t(pair.Type)].Name + " colour " + std::to_string(pair.Color) +
               " (Color=\"" + std::to_string(pair.Color + 1) + "\") " + Hex(color);
    };
    for (int n = 1; archive.FindFile(PuzzleLevelName(n)); ++n) {
        std::vector<TFishSpec> pairs;
        try {
            pairs = ShownPairs(archive, PuzzleLevelName(n), types);
        } catch (const KelException&) {
            continue;  // reported by the levels check
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            for (size_t j = i + 1; j < pairs.size(); ++j) {
                const auto one = colorOf(pairs[i]), other = colorOf(pairs[j]);
                if (pairs[i].Color == pairs[j].Color || !one || !other) continue;
                for (TVision vision : AllVisions) {
                    const double difference = ColorDifference(*one, *other, vision);
                    if (difference >= LeastDifference(vision)) continue;
                    char amount[64];
                    std::snprintf(amount, sizeof amount, "%.1f, less than %.0f", difference,
                                  LeastDifference(vision));
                    problems.push_back(PuzzleLevelName(n) + ": " + nameOf(pairs[i], *one) +
                                       " and " + nameOf(pairs[j], *other) + " differ by " + amount +
                                       " in " + VisionName(vision));
                }
            }
        }
    }
}
