// The challenge's extra lives: one icon per life left, the life-used effect on the icon that
// goes out and its sound. A component on the display's object (the head-up display holds it).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/ISwitchable.h"

#include <string>
#include <vector>

namespace zp {

class EffectControllerSimple;
class SceneObject;
class TextureText2D3D;

class HudLives : public CloneableComponent<HudLives>, public ISwitchable {
public:
    static constexpr const char* d_TypeName = "HudLives";
    static constexpr const char* d_LifeUsedTrigger = "Start";
    static constexpr const char* d_LifeLostSound = "Hud_LifeLost";
    static constexpr float d_SmallHudScale = 0.7f;

    HudLives() = default;
    HudLives(const HudLives& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    // The object whose local scale sizes the display.
    Handle<SceneObject> m_ScaleAdjustGO;
    // One icon per extra life, in order.
    std::vector<Handle<TextureText2D3D>> m_LivesTTs;
    Handle<EffectControllerSimple> m_LifeUsedEffectController;

    // Stores both; no redraw.
    void InitOnLevelLoad(int numExtraLivesPerFrame, int numExtraLivesCurrent);
    // Lives left back to the per-frame allowance (a new frame); redraw when on.
    void Reset();
    void TurnOnOffManually(bool bOn);
    // From the display's screen; the parameter string is not read.
    void TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) override;
    void SetVisible(bool visibleFlag);
    // One life fewer: the lives left, negative (no effect, no sound) when none was left.
    int ReduceLives();
    int GetNumExtraLivesPerFrame() const { return m_NumExtraLivesPerFrame; }
    int GetNumExtraLivesCurrent() const { return m_NumExtraLivesCurrent; }
    bool IsOn() const { return m_OnFlag; }
    void SetNormalScale();
    void SetNormalSmallHudScale();

private:
    void Redraw();

    bool m_OnFlag = false;
    int m_NumExtraLivesPerFrame = 0;
    int m_NumExtraLivesCurrent = 0;
};

}  // namespace zp
