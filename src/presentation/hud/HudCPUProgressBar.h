// The computer opponent's thinking bar on the head-up display: its elements shown together and a
// fill drawn by the "_FillFrac" of the material of its child whose name contains "Fill". A
// component on its object; the head-up display owns it and drives it while the computer plans.
#pragma once

#include "platform/scene/Component.h"
#include "presentation/hud/HudTextureTexts.h"

#include <memory>

namespace zp {

class Material;

class HudCPUProgressBar : public CloneableComponent<HudCPUProgressBar> {
public:
    static constexpr const char* d_FillChildNameMarker = "Fill";
    static constexpr const char* d_FillFracName = "_FillFrac";

    HudCPUProgressBar() = default;
    HudCPUProgressBar(const HudCPUProgressBar& other) : CloneableComponent<HudCPUProgressBar>(other) {}

    void TurnOnOffManually(bool bOn);
    void SetVisible(bool visibleFlag);
    void SetProgressFrac(float progressFrac);

    bool IsOn() const { return m_OnFlag; }
    // The fill as last set (0 without a fill material).
    float GetProgressFrac() const;
    const HudTextureTexts& GetTextureTexts() const { return m_TextureTexts; }

protected:
    void Awake() override;

private:
    HudTextureTexts m_TextureTexts;
    std::shared_ptr<Material> m_FillMaterial;
    bool m_OnFlag = false;
};

}  // namespace zp
