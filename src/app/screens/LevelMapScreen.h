// TLevelMapScreen: the level map between levels: the positions reached so far can be hovered and
// picked with the mouse; the picked one carries the map's marker, the hovered one its number.
// Relies on the game's services.
#pragma once

#include <cstdint>

#include "app/GameServices.h"
#include "app/screens/Screen.h"

class TLevelMapScreen : public IScreen {
  public:
    explicit TLevelMapScreen(TGameServices& services) : s_(services) {}

    void RegisterHandlers();
    // The map comes with no position hovered and its caption saying where the player stands.
    void Enter() override;
    bool HandleEvent(const TEvent& event) override;
    void Update(uint32_t) override {}
    void Draw() override;
    // The next level's pulse and the marker on the picked position, drawn over the map's window.
    void DrawSelectedLevelMarker(const TEffectCanvas& canvas);
    // The position under the mouse, -1 none.
    int32_t HoveredLevel() const { return hoveredLevel_; }

  private:
    const TPathPoint* MapPoint(int32_t position) const;
    int32_t LevelAtMouse() const;
    void PickMapLevel();
    // The background restored, the picked position redrawn and the hovered one marked.
    void DrawLevelMap();

    TGameServices& s_;
    int32_t hoveredLevel_ = -1;
};
