// The special objects: scarabs rotate their line, cobras recolour a beam and leave, pyramids fly
// to the Pharaoh, bonus gems become objects, bombs and bomb places break fishkas around them.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/KelException.h"
#include "core/SFunctions.h"
#include "rules/PlayRules.h"

namespace {

// The walk and shift slots of a scarab's axis, forward and back.
struct TScarabAxis {
    int Walk, Shift;
};

// Forward and back give the same two neighbour slots in swapped order, so a back turn runs the
// line the other way. The code pairs slot k with slot k+3. Only fkScarab0 and fkScarab60 are
// matched by name; every other kind gets the 3/6 axis.
TScarabAxis ScarabAxis(uint8_t kind, bool back) {
    switch (kind) {
        case fkScarab0:
            return back ? TScarabAxis{1, 4} : TScarabAxis{4, 1};
        case fkScarab60:
            return back ? TScarabAxis{2, 5} : TScarabAxis{5, 2};
        default:
            return back ? TScarabAxis{6, 3} : TScarabAxis{3, 6};
    }
}

// A scarab's line takes this long to move.
constexpr uint32_t LineMoveMs = 300;

}  // namespace

// Only cobras and pyramids are told apart here. Every other kind goes to the forward scarab rule,
// so a cell holding no object would be handled as a scarab.
void TPlayRules::ClickOnObject(TCell cell, uint32_t now) {
    switch (Fish(cell).Kind) {
        case fkCobra:
            ClickOnCobra(cell, now);
            break;
        case fkPyramid:
            ClickOnPyramid(cell, now);
            break;
        default:
            ClickOnScarab(cell, false, now);
            break;
    }
}

void TPlayRules::ClickOnScarab(TCell scarab, bool back, uint32_t now) {
    Guarded(back ? "Exception error in TKelGameEngine.ClickOnScarabBack!"
                 : "Exception error in TKelGameEngine.ClickOnScarab!",
            [&] {
                // LineMovingUntil is set below to the end of the current slide, so clicks during a
                // line move are ignored. After ClearPlayState it is -1, which lets the first click
                // through.
                if (int64_t(now) < Level().LineMovingUntil) return;
                const TBoard& board = Board();
                const TScarabAxis axis = ScarabAxis(Fish(scarab).Kind, back);
                // The line starts at the far end in the walk direction; the walk never returns
                // to a cell, so it ends within the board's cells.
                TCell start = scarab;
                // Steps in the Walk direction until Neighbour returns none. The last cell reached
                // is the far end of the scarab's line.
                for (TCell next = board.Neighbour(start.Col, start.Row, axis.Walk); !next.IsNone();
                     next = board.Neighbour(start.Col, start.Row, axis.Walk))
                    start = next;
                // The scarab is never part of its own line. If it sits at the far end, the line
                // starts one Shift step in from it.
                if (start == scarab) start = board.Neighbour(scarab.Col, scarab.Row, axis.Shift);
                if (start.IsNone()) return;  // a scarab alone on its line
                std::vector<TCell> line{start};
                // Collects the line in Shift order, jumping over the scarab. For example, with
                // cells A, S, B, C (S the scarab), the line becomes A, B, C.
                for (TCell next = board.Neighbour(start.Col, start.Row, axis.Shift);
                     !next.IsNone();) {
                    if (next == scarab) {
                        next = board.Neighbour(scarab.Col, scarab.Row, axis.Shift);
                        continue;
                    }
                    line.push_back(next);
                    next = board.Neighbour(next.Col, next.Row, axis.Shift);
                }

                // Every fishka slides one cell along the line, the last one wraps to the start.
                const TFish wrapped = Fish(line.back());
                // Runs from the back so each cell copies its predecessor before that predecessor
                // is overwritten. This is why the last fishka is saved first. With A, B, C: C
                // takes B, B takes A, and A takes the old C. Each moved fishka slides from its old
                // centre to its new one within 300 ms.
                for (size_t i = line.size() - 1; i > 0; --i) {
                    TFish& fish = Fish(line[i]);
                    fish = Fish(line[i - 1]);
                    const TPoint from = BoardCentre(line[i - 1].Col, line[i - 1].Row);
                    fish.SlidePos = {double(from.X), double(from.Y)};
                    fish.SlideTarget = BoardCentre(line[i].Col, line[i].Row);
                    fish.SlideTime = int32_t(now + LineMoveMs);
                    fish.HiddenUntil = int32_t(now + LineMoveMs);
                }
                // The wrapped fishka gets no slide target, only the hiding time. A single-cell
                // line just writes the fishka back onto itself.
                Fish(start) = wrapped;
                Fish(start).HiddenUntil = int32_t(now + LineMoveMs);
                Fish(scarab).HiddenUntil = int32_t(now + LineMoveMs);
                // Blocks further scarab clicks until the slide ends. The event below passes the
                // line in the order the fishkas moved.
                Level().LineMovingUntil = int64_t(now) + LineMoveMs;
                Emit(TScarabTurnEvent{scarab, Fish(scarab).Kind, back, line, now});
                Sound("ClickOnScarab");
            });
}

