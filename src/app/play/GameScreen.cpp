// The game screen: state backgrounds, the board and its overlays, the bar and the Pharaoh.
#include "app/play/GameScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "app/play/BoardGeometry.h"
#include "app/play/MapMarks.h"
#include "app/play/PlayEffects.h"
#include "core/KelException.h"
#include "fx/KelFXNumbers.h"

// The state picks the background: gsGame and gsInstructions get the level's back picture with the
// board, gsPause the back picture alone, and gsBetweenLevels the map. Any other state leaves
// "Background" as it is. The whole body runs inside Guarded with the given message.
void TGameScreen::DrawGameStateBackground(TGameState state) {
    Guarded("Exception error in TKelGameEngine.DrawGameStateBackground!", [this, state] {
        switch (state) {
            case gsGame:
            case gsInstructions:  // the instructions stand over the level they introduce
                DrawPlayBackground(true);
                break;
            case gsPause:
                DrawPlayBackground(false);
                break;
            case gsBetweenLevels:
                DrawMapBackground();
                break;
            default:
                break;  // the other states keep the background they have
        }
        // The whole screen is marked in every state, also those whose background was left alone,
        // so the next frame repaints everything from "Background".
        links_.Redraw.FillRect(ScreenRect);
    });
}

// Layers go onto "Background" in this order: back picture, one under-fragment per existing cell,
// bomb-place frames, completion-cell frames, the board's outline, and last the column. Each later
// layer covers the earlier ones.
void TGameScreen::DrawPlayBackground(bool withBoard) {
    TSurfEngine& store = *links_.SurfaceStore;
    const TLevel& level = links_.Play.Level;
    store.DrawSurface(level.BackPicture, "Background", 0, 0, nullptr);
    if (withBoard) {
        // The fragment's width centres it on the cell's centre, while its top sits on the cell
        // box's top. For example, a centre X of 300 and a width of 88 put its left edge at 300 -
        // 44 = 256.
        const int fragWidth = store.GetSurfaceSize(level.UnderFrag).X;
        for (int col = 1; col <= BoardColumns; ++col)
            for (int row = 1; row <= BoardRows; ++row)
                if (level.Board.CellExists(col, row))
                    store.DrawWithAlphaChannel(level.UnderFrag, "Background",
                                               CellCentre(col, row).X - fragWidth / 2,
                                               CellBox(col, row).Top, 255, nullptr);
        // Bomb frames are placed by the cell's centre, with the final flag set as for the other
        // centre-placed frames. Completion frames below are placed by the box's top-left corner
        // instead.
        for (const TCell& cell : level.BombPlaces) {
            const TPoint centre = CellCentre(cell.Col, cell.Row);
            store.DrawWithAlphaChannel("BombCellFrame.png", "Background", centre.X, centre.Y, 255,
                                       nullptr, 0, 0, nullptr, true);
        }
        for (const TCell& cell : level.CompleteOn) {
            const TRect box = CellBox(cell.Col, cell.Row);
            store.DrawWithAlphaChannel("QuestCellFrame.png", "Background", box.Left, box.Top, 255,
                                       nullptr);
        }
        // The outline is drawn into "Background" itself, so it is restored with the background and
        // not drawn again on every frame.
        DrawLevelLines("Background");
    }
    // Drawn whether or not the board is shown, and last, so the column lies over everything else
    // in the background.
    store.DrawWithAlphaChannel("Column.png", "Background", 0, 0, 255, nullptr);
}

// Marks levels 0 up to and including the current level. Each mark sits on its path point, and its
// picture is chosen by MapMarkPicture from the mark's index and the current level.
void TGameScreen::DrawMapBackground() {
    TSurfEngine& store = *links_.SurfaceStore;
    store.DrawSurface("map.jpg", "Background", 0, 0, nullptr);
    const int next = links_.Play.Game.CurrentLevel;
    // The size check stops the marks at the last path point. With a current level of 3 and ten
    // points, marks 0 to 3 are drawn; with a current level of 12, only the ten points get marks.
    for (int k = 0; k <= next && size_t(k) < links_.PathPoints.size(); ++k) {
        const TPathPoint& point = links_.PathPoints[size_t(k)];
        store.DrawWithAlphaChannel(MapMarkPicture(k, next), "Background", point.X, point.Y, 255,
                                   nullptr, 0, 0, nullptr, true);
    }
}

