// The look of a cell: what the picture that shows it is chosen from (its kind, and for a fishka
// its type, colour and pieces), and what the game's pictures tell the rules about each look:
// whether a picture shows it and half that picture's height. The rules never name a picture;
// the game fills the table from its own pictures whenever they change. Relies on the board and
// the piece types.
#pragma once

#include <compare>
#include <cstdint>
#include <map>

#include "rules/Board.h"
#include "rules/FishkaTypes.h"

struct TCellLook {
    uint8_t Kind = fkNormal;  // fkNormal or fkGhost for a fishka, else the object's kind
    int32_t Type = -1;        // -1: an empty cell (or an object)
    uint8_t Color = 0;
    uint8_t Pieces = 0;  // bit i - 1 for piece i of the type
    auto operator<=>(const TCellLook&) const = default;
};

// The look of a cell's fishka: objects by their kind alone; a fishka whose type is none of the
// given types looks empty; pieces past its type's count do not show.
TCellLook LookOf(const TFish& fish, const TFishkaTypes& types);

struct TLookPicture {
    bool Exists = false;
    int32_t HalfHeight = 0;
    bool operator==(const TLookPicture&) const = default;
};

class TLookPictures {
  public:
    void Set(const TCellLook& look, TLookPicture picture) { looks_[look] = picture; }
    // What is known of the look's picture; nothing known: no picture.
    TLookPicture Of(const TCellLook& look) const;

  private:
    std::map<TCellLook, TLookPicture> looks_;
};
