// The two timers of every pass of play: hiding ends, merges apply and completed fishkas break,
// pictures fly and slide, emptied cells are removed, columns collapse and fishkas fall.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/KelException.h"
#include "rules/PlayRules.h"

namespace {

// Turns a double into an int32. NaN gives 0, and values past the int32 range are clamped to its
// ends before the cast, because converting an out-of-range double to an integer is undefined. For
// example, 1e10 gives 2147483647.
int32_t RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);  // halves to the even neighbour
    return int32_t(std::clamp(rounded, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// A tick field is due when set (above 0) and before now.
bool Due(int32_t tick, uint32_t now) {
    // Both sides are widened to int64, so the signed tick is not converted to unsigned when
    // compared with now. 0 and -1 mean unset. A tick equal to now is not yet due: with tick 500,
    // now 500 is not due and now 501 is.
    return tick > 0 && int64_t(tick) < int64_t(now);
}

}  // namespace

// Scans every cell row by row. Each fishka whose hiding time has passed is redrawn once, then the
// Pharaoh's mood is ticked.
void TPlayRules::TickGamePlayTimer(uint32_t now, bool playWindowOnTop) {
    Guarded("Exception error in TKelGameEngine.TickGamePlayTimer!", [&] {
        for (int row = 1; row <= BoardRows; ++row) {
            for (int col = 1; col <= BoardColumns; ++col) {
                TFish& fish = Fish({col, row});
                if (!Due(fish.HiddenUntil, now)) continue;
                Redraw(TRedrawArea::Cell, {col, row});
                // With -1 the cell fails Due on later ticks, so each hiding ends with exactly one
                // redraw.
                fish.HiddenUntil = -1;
            }
        }
        // The mood only changes while the play window is on top; while another window covers it,
        // the mood timer is not ticked.
        if (playWindowOnTop) TickPharaohTimer(now);
    });
}

// Makes two passes over the board. The first applies finished merges, advances flights and moves
// slides. The second removes cells whose removal time has passed, collapses their columns and lets
// fishkas fall. The flags gathered on the way then decide the finish bar redraw, the move and
// dead-board checks, and the level-won event.
void TPlayRules::TickBoxMovePiecesTimer(uint32_t now, int32_t dt) {
    Guarded("Exception error in TKelGameEngine.TickBoxMovePiecesTimer!", [&] {
        TGame& game = Game();
        TLevel& level = Level();
        bool mergePending = false, barAdvanced = false, emptyOrWaiting = false;

        for (int row = 1; row <= BoardRows; ++row) {
            for (int col = 1; col <= BoardColumns; ++col) {
                const TCell cell{col, row};
                TFish& fish = Fish(cell);
                // A MergeTime above 0 is a merge in flight. It counts as pending even on the tick
                // it completes, so the checks that need a quiet board wait at least one more tick.
                if (fish.MergeTime > 0) {
                    mergePending = true;
                    if (int64_t(fish.MergeTime) < int64_t(now)) {
                        fish.MergeTime = -1;
                        // The merge lands: what the cell will hold becomes what it holds. The
                        // hover is cleared because the cell's look has changed under the pointer.
                        fish.Has = fish.Will;
                        Ui().HoverCell = TCell{};
                        Emit(THoverStaleEvent{now});
                        CellChanged(cell);
                        if (FullFishka(fish, links_.Types)) {
                            // Each completed fishka lifts the mood by the level's IncPerFish,
                            // capped at 1000. For example, 990 + 20 gives 1000.
                            game.Mood = std::min(game.Mood + level.IncPerFish, 1000);
                            // Progress grows by one only while it is still below the goal, beyond
                            // a small tolerance. With Goal 10, Progress 10 stays; Progress 9.5
                            // becomes 10.5.
                            if (level.Goal - level.Progress > 0.000001) {
                                level.Progress += 1;
                                barAdvanced = true;
                            }
                            if (game.SelectedCell == cell) game.SelectedCell = TCell{};
                            // RemoveTime -1 means no removal is scheduled yet. BreakCompleted
                            // schedules one, so a fishka that is already breaking is not broken
                            // again.
                            if (fish.RemoveTime == -1) BreakCompleted(cell, now);
                        } else {
                            // An incomplete fishka is unpinned so the column collapse may move it;
                            // PinnedOrOutside treats pinned cells as fixed.
                            fish.Pinned = false;
                            // The pieces spin where a picture of them shows; meanwhile the
                            // fishka itself hides.
                            const TCellLook look = LookOf(fish, links_.Types);
                            if (fish.Kind == fkNormal && links_.Play.Pictures.Of(look).Exists) {
                                ScreenEffect(TScreenEffect::PiecesSpin, cell, now);
                                // The hiding ends in TickGamePlayTimer once now passes this time,
                                // which redraws the cell.
                                fish.HiddenUntil = int32_t(now + 300);
                            }
                        }
                    } else {
                        // The flight is still under way. If this tick's dt is shorter than the
                        // time left, the advance event carries both values so the picture covers
                        // dt/remaining of the way. Otherwise the flight ends. For example, with
                        // MergeTime 1000 and now 900, dt 40 advances, while dt 120 ends it.
                        const int32_t remaining = int32_t(int64_t(fish.MergeTime) - int64_t(now));
                        if (dt < remaining)
                            Emit(
                                TFlightAdvanceEvent{cell, dt, remaining, fish.Falling, fish.FallY});
                        else
                            Emit(TFlightEndEvent{cell});
                    }
                }
                // A SlideTarget.X above 0 marks an active slide; setting it to -1 ends the slide.
                // The area around the current rounded position is redrawn before the picture
                // moves.
                if (fish.SlideTarget.X > 0) {
                    const int x = RoundToInt(fish.SlidePos.X), y = RoundToInt(fish.SlidePos.Y);
                    Emit(TRedrawEvent{TRedrawArea::Around, {}, {x, y}});
                    if (int64_t(now) < int64_t(fish.SlideTime)) {
                        const double remaining = double(int64_t(fish.SlideTime) - int64_t(now));
                        if (dt < remaining) {
                            // Linear steps toward the target at constant speed. Example: position
                            // 0, target 100, 200 ms left, dt 50 gives 25. On the next tick, 150 ms
                            // left gives 25 + 75*50/150 = 50.
                            fish.SlidePos.X +=
                                (fish.SlideTarget.X - fish.SlidePos.X) * dt / remaining;
                            fish.SlidePos.Y +=
                                (fish.SlideTarget.Y - fish.SlidePos.Y) * dt / remaining;
                        } else {
                            // Once a tick reaches the end time, the picture lands exactly on the
                            // target, so rounding leaves no drift.
                            fish.SlidePos = {double(fish.SlideTarget.X),
                                             double(fish.SlideTarget.Y)};
                            fish.SlideTarget.X = -1;
                        }
                    } else {
                        fish.SlideTarget.X = -1;
                    }
                }
            }
        }

        // Second pass over the board. A cell waiting for removal (RemoveTime above 0) or already
        // empty (Type -1) keeps the board from being quiet. An empty cell has RemoveTime -1, which
        // is below any now, so it is handed to RemoveCell too; that puts its column up for
        // collapse.
        std::vector<int> columns;
        for (int row = 1; row <= BoardRows; ++row) {
            for (int col = 1; col <= BoardColumns; ++col) {
                const TFish& fish = Fish({col, row});
                if (fish.RemoveTime <= 0 && fish.Type != -1) continue;
                emptyOrWaiting = true;
                if (int64_t(fish.RemoveTime) < int64_t(now)) RemoveCell({col, row}, columns, now);
            }
        }
        // Columns are collapsed only after every removal of this tick, so each column collapses
        // once. Falling then runs on the collapsed board.
        for (int col : columns) MakeDownFallCow(col, now);
        const bool falling = TickFallFishes(dt);

        if (barAdvanced) {
            Redraw(TRedrawArea::FinishBar);
            // A fishka that fills the bar cheers an angry Pharaoh into the sad state.
            // TickPharaohTimer returns early while now is within MoodHoldUntil, so the new mood
            // holds for 4 s.
            if (game.MoodState == 0) {
                game.Mood = 222;  // half way into the sad state
                game.MoodState = 1;
                game.MoodHoldUntil = int64_t(now) + 4000;
            }
        }
        // Quiet means no cell is empty or waiting for removal and no merge is in flight.
        const bool quiet = !emptyOrWaiting && !mergePending;
        // The check for a possible move runs once per mouse move, after the smart choice has
        // used up its count; the look for any move left once per move tried and per renewal.
        if (game.SmartCount < 1 && game.MoveMade && quiet) {
            CheckPossibleMoves();
            game.MoveMade = false;
        }
        if (game.BoardCheckDue && quiet && !falling && !level.LevelDone) {
            // The flag is cleared before the renewal, so a dead board is renewed once per request.
            // This only happens when nothing falls and the level is not done.
            game.BoardCheckDue = false;
            RenewDeadBoard();
        }
        // The won event is emitted on every tick for as long as the level is done and the board is
        // full and still.
        if (!emptyOrWaiting && level.LevelDone && !falling) Emit(TLevelWonEvent{now});
    });
}

// Starts the break of a completed fishka and schedules its removal. The start is the fishka's own
// BreakTime if set, else now. A bomb place takes 1000 ms and any other cell 750 ms; for example,
// now 5000 on a plain cell gives 5750.
void TPlayRules::BreakCompleted(TCell cell, uint32_t now) {
    TFish& fish = Fish(cell);
    FreeEffects(cell, false);
    const int64_t breakTime = fish.BreakTime > 0 ? fish.BreakTime : int64_t(now);
    const auto& bombs = Level().BombPlaces;
    const bool bombPlace = std::find(bombs.begin(), bombs.end(), cell) != bombs.end();
    Emit(TBreakEvent{.Cell = cell,
                     .Type = fish.Type,
                     .Ghost = fish.Kind == fkGhost,
                     .GroupClass = std::clamp(fish.GroupClass, 0, 2),
                     .BombPlace = bombPlace,
                     .At = uint32_t(breakTime),
                     .Now = now});
    // Hiding and removal share one time, so the fishka stays hidden until RemoveCell clears it.
    fish.RemoveTime = fish.HiddenUntil = int32_t(breakTime + (bombPlace ? 1000 : 750));
}

// Removes a cell whose removal time has passed and records its column for collapse. Only a
// completed fishka sets off a bomb place, scores, may finish the level, and fires its extras.
void TPlayRules::RemoveCell(TCell cell, std::vector<int>& columns, uint32_t now) {
    TFish& fish = Fish(cell);
    const auto& bombs = Level().BombPlaces;
    const bool full = FullFishka(fish, links_.Types);
    if (full && std::find(bombs.begin(), bombs.end(), cell) != bombs.end())
        BombPoint(cell, columns, now);
    FreeEffects(cell, false);
    if (std::find(columns.begin(), columns.end(), cell.Col) == columns.end())
        columns.push_back(cell.Col);
    if (full) {
        TLevel& level = Level();
        // The level is done once progress reaches the goal; for example, Goal 10 with Progress 10
        // is done.
        if (level.Progress - level.Goal >= 0) level.LevelDone = true;
        // Scoring: 10 points per fishka, 15 more for a ghost, and GroupMemberBonus more for a
        // group member. For example, a ghost in a group earns 25 + GroupMemberBonus.
        AddScore(10);
        if (fish.Kind == fkGhost) AddScore(15);
        if (fish.InGroup) AddScore(GroupMemberBonus);
        FireBombShots(cell, fish.Extras, now);
        if (fish.Extras & feBonusGem) MakeFishCobra(cell, now);
        fish.Extras = 0;
    }
    fish.RemoveTime = -1;
    // Cobras, pyramids and coins keep their type, so the collapse still treats them as sources
    // that fall. Every other kind becomes empty.
    if (fish.Kind != fkCobra && fish.Kind != fkPyramid && fish.Kind != fkCoin) fish.Type = -1;
    Emit(TFlightEndEvent{cell});
}

bool TPlayRules::TickFallFishes(int32_t dt) {
    return Guarded("Exception error in TKelGameEngine.TickFallFishes!", [&] {
        bool anyFalling = false, landed = false;
        for (int col = 1; col <= BoardColumns; ++col) {
            bool columnFalling = false;
            for (int row = 1; row <= BoardRows; ++row) {
                TFish& fish = Fish({col, row});
                if (!fish.Falling) continue;
                columnFalling = true;
                fish.FallSpeed += dt * 70.0 / 1000.0;
                fish.FallY = RoundToInt(double(fish.FallY) + RoundToInt(fish.FallSpeed));
                if (fish.FallY >= BoardBoxTop(col, row)) {
                    fish.FallSpeed = 0;
                    fish.Falling = false;
                    landed = true;
                }
            }
            // Every column with a falling fishka is redrawn, including one whose fishkas all
            // landed this tick, so the landing is drawn.
            if (columnFalling) {
                anyFalling = true;
                Redraw(TRedrawArea::Column, {col, 1});
            }
        }
        // One impact sound per tick, however many fishkas landed.
        if (landed && Game().ImpactSound) Sound("Impact");
        // True if any fishka was falling at the start of this tick. A fishka that just landed
        // still counts, so the checks in TickBoxMovePiecesTimer wait one more tick.
        return anyFalling;
    });
}

bool TPlayRules::PinnedOrOutside(TCell cell) const {
    return !Board().CellExists(cell.Col, cell.Row) || Fish(cell).Pinned;
}

// Collapses one column, bottom row first. gap counts the empty or unusable cells between a cell
// and the source it takes its fishka from. Working upward means each source is copied before its
// own row is overwritten. Trace for rows 1..3 with row 3 empty: row 3 takes row 2's fishka, row 2
// takes row 1's, and row 1 gets a new fishka falling from above the board.
void TPlayRules::MakeDownFallCow(int col, uint32_t now) {
    Guarded("Exception error in TKelGameEngine.MakeDownFallCow!", [&] {
        const TBoard& board = Board();
        auto realSource = [&](int row) {
            return Fish({col, row}).Type != -1 && !PinnedOrOutside({col, row});
        };
        int gap = 0;
        for (int row = BoardRows; row >= 1; --row) {
            const TCell cell{col, row};
            if (board.CellExists(col, row)) {
                // The cell gap rows above is not a real source (empty, pinned or outside the
                // board). The gap grows past every such cell above it, and their effects are
                // freed.
                if (row - gap > 0 && !realSource(row - gap)) {
                    FreeEffects({col, row - gap}, true);
                    ++gap;
                    for (int k = row - gap; k >= 1 && !realSource(k); --k) {
                        ++gap;
                        FreeEffects({col, k}, true);
                    }
                }
                if (gap > 0) {
                    TFish& fish = Fish(cell);
                    if (fish.Pinned) {
                        // A pinned cell keeps its fishka and stays put. The gap shrinks by one, so
                        // the cells above it skip over it.
                        --gap;
                    } else if (row - gap <= 0) {
                        FreeEffects(cell, true);
                        // No source is left in the column, so a new fishka is made. Its fall
                        // starts from the box top of row row-gap, which is 0 or less and so above
                        // the board.
                        if (fish.KeepJumpBall) {
                            fish.KeepJumpBall = false;
                            GiveJumpBall(cell, now);
                        } else {
                            fish.JumpBall = false;
                        }
                        RenewFishka(cell);
                        CellChanged(cell);
                        fish.FallY = BoardBoxTop(col, row - gap) + 36 - fish.ShownHalfHeight;
                    } else {
                        const TCell from{col, row - gap};
                        FreeEffects(cell, true);
                        // Read from the destination cell before the copy overwrites it.
                        const bool keepBall = fish.KeepJumpBall && fish.Kind == fkNormal;
                        // Copies the whole fishka down; the source row keeps its data until its
                        // own row is processed.
                        fish = Fish(from);
                        Emit(TCellMovedEvent{from, cell});
                        if (keepBall) {
                            GiveJumpBall(cell, now);
                            fish.KeepJumpBall = false;
                        }
                        // The last move follows its fishka down.
                        if (Game().LastMoveCell == from) Game().LastMoveCell.Row = row;
                        fish.Falling = true;
                        fish.FallY = BoardBoxTop(col, row - gap) + 36 - fish.ShownHalfHeight;
                    }
                }
            } else if (gap > 0) {
                // A hole in the board has no box. Skipping it shrinks the gap, so fishkas across
                // the hole fall past it.
                --gap;
            }
        }
        for (int row = BoardRows; row >= 1; --row) {
            const TCell cell{col, row};
            if (!board.CellExists(col, row)) continue;
            TFish& fish = Fish(cell);
            const bool scarab = fish.Kind >= fkScarab0 && fish.Kind <= fkScarab300;
            // Pins hold only until this collapse ends; only scarabs stay pinned.
            if (!scarab) fish.Pinned = false;
            const bool object = scarab || fish.Kind == fkCobra || fish.Kind == fkPyramid;
            if (object && (fish.JumpBall || (scarab && fish.Extras != 0))) {
                // Objects carry neither a ball nor extras. The ball's effect gives way to the
                // object's own, which starts again: a cobra begins its turn anew.
                const bool ball = fish.JumpBall;
                fish.JumpBall = false;
                fish.Extras = 0;
                CellChanged(cell);
                if (ball && !scarab) StartObjectEffect(cell, now);
            }
        }
    });
}

void TPlayRules::GiveJumpBall(TCell cell, uint32_t now) {
    // The flag goes on the cell, and the event starts the ball's effect at now.
    Fish(cell).JumpBall = true;
    Emit(TCellEffectEvent{cell, TCellEffect::JumpBall, now});
}
