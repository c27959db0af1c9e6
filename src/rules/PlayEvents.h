// What the rules want seen and heard once they have changed the play state. The rules never draw
// or play anything themselves and never ask the screen anything: every rule appends these events
// to a list, and the game applies the list in order after the rule has returned. Effects are
// named by what they show, places by cells (or board units); the game chooses the files, the
// pictures and the pixels. Relies on the board and the cell look.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "rules/Board.h"
#include "rules/CellLook.h"

// The effects a cell shows itself.
enum class TCellEffect : uint8_t { JumpBall, Cobra, Pyramid, Coin };

// The effect starts at tick At on the cell, in place of the one the cell showed.
struct TCellEffectEvent {
    TCell Cell;
    TCellEffect Effect = TCellEffect::JumpBall;
    uint32_t At = 0;
    bool operator==(const TCellEffectEvent&) const = default;
};

// What the cell holds changed: its picture is chosen again from the look and its box redrawn.
struct TCellChangedEvent {
    TCell Cell;
    TCellLook Look;
    bool operator==(const TCellChangedEvent&) const = default;
};

// A fishka hit by a bomb breaks into its own pieces (those of its type) from tick At.
struct TCellBlastEvent {
    TCell Cell;
    int32_t Type = -1;
    uint32_t At = 0;
    bool operator==(const TCellBlastEvent&) const = default;
};

// The cell's first effect is freed, or all of them.
struct TCellEffectsFreedEvent {
    TCell Cell;
    bool All = false;
    bool operator==(const TCellEffectsFreedEvent&) const = default;
};

// The cell's animation starts again from its first frame.
struct TFrameResetEvent {
    TCell Cell;
    bool operator==(const TFrameResetEvent&) const = default;
};

// What shows the fishka of From (picture, frame, flight, effects) now shows it at To.
struct TCellMovedEvent {
    TCell From, To;
    bool operator==(const TCellMovedEvent&) const = default;
};

// The picture of From, as it shows now, flies from From's centre into To.
struct TFlightStartEvent {
    TCell To, From;
    bool operator==(const TFlightStartEvent&) const = default;
};

// The flight into the cell covers its share Dt of the Remaining time towards the cell's centre,
// or, while the cell falls, towards the point of the centre's column at height FallY.
struct TFlightAdvanceEvent {
    TCell Cell;
    int32_t Dt = 0, Remaining = 1;
    bool Falling = false;
    int32_t FallY = 0;
    bool operator==(const TFlightAdvanceEvent&) const = default;
};

struct TFlightEndEvent {
    TCell Cell;
    bool operator==(const TFlightEndEvent&) const = default;
};

enum class TScreenEffect : uint8_t {
    RefusedMove,    // the picture of Cell goes towards Other and comes back
    PiecesSpin,     // the pieces a merge gathered without completing spin in Cell
    CobraStrike,    // the cobra of Cell strikes along its facing, Value
    PyramidFlight,  // the pyramid of Cell flies to the Pharaoh
    VerticalShot,   // the bombs of Cell fire along its column,
    RisingShot,     // along neighbour directions 2 and 5,
    FallingShot,    // along neighbour directions 3 and 6
};

struct TScreenEffectEvent {
    TScreenEffect Effect = TScreenEffect::PiecesSpin;
    TCell Cell;
    uint32_t At = 0;
    TCell Other;
    int32_t Value = 0;
    bool operator==(const TScreenEffectEvent&) const = default;
};

// A completed fishka (of Type, a ghost or not) breaks in its cell at tick At: on a bomb place
// with the bomb, whose mark follows a second later; else with the break of its group's class,
// and a glint from tick Now.
struct TBreakEvent {
    TCell Cell;
    int32_t Type = -1;
    bool Ghost = false;
    int32_t GroupClass = 0;
    bool BombPlace = false;
    uint32_t At = 0, Now = 0;
    bool operator==(const TBreakEvent&) const = default;
};

// The scarab (of kind Kind) at Scarab moves the fishkas of Line one cell on at tick At, the last
// one to the first cell (Back: turned by the right button).
struct TScarabTurnEvent {
    TCell Scarab;
    uint8_t Kind = fkScarab0;
    bool Back = false;
    std::vector<TCell> Line;
    uint32_t At = 0;
    bool operator==(const TScarabTurnEvent&) const = default;
};

// The sound event starts at tick At; -1 plays it at once.
struct TSoundEvent {
    std::string Name;
    int64_t At = -1;
    bool operator==(const TSoundEvent&) const = default;
};

enum class TRedrawArea : uint8_t {
    Cell,       // the box of Cell
    Column,     // the whole height of Cell's column
    Around,     // a cell's box around Point, in board units
    FinishBar,  // the finish bar
    Pharaoh,    // the Pharaoh's face
};

struct TRedrawEvent {
    TRedrawArea Area = TRedrawArea::Cell;
    TCell Cell;
    TPoint Point;
    bool operator==(const TRedrawEvent&) const = default;
};

struct TScoreChangedEvent {
    bool operator==(const TScoreChangedEvent&) const = default;
};

// A completing move took a group of N fishkas: they break at tick BreakAt, and the group bonus
// shows at tick At.
struct TGroupBonusEvent {
    int N = 0;
    uint32_t At = 0;
    uint32_t BreakAt = 0;
    std::vector<TCell> Group;
    bool operator==(const TGroupBonusEvent&) const = default;
};

// The board changed under the hover preview: it is to be worked out again.
struct THoverStaleEvent {
    uint32_t Now = 0;
    bool operator==(const THoverStaleEvent&) const = default;
};

// The goal is reached and the board is quiet.
struct TLevelWonEvent {
    uint32_t Now = 0;
    bool operator==(const TLevelWonEvent&) const = default;
};

// The angry Pharaoh's drain emptied the finish bar.
struct TLevelLostEvent {
    bool operator==(const TLevelLostEvent&) const = default;
};

using TPlayEvent =
    std::variant<TCellEffectEvent, TCellChangedEvent, TCellBlastEvent, TCellEffectsFreedEvent,
                 TFrameResetEvent, TCellMovedEvent, TFlightStartEvent, TFlightAdvanceEvent,
                 TFlightEndEvent, TScreenEffectEvent, TBreakEvent, TScarabTurnEvent, TSoundEvent,
                 TRedrawEvent, TScoreChangedEvent, TGroupBonusEvent, THoverStaleEvent,
                 TLevelWonEvent, TLevelLostEvent>;
using TPlayEvents = std::vector<TPlayEvent>;