// Draws up to six edges per existing cell, using colour argument 0 and opacity 255. An edge is
// drawn where the cell lies on the board's border or where the neighbour across that edge does not
// exist.
void TGameScreen::DrawLevelLines(const std::string& surface) {
    Guarded("Exception error in TKelGameEngine.DrawLevelLines!", [&] {
        TSurfEngine& store = *links_.SurfaceStore;
        const TBoard& board = links_.Play.Level.Board;
        const int fragWidth = store.GetSurfaceSize(links_.Play.Level.UnderFrag).X;
        auto missing = [&](int col, int row) { return !board.CellExists(col, row); };
        auto line = [&](int x1, int y1, int x2, int y2) {
            store.DrawLine(surface, 0, x1, y1, x2, y2, 255);
        };
        for (int c = 1; c <= BoardColumns; ++c) {
            // s and t are the row offsets of the side neighbours in columns c-1 and c+1. An odd
            // column meets its upper side neighbours at row r-1 and its lower ones at row r; an
            // even column meets them at r and r+1. For example, cell (3,4) has its upper-right
            // neighbour at (4,3) and its lower-right one at (4,4).
            const int s = c % 2 == 1 ? -1 : 0, t = c % 2 == 1 ? 0 : 1;
            for (int r = 1; r <= BoardRows; ++r) {
                if (!board.CellExists(c, r)) continue;
                // The same corner as the under-fragment in DrawPlayBackground, so the outline lies
                // on the drawn cells. From there the hexagon spans 87 by 72, with flat top and
                // bottom edges from x0+22 to x0+65 and side corners at y0+36.
                const int x0 = CellCentre(c, r).X - fragWidth / 2, y0 = CellBox(c, r).Top;
                if (r == 1 || missing(c, r - 1)) line(x0 + 22, y0, x0 + 65, y0);
                if (r == BoardRows || missing(c, r + 1)) line(x0 + 22, y0 + 72, x0 + 65, y0 + 72);
                // The upper-right edge is drawn on the last column, on row 1 of any column, or
                // when the upper-right neighbour is missing. The neighbour is only tested while
                // r+s is below BoardRows; the upper-left edge below follows the same rule
                // mirrored.
                if (c == BoardColumns || r == 1 || (r + s < BoardRows && missing(c + 1, r + s)))
                    line(x0 + 65, y0, x0 + 87, y0 + 36);
                if (c == 1 || r == 1 || (r + s < BoardRows && missing(c - 1, r + s)))
                    line(x0, y0 + 36, x0 + 22, y0);
                // The lower side edges test their neighbour only while r+t is within the board,
                // and they are always drawn on the last row.
                if (c == BoardColumns || r == BoardRows ||
                    (r + t <= BoardRows && missing(c + 1, r + t)))
                    line(x0 + 87, y0 + 36, x0 + 65, y0 + 72);
                if (c == 1 || r == BoardRows || (r + t <= BoardRows && missing(c - 1, r + t)))
                    line(x0 + 22, y0 + 72, x0, y0 + 36);
            }
        }
    });
}

