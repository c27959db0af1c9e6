// The players the level bot plays as: how long each thinks before a move and how often it
// finds the best one. An expert thinks 700 ms and always makes the best move; a casual player
// thinks 1 to 2.2 s and makes the best move 70 % of the time, else any merge the board accepts;
// a novice thinks 2 to 4 s, makes the best merge 40 % of the time, else any accepted merge, and
// never clicks the objects. Every choice is drawn from the caller's random source, so a seed
// gives one game. Relies on the move chooser.
#pragma once

#include <cstdint>
#include <string>

#include "rules/MoveChooser.h"

enum class TPlayerModel { Expert, Casual, Novice };

struct TPlayerTraits {
    uint32_t ThinkMinMs, ThinkMaxMs;  // the think time is uniform between them, both included
    int BestPercent;                  // how often the best-ranked move is made
    bool UsesObjects;                 // clicks pyramids, cobras and scarabs
};

const TPlayerTraits& TraitsOf(TPlayerModel model);

// "expert", "casual" or "novice"; false for any other name.
bool PlayerModelNamed(const std::string& name, TPlayerModel& model);

// The time the player thinks once the board is quiet before making a move; a fixed time takes
// nothing from the random source.
uint32_t ThinkTime(TPlayerModel model, IRandom& random);

// The move the player makes on a quiet board: the best-ranked move (ChooseMove) as often as the
// model finds it, else a merge drawn from every merge the board accepts (the best move when
// there is none).
TChosenMove ChooseModelMove(TPlayerModel model, const TLevel& level, const TFishkaTypes& types,
                            IRandom& random);