void TPlayRules::RightMouseDownInGamePlay(TCell cell, uint32_t now) {
    Guarded("Exception error in TKelGameEngine.RightMouseDownInGamePlay!", [&] {
        if (!Board().CellExists(cell.Col, cell.Row)) return;
        const uint8_t kind = Fish(cell).Kind;
        if (kind == fkCobra) {
            // A turn shows facing k from k x 5250 ms on: starting it that much earlier shows
            // the next facing now.
            const int next = (CobraDirection(cell, now) + 1) % 6;
            // Only the first effect of the cell is freed before the turn restarts.
            FreeEffects(cell, false);
            StartObjectEffect(cell, int64_t(now) - int64_t(next) * 5250);
        } else if (kind >= fkScarab0 && kind <= fkScarab300) {
            ClickOnScarab(cell, true, now);
            // The back rotation moved fishkas, so the selection and last move are cleared.
            Game().SelectedCell = Game().LastMoveCell = TCell{};
        }
    });
}

void TPlayRules::ClickOnCobra(TCell cobra, uint32_t now) {
    Guarded("Exception error in TKelGameEngine.ClickOnCobra!", [&] {
        // Falls back to facing 1 when the cobra's turn never started.
        const int d = CobraDirection(cobra, now);
        const int C = cobra.Col, R = cobra.Row;
        const bool odd = C % 2 == 1;
        // Holds a copy of the first plain fishka the beam meets that is not being removed. Every
        // later fishka hit takes its colour and type.
        std::optional<TFish> first;
        // Skips cells off the board, objects (the cobra itself included), and fishkas already
        // being removed.
        auto visit = [&](int col, int row, int64_t time) {
            if (!Board().CellExists(col, row)) return;
            TFish& fish = Fish({col, row});
            if (fish.Kind != fkNormal || fish.RemoveTime != -1) return;
            if (!first) {
                first = fish;
                return;
            }
            // A fishka showing a piece the remembered type lacks keeps its own type.
            const int pieces = PieceCount(*first);
            for (int i = pieces + 1; i <= MaxPieces; ++i)
                if (fish.Has[size_t(i)]) return;
            RetypeCell({col, row}, time, first->Color, first->Type);
        };
        // Facings 1 and 4 run straight along the cobra's column. Each row step also hits one cell
        // in each side column. Its row is offset by t, which depends on column parity and
        // direction.
        if (d == 1 || d == 4) {
            const int t = (d == 1) == odd ? 0 : 1;
            const int step = d == 1 ? -1 : 1;
            for (int r = R + step; r >= 1 && r <= BoardRows; r += step) {
                // For the upward beam each row farther up comes 100 ms later. For example, R 7 and
                // r 4 give now + 300.
                const int64_t time = int64_t(now) + int64_t(R - r) * 100;
                const int side = d == 1 ? r + t : r - t;
                visit(C, r, time);
                visit(C - 1, side, time);
                visit(C + 1, side, time);
            }
        } else if (d >= 2 && d <= 6) {
            const bool up = d == 2 || d == 6;
            const int step = d == 2 || d == 3 ? 1 : -1;
            const int t = up == odd ? 1 : 0;
            for (int c = C + step; c >= 1 && c <= BoardColumns; c += step) {
                // Counts how many rows the beam has moved after |c − C| columns, rounded by parity
                // through t. For an even C rising: c = C+1 gives k 0 (row R), and c = C+2 gives k
                // 1 (row R−1). Each column is hit at three rows: row, row−1 and row+1.
                const int k = (std::abs(c - C) + t) / 2;
                const int row = up ? R - k : R + k;
                // The diagonal beams reach a column every 100 ms, as the straight ones a row.
                const int64_t time = int64_t(now) + int64_t(std::abs(c - C)) * 100;
                visit(c, row, time);
                visit(c, row - 1, time);
                visit(c, row + 1, time);
            }
        }
        // The beam is done before the cobra cell turns plain. It is then removed after 500 ms,
        // with piece 1 cleared and Will copied from Has.
        TFish& fish = Fish(cobra);
        fish.Kind = fkNormal;
        fish.RemoveTime = int32_t(now + 500);
        fish.Has[1] = false;
        fish.Will = fish.Has;
        // The strike effect is only shown for facings 1 to 6, and it carries the facing as its
        // value.
        if (d >= 1 && d <= 6) ScreenEffect(TScreenEffect::CobraStrike, cobra, now, {}, d);
        Sound("ClickOnSnake");
    });
}

