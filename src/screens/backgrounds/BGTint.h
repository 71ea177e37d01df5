// Tints a menu background: a vignette overlay (the component's own mesh) and two scrolling
// planes, each blended from its colour now to a new one over a given time, the alphas staying
// those the meshes had when made. A component its screen switches and pauses.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <array>
#include <string>

namespace zp {

class TextureText2D3D;

class BGTint : public CloneableComponent<BGTint>, public ISwitchable, public IPausable {
public:
    static constexpr int d_NumScrollingPlanes = 2;

    BGTint() = default;
    BGTint(const BGTint& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Editor data ----
    std::array<Handle<TextureText2D3D>, d_NumScrollingPlanes> e_ScrollingPlanes;

    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void Pause(const std::string& requestersName, bool pauseFlag) override;
    // Blends the vignette's and the planes' red, green and blue to the new colours over the time
    // given (their alphas are not used); a time of 0 or less applies them at once.
    void SetNewTintColour(const Color& newTintColourOverlay, const Color& newTintColourScrollingPlane,
                          float changeTimeInSeconds);

    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    bool IsColourChangeActive() const { return m_ColourChangeActive; }
    float GetColourChangeFrac() const { return m_ColourChangeFrac; }
    Color GetColourOverlayCurrent() const { return m_ColourOverlayCurr; }
    Color GetColourScrollingPlaneCurrent() const { return m_ColourScrollingPlaneCurr; }

protected:
    void Awake() override;
    void Update() override;

private:
    // The colours the meshes had when made, read once every mesh is awake.
    void ReadColours();
    void ApplyColours();

    TextureText2D3D* m_VignetteTT = nullptr;
    Color m_ColourOverlayCurr;
    Color m_ColourOverlayOld;
    Color m_ColourOverlayNew;
    float m_ColourOverlayAlpha = 1.0f;
    Color m_ColourScrollingPlaneCurr;
    Color m_ColourScrollingPlaneOld;
    Color m_ColourScrollingPlaneNew;
    float m_ColourScrollingPlaneAlpha = 1.0f;
    float m_ColourChangeFrac = 1.0f;
    float m_ColourChangeStep = 0.0f;
    bool m_ColourChangeActive = false;
    PauseController m_PauseController;
    bool m_ColoursRead = false;
};

}  // namespace zp
