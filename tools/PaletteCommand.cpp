// tervolin-tool palette ARCHIVE: the representative colour of every piece type and colour, one
// line each, "color <TypeName> <index> #RRGGBB", the index from 0 as in the play dump. The colour
// is the mean of the opaque pixels (alpha 128 or more) of the type's whole piece in that colour,
// as the game builds it. Exit 1 with the reason when the archive or its piece types do not read
// or a colour cannot be measured, 2 on bad arguments.
#include <cstdio>
#include <stdexcept>

#include "PieceColors.h"
#include "ToolCommand.h"
#include "core/KelParser.h"

namespace {

int RunPalette(const ToolArgs& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tervolin-tool palette ARCHIVE\n");
        return 2;
    }
    TFileFolder archive = TFileFolder::Open(args[0]);
    if (!archive.LastError().empty()) throw std::runtime_error(archive.LastError());
    TMemoryStream* entry = archive.FindFile("FishkaTypes.xml");
    if (!entry) throw std::runtime_error("the archive has no FishkaTypes.xml");
    TKelParser document;
    document.LoadFromString(entry->ToString());
    TFishkaTypes types;
    ReadFishkaTypes(document, types);

    const TPieceColors colors = MeasurePieceColors(archive, types);
    int missing = 0;
    for (size_t t = 0; t < types.size(); ++t) {
        for (size_t k = 0; k < colors[t].size(); ++k) {
            if (const auto& color = colors[t][k]) {
                std::printf("color %s %zu #%02X%02X%02X\n", types[t].Name.c_str(), k, color->R,
                            color->G, color->B);
            } else {
                std::fprintf(stderr, "%s colour %zu: no opaque picture to measure\n",
                             types[t].Name.c_str(), k);
                ++missing;
            }
        }
    }
    return missing == 0 ? 0 : 1;
}

}  // namespace

static ToolCommand paletteCommand{"palette", "palette ARCHIVE", &RunPalette};
