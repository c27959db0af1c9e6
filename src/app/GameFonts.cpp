// The game's fonts.
#include "app/GameFonts.h"

#include "core/KelException.h"

// Loads the seven font descriptions in this order; the first one not found in the archive throws
// KelException, and nothing here unloads the fonts already loaded before it.
void LoadGameFonts(TFileFolder& archive, TKelFontEngine& fonts) {
    for (const char* name :
         {"KelUnicode.xml", "Lithos.xml", "Lithos-Bold.xml", "Lithos-Black.xml",
          "LithosDigist-Black.xml", "LithosSmall-Bold.xml", "Lithos-Banner.xml"}) {
        TMemoryStream* stream = archive.FindFile(name);
        if (!stream) throw KelException(std::string("Can not find ") + name + "in file folder");
        fonts.LoadFontFromStream(*stream);
    }
}