void TPlayRules::RetypeCell(TCell cell, int64_t time, uint8_t colour, int32_t type) {
    TFish& fish = Fish(cell);
    fish.Color = colour;
    fish.Type = type;
    // Will is copied from Has, and only the colour, type and merge time change.
    fish.Will = fish.Has;
    // Ticks at or before now apply at the next pass; the merge time must stay above 0.
    fish.MergeTime = int32_t(std::max<int64_t>(time, 1));
}

void TPlayRules::ClickOnPyramid(TCell pyramid, uint32_t now) {
    Guarded("Exception error in TKelGameEngine.ClickOnPyramid!", [&] {
        TFish& fish = Fish(pyramid);
        fish.Kind = fkNormal;
        // Removal and hiding both start at once, so the pyramid leaves the board on the next pass
        // while its flight effect plays.
        fish.RemoveTime = fish.HiddenUntil = int32_t(now);
        fish.Has[1] = false;
        fish.Will = fish.Has;
        Sound("ClickOnPyramid");
        Game().Mood = 1000;
        ScreenEffect(TScreenEffect::PyramidFlight, pyramid, now);
    });
}

void TPlayRules::MakeFishCobra(TCell cell, uint32_t now) {
    Guarded("Exception error in TKelGameEngine.MakeFishCobra!", [&] {
        const TIntegers& weights = Level().BonusGemWeights;
        // Returns when no weight is positive, so WeightedRandomIndex is only reached with some
        // positive weight.
        if (weights.empty() ||
            std::all_of(weights.begin(), weights.end(), [](int32_t weight) { return weight <= 0; }))
            return;
        const int choice = WeightedRandomIndex(weights, links_.Random);
        // Only the first three weights map to objects. An index past them leaves the cell
        // unchanged.
        if (choice < 0 || choice > 2) return;
        static constexpr uint8_t kinds[] = {fkCobra, fkPyramid, fkCoin};
        FreeEffects(cell, true);
        TFish& fish = Fish(cell);
        // The kind must be set before StartObjectEffect, which chooses the effect from the kind.
        fish.Kind = kinds[choice];
        StartObjectEffect(cell, now);
        fish.JumpBall = fish.KeepJumpBall = fish.Pinned = fish.InGroup = false;
        CellChanged(cell);
    });
}

