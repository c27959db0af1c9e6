/*
 * Runs the level map shown between levels. Enter clears the hover and writes the caption from the
 * current level and score. Mouse moves set the hovered position through LevelAtMouse, and a
 * release while the map's window is the top form sets the picked level. DrawLevelMap marks redraw
 * boxes around the picked, next and hovered positions before the background pass, then draws the
 * hovered mark and its number. DrawSelectedLevelMarker adds the next level's pulsing glow and the
 * marker effect on the picked position. Positions index s_.PathPoints, and only levels up to the
 * current one can be hovered or picked.
 */
#include "app/screens/LevelMapScreen.h"

#include <cmath>
#include <numbers>

#include "app/FrameParts.h"
#include "app/GameWindows.h"
#include "app/screens/ScreenFlow.h"
#include "core/KelException.h"

#include "app/LanguageChoice.h"
#include "app/effects/EffectDrawing.h"
#include "app/play/MapMarks.h"
#include "core/Utf8.h"
#include "graphics/KelFont.h"

namespace {

constexpr const char* Frame = "MemorySurface";

// The next level's pulse: a glow under its mark, brightening and fading once a second.
constexpr int PulseRadius = 32;
constexpr uint32_t PulsePeriodMs = 1000;

uint8_t PulseAlpha(uint32_t now) {
    const double phase = double(now % PulsePeriodMs) / PulsePeriodMs;
    return uint8_t(std::lround(60 + 195 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase))));
}

}  // namespace

void TLevelMapScreen::Enter() {
    hoveredLevel_ = -1;
    const TGame& game = s_.Play.Game;
    TMapCaptionTexts texts;
    texts.LevelDone = s_.Windows->CaptionOf("WResource_LMapLevelDone");
    texts.Score = s_.Windows->CaptionOf("WResource_LMapScore");
    texts.Next = s_.Windows->CaptionOf("WResource_LMapNext");
    s_.Windows->SetCaption(
        "WBetweenLevels_LWhere",
        MapCaption(texts, game.CurrentLevel, s_.Language->FormatNumber(game.Score)));
}

// Returns null for -1 (no hover) and for any level past the path's end, so callers can pass those
// values unchecked.
const TPathPoint* TLevelMapScreen::MapPoint(int32_t position) const {
    if (position < 0 || size_t(position) >= s_.PathPoints.size()) return nullptr;
    return &s_.PathPoints[size_t(position)];
}

// Scans positions 0 to min(last path index, CurrentLevel), so unreached levels never count, and
// the first position within a rounded distance under 15 wins. An offset of (10, 10) gives about
// 14.14, rounded to 14, which is a hit; (11, 11) gives about 15.56, rounded to 16, which is a
// miss. An empty path makes last -1 and returns -1.
int32_t TLevelMapScreen::LevelAtMouse() const {
    const int32_t last =
        std::min<int32_t>(int32_t(s_.PathPoints.size()) - 1, s_.Play.Game.CurrentLevel);
    for (int32_t k = 0; k <= last; ++k) {
        const TPathPoint& point = s_.PathPoints[size_t(k)];
        const double distance =
            std::hypot(double(s_.MousePos.X - point.X), double(s_.MousePos.Y - point.Y));
        if (std::lround(distance) < 15) return k;
    }
    return -1;
}

void TLevelMapScreen::PickMapLevel() {
    TGame& game = s_.Play.Game;
    // The selection is reset first, so a release away from every position picks the current level,
    // and no click sound plays.
    game.SelectedLevel = game.CurrentLevel;
    const int32_t picked = LevelAtMouse();
    if (picked < 0) return;
    game.SelectedLevel = picked;
    s_.Sounds.PlaySound("Click.ogg");
}

