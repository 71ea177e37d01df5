// The challenge's extra lives shown on the head-up display: how many a frame grants and how many
// are left. Owned by the head-up display.
#pragma once

#include "presentation/hud/HudWidget.h"

namespace zp {

class SceneObject;

class HudLives {
public:
    // Binds the counter to its object in the game scene (its text widget shows the number); null
    // leaves it a stand-in.
    void Bind(SceneObject* object) { m_Display.Bind(object); }
    void InitOnLevelLoad(int numExtraLivesPerFrame, int numExtraLivesCurrent);
    // Current lives back to the lives per frame.
    void Reset();
    void TurnOnOffManually(bool bOn) { m_Display.TurnOnOffManually(bOn); }
    void SetVisible(bool visibleFlag) { m_Display.SetVisible(visibleFlag); }
    // One life fewer while any remain: the new count; -1 (nothing changes) when none was left.
    int ReduceLives();

    int m_NumExtraLivesPerFrame = 0;
    int m_NumExtraLivesCurrent = 0;
    const HudWidget& GetDisplay() const { return m_Display; }

private:
    HudWidget m_Display{"HudLives"};
};

}  // namespace zp