namespace {

// The won level's bar swells once in this time.
constexpr uint32_t FinishGlowPeriodMs = 700;
// Passed as the tint colour of the won level's bar in DrawFinishBar, where the tint's strength
// rises and falls with the glow.
constexpr uint32_t FinishGlowColour = 0xFFF4C8;

// Whether the clock has reached a tick (-1 and other negative ticks are never reached).
bool Reached(int32_t tick, uint32_t now) {
    // The difference is compared as a signed 32-bit value, so the test still holds when the
    // millisecond clock wraps. With tick 1200, a clock of 1000 gives -200 (not reached) and a
    // clock of 1200 gives 0 (reached). This holds as long as the two values are less than 2^31 ms
    // apart.
    return tick >= 0 && int32_t(now - uint32_t(tick)) >= 0;
}

// Rounds the floating slide position to whole pixels with std::nearbyint, for markers and effects
// that take integer positions.
TPoint RoundedSlidePos(const TFish& fish) {
    return {int(std::nearbyint(fish.SlidePos.X)), int(std::nearbyint(fish.SlidePos.Y))};
}

}  // namespace

// Drawing order sets the layering. The preview frames come first, under the pieces. Then every
// existing cell, then every attached effect, then the markers and scarabs of sliding cells. The
// preview frames appear only while a completion preview is shown and a cell is selected.
void TGameScreen::DrawLevelBox(const TEffectCanvas& canvas) {
    Guarded("Exception error in TKelGameEngine.DrawLevelBox!", [&] {
        TSurfEngine& store = canvas.Store;
        const TGame& game = links_.Play.Game;
        const TBoard& board = links_.Play.Level.Board;
        if (links_.Play.Ui.WillCompleteShown && !game.SelectedCell.IsNone()) {
            for (const TCell& cell : links_.Play.Ui.PreviewGroup) {
                const TPoint centre = CellCentre(cell.Col, cell.Row);
                store.DrawWithAlphaChannel("CellFrame.png", "MemorySurface", centre.X, centre.Y,
                                           255, nullptr, 0, 0, nullptr, true);
            }
            // The selected cell gets the same frame as the previewed group, drawn after it.
            const TPoint centre = CellCentre(game.SelectedCell.Col, game.SelectedCell.Row);
            store.DrawWithAlphaChannel("CellFrame.png", "MemorySurface", centre.X, centre.Y, 255,
                                       nullptr, 0, 0, nullptr, true);
        }
        // The effects get their own pass after all the cells, so no cell picture covers a
        // neighbour's effect.
        for (int row = 1; row <= BoardRows; ++row)
            for (int col = 1; col <= BoardColumns; ++col)
                if (board.CellExists(col, row)) DrawCell(canvas, col, row);
        for (int row = 1; row <= BoardRows; ++row)
            for (int col = 1; col <= BoardColumns; ++col)
                if (links_.View.Cell(col, row).Effect) DrawAttachedEffect(canvas, col, row);
        // Cells sliding along a scarab's line: their pictures travel as screen effects, their
        // markers and scarabs are drawn here.
        for (int row = 1; row <= BoardRows; ++row)
            for (int col = 1; col <= BoardColumns; ++col) {
                const TFish& fish = board.Cell(col, row);
                // Skips cells that are not sliding (a negative SlideTime) and cells whose slide
                // time has been reached.
                if (fish.SlideTime < 0 || Reached(fish.SlideTime, canvas.Now)) continue;
                const TPoint at = RoundedSlidePos(fish);
                DrawMarkers(canvas, fish.Extras, false, at);
                DrawMarkers(canvas, fish.Extras, true, at);
                // Only kinds from fkScarab0 to fkScarab300 carry a scarab picture; other sliding
                // cells show only their markers. The scarab is centred on the unrounded slide
                // position, using the real-coordinate draw.
                if (fish.Kind < fkScarab0 || fish.Kind > fkScarab300) continue;
                const std::string picture = ScarabPictureName(fish.Kind);
                const TPoint size = store.GetSurfaceSize(picture);
                store.DrawWithAlphaChannelInReal(picture, "MemorySurface",
                                                 fish.SlidePos.X - size.X / 2.0,
                                                 fish.SlidePos.Y - size.Y / 2.0, 255, nullptr);
            }
    });
}

