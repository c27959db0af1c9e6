// TGame: the record of the running game that the rules and the screens share: the mode, the
// score, the level numbers, the selection and move state of the board and
// the Pharaoh's mood. Relies on the board's cell type only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/Board.h"

// The Pharaoh's mood after a level is cleared, and its state then (happy).
constexpr int32_t StartMood = 716;
constexpr int32_t StartMoodState = 5;
// The points each fishka of a group brings when it breaks, besides its own.
constexpr int32_t GroupMemberBonus = 50;

struct TGame {
    uint8_t GameMode = 0;  // 0 Action, 1 Relax
    int32_t Score = 0, PrevScore = 0;
    int32_t CurrentLevel = 0;  // newest level reached; 0 = no game in progress
    int32_t SelectedLevel = 0;
    uint32_t LevelStartTime = 0;

    // The board's selection and the last move.
    TCell SelectedCell, LastMoveCell;
    // A move was tried with the mouse since the last check for a possible move.
    bool MoveMade = false;
    // The board is to be looked at for any move left once it is quiet: set by every move tried
    // (mouse or keyboard) and by a renewal of the board.
    bool BoardCheckDue = false;
    // Landing fishkas play "Impact" once the level's first fishka has completed.
    bool ImpactSound = false;
    int32_t SmartCount = 0;
    // What the last check for moves found, for the diagnostic caption.
    std::string DebugText;

    int32_t Mood = StartMood, MoodState = StartMoodState;
    int64_t MoodTickTime = 0;    // the next once-a-second mood update is due after this tick
    int64_t MoodHoldUntil = -1;  // the mood does not change before this tick
    int64_t AlertTime = -1;      // the next "Alert" of the angry Pharaoh is due after this tick
    // A completed level lets the game into the high scores.
    bool AddToHighScore = false;
};
