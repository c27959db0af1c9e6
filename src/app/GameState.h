// TGameState: which screen the game shows. The screen flow keeps it and moves it only through
// its transitions; drawing and the scripted mode read it. The values and the names scripts use
// for them ("gsGame") are fixed.
#pragma once

#include <cstdint>

enum TGameState : uint8_t {
    gsNone = 0,
    gsGame = 1,
    gsBetweenLevels = 3,
    gsPause = 4,
    gsMenu = 5,
    gsInstructions = 6,
};