// Draws one cell onto "MemorySurface": the group frame, the markers under the piece, the piece
// picture or its animation frame, the gem marker and the selection. It marks the cell's box for
// redraw when the cell is selected or has a jump ball.
void TGameScreen::DrawCell(const TEffectCanvas& canvas, int col, int row) {
    TSurfEngine& store = canvas.Store;
    const TFish& fish = links_.Play.Level.Board.Cell(col, row);
    TCellView& cell = links_.View.Cell(col, row);
    const bool selected = links_.Play.Game.SelectedCell == TCell{col, row};
    const TRect box = CellBox(col, row);
    const int top = box.Top;
    const TPoint centre = CellCentre(col, row);
    // The group frame is centred at top + 36, the vertical middle of the 72-pixel-high hexagon.
    if (fish.InGroup)
        store.DrawWithAlphaChannel("CellFrame.png", "MemorySurface", centre.X, top + 36, 255,
                                   nullptr, 0, 0, nullptr, true);
    // A completing fishka stays visible until it breaks, though hidden until its removal.
    const bool visible = fish.HiddenUntil < 0 || Reached(fish.HiddenUntil, canvas.Now) ||
                         (fish.BreakTime >= 0 && !Reached(fish.BreakTime, canvas.Now));
    const bool sliding = fish.SlideTime >= 0 && !Reached(fish.SlideTime, canvas.Now);
    // A Type of -1 draws no picture and no markers, and a sliding cell's picture is left to the
    // screen effects.
    if (visible && fish.Type != -1 && !sliding) {
        // While falling, the markers follow the piece: FallY is its top, so FallY + 32 is used as
        // its centre.
        const TPoint markers = fish.Falling ? TPoint{centre.X, fish.FallY + 32} : centre;
        DrawMarkers(canvas, fish.Extras, false, markers);
        const int w = cell.PicWidth, h = cell.PicHeight;
        // The picture is centred in the cell box horizontally, and vertically unless it is
        // falling, when FallY gives its top directly.
        const int x = box.Left + (CellBoxWidth - w) / 2;
        const int y = fish.Falling ? fish.FallY : top + (CellBoxHeight - h) / 2;
        if (selected || fish.JumpBall) {
            // Picks frame number cell.Frame from a horizontal strip of frames, each w wide; right
            // and bottom are inclusive. Frame 2 with w = 60 covers x 120 to 179.
            TRect frame{cell.Frame * w, 0, (cell.Frame + 1) * w - 1, h - 1};
            const std::string strip = cell.SurfName + "anime";
            // A jump-ball cell follows the first particle of its attached effect's first system,
            // so its picture moves with that particle. While falling, the vertical offset is
            // dropped and FallY is used as is.
            const TKelParticleSystem* ball =
                fish.JumpBall && cell.Effect && cell.Effect->SystemCount() > 0
                    ? cell.Effect->GetSystem(0)
                    : nullptr;
            if (ball && !ball->Particles.empty()) {
                const TKelVector offset = ball->Particles.front()->GetPosition();
                store.DrawWithAlphaChannelInReal(strip, "MemorySurface", x + offset[0],
                                                 fish.Falling ? fish.FallY : y + offset[1], 255,
                                                 &frame);
            } else {
                store.DrawWithAlphaChannel(strip, "MemorySurface", x, y, 255, &frame);
            }
        } else {
            store.DrawWithAlphaChannel(cell.SurfName, "MemorySurface", x, y, 255, nullptr);
        }
        DrawMarkers(canvas, fish.Extras, true, markers);
    }
    // The selection mark is drawn only while MergeTime is -1, and the selected box is marked for
    // redraw.
    if (selected && fish.MergeTime == -1) {
        const TPoint size = store.GetSurfaceSize("Select.png");
        store.DrawWithAlphaChannel(
            "Select.png", "MemorySurface", box.Left + (CellBoxWidth - size.X) / 2,
            fish.Falling ? fish.FallY : top + (CellBoxHeight - size.Y) / 2, 255, nullptr);
        links_.Redraw.FillRect(CellBox(col, row));
    }
    // The marked rectangle reaches 10 pixels left and 11 right of the box, covering the jump-ball
    // picture's sideways offset.
    if (fish.JumpBall)
        links_.Redraw.FillRect({box.Left - 10, top, box.Right + 11, top + CellBoxHeight});
}