void TLevelMapScreen::DrawLevelMap() {
    const TGame& game = s_.Play.Game;
    const TPathPoint* selected = MapPoint(game.SelectedLevel);
    const TPathPoint* hovered = MapPoint(hoveredLevel_);
    // The boxes are marked before DrawBackgroundByGrid so that the background pass which follows
    // covers them. The hovered box reaches 50 above the point because the level number is drawn 40
    // above it.
    if (selected)
        s_.Redraw.FillRect(
            {selected->X - 20, selected->Y - 30, selected->X + 20, selected->Y + 30});
    if (const TPathPoint* next = MapPoint(game.CurrentLevel))
        s_.Redraw.FillRect({next->X - PulseRadius, next->Y - PulseRadius, next->X + PulseRadius,
                            next->Y + PulseRadius});
    if (hovered)
        s_.Redraw.FillRect({hovered->X - 30, hovered->Y - 50, hovered->X + 30, hovered->Y + 30});
    DrawBackgroundByGrid(s_);
    if (!hovered) return;
    s_.Surfaces->DrawWithAlphaChannel(MapMarkPicture(hoveredLevel_, game.CurrentLevel), Frame,
                                      hovered->X, hovered->Y, 255, nullptr, 0xFFFFFF, 150, nullptr,
                                      true);
    // The level's number, black inside a white outline.
    TKelFont* font = s_.Fonts->FindFont("Lithos-Bold");
    if (!font) return;
    // Positions are zero-based, and the shown number is one more: position 0 shows "1".
    const std::u32string number = Utf8ToWide(std::to_string(hoveredLevel_ + 1));
    const int x = hovered->X - font->TextWidth(number) / 2;
    const int y = hovered->Y - 40;
    // The outline is white text drawn at the four one-pixel neighbours, with the black text drawn
    // over it last.
    const TPoint outline[] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
    for (const TPoint& at : outline) font->DrawString(at.X, at.Y, 0xFFFFFF, 255, number);
    font->DrawString(x, y, 0x000000, 255, number);
}

void TLevelMapScreen::DrawSelectedLevelMarker(const TEffectCanvas& canvas) {
    const TGame& game = s_.Play.Game;
    // The glow always marks the next level. The "next" picture is added only when another level is
    // picked, because a picked next level gets the map mark drawn below.
    if (const TPathPoint* next = MapPoint(game.CurrentLevel)) {
        s_.Surfaces->DrawWithAlphaChannel("FxGlowMedium.png", Frame, next->X, next->Y,
                                          PulseAlpha(s_.Now), nullptr, 0, 0, nullptr, true);
        if (game.SelectedLevel != game.CurrentLevel)
            s_.Surfaces->DrawWithAlphaChannel(LevelNextPicture, Frame, next->X, next->Y, 255,
                                              nullptr, 0, 0, nullptr, true);
    }
    const TPathPoint* point = MapPoint(game.SelectedLevel);
    if (!point) return;
    // The global marker effect is advanced to the current clock before each draw. Without it only
    // the map mark is drawn.
    if (TKelParticleEffect* marker = s_.GlobalEffects.Find("efLevelMarkerOnMap.xml")) {
        marker->Update(s_.Now);
        DrawKelParticleEffectInReal(canvas, *marker, Frame, point->X, point->Y);
    }
    s_.Surfaces->DrawWithAlphaChannel(MapMarkPicture(game.SelectedLevel, game.CurrentLevel), Frame,
                                      point->X, point->Y, 255, nullptr, 0, 0, nullptr, true);
}

void TLevelMapScreen::Draw() {
    DrawLevelMap();
    s_.Interface.DrawAll();
    DrawKelScreenEffects(s_.Canvas(), "MemorySurface", s_.ScreenEffects);
    DrawCursor(s_);
}

void TLevelMapScreen::RegisterHandlers() {
    THandlers& h = s_.Handlers;
    h.Register("WBetweenLevels_BPlay_MouseUp", [this] {
        Guarded("Exception error in TKelGameEngine.WBetweenLevel_BPlay_MouseUp!",
                [this] { s_.Flow->StartNewLevel(); });
    });
}

// Mouse moves are always consumed. A release counts only when the map's window is the top form, so
// releases on other windows fall through.
bool TLevelMapScreen::HandleEvent(const TEvent& event) {
    if (event.Kind == TEventKind::MouseMove) {
        hoveredLevel_ = LevelAtMouse();
        return true;
    }
    // A release over the map itself (not over its window's button) picks a position.
    if (event.Kind == TEventKind::MouseUp && s_.Windows->TopForm() == "WBetweenLevels") {
        PickMapLevel();
        return true;
    }
    return false;
}