// Any kind other than cobra or pyramid gets the coin effect. `at` may lie before now when a right
// click restarts a cobra's turn.
void TPlayRules::StartObjectEffect(TCell cell, int64_t at) {
    TFish& fish = Fish(cell);
    fish.TurnStart = at;
    const TCellEffect effect = fish.Kind == fkCobra     ? TCellEffect::Cobra
                               : fish.Kind == fkPyramid ? TCellEffect::Pyramid
                                                        : TCellEffect::Coin;
    Emit(TCellEffectEvent{cell, effect, uint32_t(at)});
}

int TPlayRules::CobraDirection(TCell cobra, uint32_t now) const {
    const std::optional<int64_t>& start = Fish(cobra).TurnStart;
    // Without a stored turn start the cobra faces 1. Otherwise the facing is worked out from the
    // time since the turn started.
    return start ? CobraFacing(int64_t(now) - *start) : 1;
}

void TPlayRules::BlowUp(TCell cell, uint32_t now) {
    // All effects are freed before the blast event, so the break shows in place of them. Removal
    // and hiding both fall 500 ms later.
    FreeEffects(cell, true);
    TFish& fish = Fish(cell);
    Emit(TCellBlastEvent{cell, fish.Type, now});
    fish.RemoveTime = fish.HiddenUntil = int32_t(now + 500);
}

void TPlayRules::BombPoint(TCell cell, std::vector<int>& columns, uint32_t now) {
    Guarded("Exception error in TKelGameEngine.BombPoint!", [&] {
        // Tries the six neighbour slots. A neighbour is hit only if Near also accepts it and it is
        // a plain fishka not already being removed.
        for (int slot = 1; slot <= 6; ++slot) {
            const TCell next = Board().Neighbour(cell.Col, cell.Row, slot);
            if (next.IsNone() || !Near(next, cell)) continue;
            const TFish& fish = Fish(next);
            if (fish.Kind != fkNormal || fish.RemoveTime != -1) continue;
            BlowUp(next, now);
            // Each column enters `columns` once, however many of its cells broke. The sound plays
            // even when nothing was hit.
            if (std::find(columns.begin(), columns.end(), next.Col) == columns.end())
                columns.push_back(next.Col);
        }
        Sound("BombCell");
    });
}

void TPlayRules::FireBombShots(TCell cell, uint8_t extras, uint32_t now) {
    Guarded("Exception error in TKelGameEngine.!", [&] {
        const TBoard& board = Board();
        // Never hits the bomb's own cell, absent cells, objects, or fishkas already being removed.
        auto shoot = [&](TCell target) {
            if (target == cell || !board.CellExists(target.Col, target.Row)) return;
            const TFish& fish = Fish(target);
            if (fish.Kind == fkNormal && fish.RemoveTime == -1) BlowUp(target, now);
        };
        // Follows one neighbour slot from the bomb until the board ends.
        auto along = [&](int slot) {
            for (TCell next = board.Neighbour(cell.Col, cell.Row, slot); !next.IsNone();
                 next = board.Neighbour(next.Col, next.Row, slot))
                shoot(next);
        };
        auto shot = [&](TScreenEffect effect) { ScreenEffect(effect, cell, now); };
        // The bits combine: each set bit fires its own lines and screen effect. The vertical shot
        // covers every row of the column, not only connected cells.
        if (extras & feVerticalBomb) {
            shot(TScreenEffect::VerticalShot);
            for (int row = 1; row <= BoardRows; ++row) shoot({cell.Col, row});
        }
        if (extras & feBomb25) {
            shot(TScreenEffect::RisingShot);
            along(2);
            along(5);
        }
        if (extras & feBomb36) {
            shot(TScreenEffect::FallingShot);
            along(3);
            along(6);
        }
        // One firing sound is played for all bombs together.
        if (extras & (feVerticalBomb | feBomb25 | feBomb36)) Sound("FishBombFire");
    });
}
