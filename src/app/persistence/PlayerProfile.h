// TPlayerProfile: the current player as the game keeps them between games: the name (empty when
// none), the name before the change-player window opened, and the player's settings: the
// instructions and hints shown or not, and the hints already shown, one bit each for the
// numbers 0 to 7. Stored with the player's game in the players file.
#pragma once

#include <cstdint>
#include <string>

struct TPlayerProfile {
    std::string CurrentPlayerName, NameBeforeChange;
    bool ShowInstructions = true, ShowHints = true;
    uint8_t HintsShowed = 0;
};