// Called only for cells whose Effect is set. The effect is advanced to the canvas's clock first;
// once it reports Finished, the effect and its file name are freed and nothing is drawn.
void TGameScreen::DrawAttachedEffect(const TEffectCanvas& canvas, int col, int row) {
    TCellView& cell = links_.View.Cell(col, row);
    const TFish& fish = links_.Play.Level.Board.Cell(col, row);
    cell.Effect->Update(canvas.Now);
    if (cell.Effect->Finished) {
        cell.Effect.reset();
        cell.EffectFile.clear();
        return;
    }
    const TPoint centre = CellCentre(col, row);
    TPoint at = centre;
    // The effect is placed like the cell's markers: at the falling piece's centre, at the rounded
    // slide position while sliding, and otherwise at the cell's centre.
    if (fish.Falling)
        at = {centre.X, fish.FallY + 32};
    else if (fish.SlideTime >= 0 && !Reached(fish.SlideTime, canvas.Now))
        at = RoundedSlidePos(fish);
    DrawKelParticleEffect(canvas, *cell.Effect, "MemorySurface", at.X, at.Y);
}

// FlyFrom is the centre of the flying picture, so half its size is subtracted to get the top-left
// corner. Only cells with a positive MergeTime not yet reached, and with a fly picture, are drawn.
void TGameScreen::DrawFlyingPieces(const TEffectCanvas& canvas) {
    Guarded("Exception error in TKelGameEngine.CreateMoveEffect!", [&] {
        for (int col = 1; col <= BoardColumns; ++col)
            for (int row = 1; row <= BoardRows; ++row) {
                const TFish& fish = links_.Play.Level.Board.Cell(col, row);
                const TCellView& cell = links_.View.Cell(col, row);
                if (fish.MergeTime <= 0 || Reached(fish.MergeTime, canvas.Now) ||
                    cell.FlyPicture.empty())
                    continue;
                canvas.Store.DrawWithAlphaChannel(
                    cell.FlyPicture, "MemorySurface", cell.FlyFrom.X - cell.FlyHalfSize.X,
                    cell.FlyFrom.Y - cell.FlyHalfSize.Y, 255, nullptr);
            }
    });
}

void TGameScreen::AnimateCells(uint32_t now) {
    // The first call always runs. After that, a call within 22 ms of the last pass returns at
    // once; the signed difference keeps the check working across clock wrap.
    if (animated_ && int32_t(now - lastAnimation_) <= 22) return;
    const TBoard& board = links_.Play.Level.Board;
    for (int row = 1; row <= BoardRows; ++row)
        for (int col = 1; col <= BoardColumns; ++col) {
            const TFish& fish = board.Cell(col, row);
            TCellView& cell = links_.View.Cell(col, row);
            const bool selected = links_.Play.Game.SelectedCell == TCell{col, row};
            if (!selected && !fish.JumpBall) continue;
            // A type index outside the piece types counts as a single frame.
            const int frames = fish.Type >= 0 && size_t(fish.Type) < links_.Types.size()
                                   ? links_.Types[size_t(fish.Type)].Frames()
                                   : 1;
            if (selected) {
                // The selected cell steps through its strip and wraps to 0: with 8 frames, frame 7
                // goes to 0.
                cell.Frame = cell.Frame + 1 > frames - 1 ? 0 : cell.Frame + 1;
            } else {
                // A jump-ball cell swings with sin(now/300). Strips under 21 frames swing 7 frames
                // either side of the middle: with 15 frames, a swing of 1 gives 14 and -1 gives 0.
                // Longer strips swing 12 frames around frame 0; adding frames before the modulo
                // keeps the index non-negative, so 24 frames and a swing of -0.5 give 18.
                const double swing = std::sin(double(now) / 300.0);
                cell.Frame = frames < 21 ? int(std::nearbyint(7 * swing)) + frames / 2
                                         : (int(std::nearbyint(12 * swing)) + frames) % frames;
            }
            links_.Redraw.FillRect(CellBox(col, row));
        }
    // Updated only after a pass that ran, so skipped calls do not push the next step back.
    lastAnimation_ = now;
    animated_ = true;
}

