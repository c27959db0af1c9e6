#include "content/PinnedLevel.h"

std::string PinnedLevel(int goal, const std::string& extra, int sunRows) {
    std::string board;
    for (int line = 0; line < 18; ++line)
        board += line >= 4 && line <= 10 && line % 2 == 0 ? "<l>____00000</l>" : "<l></l>";
    std::string pieces;
    for (int row = 3; row <= 6; ++row) {
        for (int col = 5; col <= 9; ++col) {
            std::string colour = "2", hier = "1";
            if (row == 4 && col == 6) colour = "1";
            // Example: sunRows 2 gives colour 1 with Hier "23" at columns 7 and 8 of rows 4 and 5.
            // With sunRows 0 or less there are none, and any value above 3 is limited by the last
            // row, 6. The cell at (6, 4) keeps Hier "1".
            if (row >= 4 && row < 4 + sunRows && (col == 7 || col == 8)) colour = "1", hier = "23";
            pieces += "<PutFish x=\"" + std::to_string(col) + "\" y=\"" + std::to_string(row) +
                      "\" Type=\"0\" Color=\"" + colour + "\" Hier=\"" + hier + "\"/>";
        }
    }
    return "<ChristmasLevel BackPicture=\"Back1.jpg\" UnderFrag=\"UnderFrag.png\">"
           "<ActionClassicMode><Board>" +
           board + "</Board><WinCondition><CompleteFishCount>" + std::to_string(goal) +
           "</CompleteFishCount></WinCondition>"
           "<LevelFishes><Fish Type=\"0\" Color=\"2\"/></LevelFishes><PutFishes>" +
           pieces + "</PutFishes>" + extra + "</ActionClassicMode></ChristmasLevel>";
}
