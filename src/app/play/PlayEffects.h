// The effects and pictures that show the rules' play events: the effect file of each cell
// effect, the still picture of each scarab, and the screen effect instances (file, name, place,
// path, picture) that show a refused move, spinning pieces, a break, a scarab's turn, a cobra's
// strike, a pyramid's flight and the bombs' shots. Pure: the pictures the cells show now are
// given. Relies on the play events and the board geometry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "rules/PlayEvents.h"

// A screen effect instance: an effect file at a point of the screen.
struct TScreenEffectOrder {
    std::string Name;  // the instance's name
    std::string File;  // the effect file
    // Made as a copy of the effect the game loaded at start-up instead of from the file.
    bool FromGlobal = false;
    TPoint Position;
    uint32_t Start = 0;
    // Drawn in place of every system's picture (empty: the systems' own pictures).
    std::string Picture;
    // Shown by the first particle system only, with this many frames (empty: its own picture).
    std::string FirstSystemPicture;
    int32_t FirstSystemFrames = 1;
    // Given to the effect's path function "FPath" (empty: none).
    std::string Path;
    int32_t LifetimeMs = -1;   // -1: the effect's own lifetime
    bool ClipToBoard = false;  // drawn inside the play area only
};

// The effect a fishka carrying a jump ball shows.
constexpr const char* JumpBallEffectFile = "efJumpBall.xml";
// The effect a fishka hit by a bomb breaks with (a copy of the global one).
constexpr const char* BlastEffectFile = "efBreakFishka.xml";
// The effect a cobra, pyramid or coin cell shows.
const char* ObjectEffectFile(uint8_t kind);
const char* CellEffectFile(TCellEffect effect);
// The still picture of a scarab cell (kinds fkScarab0, fkScarab60, fkScarab300).
const char* ScarabPictureName(uint8_t kind);
// The name of the effect instances that break a cell's fishka: "col,row".
std::string CellEffectName(TCell cell);

// The instances that show the event; `picture` is the picture the event's cell shows.
std::vector<TScreenEffectOrder> ScreenEffectOrders(const TScreenEffectEvent& event,
                                                   const std::string& picture);
// The break and what follows it; `picture` is the cell's picture, `frames` the frame count of
// its type's strips.
std::vector<TScreenEffectOrder> BreakOrders(const TBreakEvent& event, const std::string& picture,
                                            int32_t frames);

// A scarab's turn: the pictures of the line (as they show before the turn) slide one cell on,
// the last one fades out beyond the line's end and in before its start, and the scarab shows
// its click.
struct TScarabTurnOrders {
    std::vector<TScreenEffectOrder> Slides, Wrap;
    TScreenEffectOrder Click;
};
TScarabTurnOrders ScarabTurnOrders(const TScarabTurnEvent& event,
                                   const std::vector<std::string>& pictures);