// With gem false, draws one effect for each bomb bit set in extras (up to three); with gem true,
// the bonus-gem effect. Effects are looked up by file name, and a name that is not found is
// skipped. All are drawn at the caller's point.
void TGameScreen::DrawMarkers(const TEffectCanvas& canvas, uint8_t extras, bool gem, TPoint at) {
    struct TMarker {
        uint8_t Bit;
        const char* File;
    };
    static constexpr TMarker bombs[] = {{feVerticalBomb, "efVertBombBonus.xml"},
                                        {feBomb25, "efDiagRTBombBonus.xml"},
                                        {feBomb36, "efDiagLTBombBonus.xml"}};
    static constexpr TMarker gems[] = {{feBonusGem, "efBonusGem.xml"}};
    for (const TMarker& marker : gem ? std::span<const TMarker>(gems) : std::span(bombs))
        if (extras & marker.Bit)
            if (const TKelParticleEffect* effect = links_.Effects.Find(marker.File))
                DrawKelParticleEffect(canvas, *effect, "MemorySurface", at.X, at.Y);
}

// b is the bar's lit height, from 0 to 299. With Goal 299 and Progress 100, b is 100: the light is
// cut from row 247 of its picture and drawn at y 360, and the scarab sits at y 305. Progress
// beyond the goal is held at 299 by the clamp.
void TGameScreen::DrawFinishBar(const TEffectCanvas& canvas) {
    Guarded("Exception error in TKelGameEngine.DrawFinishBar!", [&] {
        const TLevel& level = links_.Play.Level;
        TSurfEngine& store = canvas.Store;
        // A level without a positive goal shows a full bar; so does a level won.
        const double full =
            level.Goal > 0 && !level.Celebrating ? level.Progress * 299.0 / level.Goal : 299.0;
        const int b = std::clamp(SaturateRound<int>(full), 0, 299);
        const TPoint size = store.GetSurfaceSize("FinishLight.png");
        TRect source{0, 347 - b, size.X - 1, size.Y - 1};
        if (level.Celebrating) {
            // The won level's bar glows, its light swelling towards a pale gold and back.
            const double phase = double(canvas.Now % FinishGlowPeriodMs) / FinishGlowPeriodMs;
            const auto glow =
                uint8_t(std::lround(90 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase))));
            store.DrawWithAlphaChannel("FinishLight.png", "MemorySurface", 48, 460 - b, 255,
                                       &source, FinishGlowColour, glow);
            // The marked rectangle covers the whole bar height, whatever b is.
            links_.Redraw.FillRect({19, 100, 108, 505});
        } else if (links_.Play.Game.MoodState != 0) {
            // A Pharaoh who is not angry leaves the bar untinted, and this branch marks no
            // rectangle for redraw.
            store.DrawWithAlphaChannel("FinishLight.png", "MemorySurface", 48, 460 - b, 255,
                                       &source);
        } else {
            // The angry Pharaoh's pulse tints the bar red; without it the bar stays untinted.
            double pulse = 1;
            const TKelParticleEffect* angry = links_.Effects.Find("efPharaohAngry.xml");
            if (angry && angry->SystemCount() > 0 && angry->GetSystem(0) &&
                !angry->GetSystem(0)->Particles.empty())
                pulse = angry->GetSystem(0)->Particles.front()->GetColorValue();
            const uint8_t amount =
                uint8_t(std::clamp(SaturateRound<int>((1 - pulse) * 255), 0, 255));
            store.DrawWithAlphaChannel("FinishLight.png", "MemorySurface", 48, 460 - b, 255,
                                       &source, 255, amount);
            // Marks from 5 pixels above the scarab's top down to the bar's foot, so the rectangle
            // shrinks and grows with b.
            links_.Redraw.FillRect({19, 400 - b, 108, 505});
        }
        // The scarab is drawn in every branch, 55 pixels above the light's top edge at 460 - b.
        store.DrawWithAlphaChannel("FinishScarab.png", "MemorySurface", 19, 405 - b, 255, nullptr);
    });
}

