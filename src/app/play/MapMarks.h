// What the level map shows of the journey: the mark on each position reached (done, or the next
// level, still to play) and the caption that says where the player stands. Position k of the map
// is level k + 1; the positions before the game's current one are done.
#pragma once

#include <string>

inline constexpr const char* LevelDonePicture = "LevelDone.png";
inline constexpr const char* LevelNextPicture = "LevelNext.png";

// The picture on map position `point` when `next` is the position of the next level.
const char* MapMarkPicture(int point, int next);

// The caption's parts as the language words them; "{}" stands for the number.
struct TMapCaptionTexts {
    std::string LevelDone = "Level {} complete";
    std::string Score = "Score {}";
    std::string Next = "Next: Level {}";
};

// "Level 2 complete · Score 2,840 · Next: Level 3" for next position 2 (no completed level
// before the first one), with the score already formatted by the language's rule.
std::string MapCaption(const TMapCaptionTexts& texts, int next, const std::string& score);