void TGameScreen::DrawArrowCursor(const TEffectCanvas& canvas) {
    Guarded("Exception error in TKelGameEngine.DrawArrowCursor!", [&] {
        const TBoardUi& ui = links_.Play.Ui;
        // KeyCursorShown decides from the board UI and the clock whether the cursor shows at all,
        // and a cursor off the board is not drawn.
        if (!KeyCursorShown(ui, canvas.Now)) return;
        const TCell cell = ui.KeyCursor;
        if (!TBoard::InRange(cell.Col, cell.Row)) return;
        const TRect box = CellBox(cell.Col, cell.Row);
        // Drawn 2 pixels up and left of the cell box.
        canvas.Store.DrawWithAlphaChannel("KeyCursor.png", "MemorySurface", box.Left - 2,
                                          box.Top - 2, 255, nullptr);
    });
}

// Every previewed cell on the board is marked for redraw, even when it ends up with no effect.
void TGameScreen::DrawMouseOverEffects(const TEffectCanvas& canvas) {
    Guarded("Exception error in TKelGameEngine.DrawMouseOverEffects!", [&] {
        const TBoard& board = links_.Play.Level.Board;
        for (const TCell& cell : links_.Play.Ui.PreviewGroup) {
            if (!TBoard::InRange(cell.Col, cell.Row)) continue;
            links_.Redraw.FillRect(CellBox(cell.Col, cell.Row));
            const TFish& fish = board.Cell(cell.Col, cell.Row);
            int piece = 1;
            while (piece <= 3 && !fish.Has[size_t(piece)]) ++piece;
            if (piece > 3) continue;
            const TKelParticleEffect* effect =
                links_.Effects.Find("efMouseOver" + std::to_string(piece) + ".xml");
            const TPoint centre = CellCentre(cell.Col, cell.Row);
            if (effect) DrawKelParticleEffect(canvas, *effect, "MemorySurface", centre.X, centre.Y);
        }
    });
}

void TGameScreen::DrawPharaoh(const TEffectCanvas& canvas, const std::string& topForm,
                              bool playing) {
    Guarded("Exception error in TKelGameEngine.DrawPharaoh!", [&] {
        // The still angry face under the game-over window, and while he is angry over a paused
        // board (his living angry face runs only in play).
        const TGame& game = links_.Play.Game;
        // The still face is drawn at (7,6), and its rectangle's right and bottom are inclusive: 7
        // + width - 1 = 6 + width.
        if (topForm == "WGameOver" || (game.MoodState == 0 && !playing)) {
            canvas.Store.DrawWithAlphaChannel("Pharaoh0.png", "MemorySurface", 7, 6, 255, nullptr);
            const TPoint size = canvas.Store.GetSurfaceSize("Pharaoh0.png");
            links_.Redraw.FillRect({7, 6, 6 + size.X, 5 + size.Y});
            return;
        }
        // The living angry face is used only while playing. Moods 1 to 6 pick
        // "efPharaohFaces<n>.xml"; any other mood draws nothing. The face effect is advanced to
        // the canvas's clock before it is drawn at (0,0).
        const bool angry = game.MoodState == 0 && playing;
        const std::string file = angry ? std::string("efPharaohAngry.xml")
                                       : "efPharaohFaces" + std::to_string(game.MoodState) + ".xml";
        if (!angry && (game.MoodState < 1 || game.MoodState > 6)) return;
        if (TKelParticleEffect* face = links_.Effects.Find(file)) {
            face->Update(canvas.Now);
            DrawKelParticleEffect(canvas, *face, "MemorySurface", 0, 0);
        }
    });
}
