// The soft shadow laid under one ball: a textured quad on the pooled object "PreBallShadow" that
// follows its ball on the bed, the rail tops or the floor and fades as the ball rises (its
// material's "_Fade"). Owned by the
// scene's object pool; the ball that took it from the pool drives it and gives it back.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "simulation/physics/Table.h"

#include <optional>

namespace zp {

class MeshRenderer;
class Transform;

class BallShadow : public CloneableComponent<BallShadow> {
public:
    static constexpr const char* d_TemplateName = "PreBallShadow";
    static constexpr float d_MinAlpha = 0.25f;
    // Lifts the quad just clear of the surface it lies on.
    static constexpr float d_SurfaceOffsetInFeet = 0.005f;
    // The quad material's fade, which the renderer multiplies into its alpha.
    static constexpr const char* d_FadeProperty = "_Fade";

    BallShadow() = default;
    BallShadow(const BallShadow& other);

    void Init(const Table& table, Transform& ballToBeShadowFor);
    // Its quad on or off, and the component enabled to match (the pool takes it back once off).
    void TurnOnOffManually(bool onOff);
    // Shows or hides the quad while the shadow stays on.
    void SetVisible(bool visible);
    // Places the quad under its ball and sets its strength from the ball's height.
    void Tick();

    bool IsOn() const { return m_OnFlag; }
    bool IsVisible() const { return m_Visible; }
    // The quad is drawn: on and visible.
    bool IsShown() const { return m_OnFlag && m_Visible; }
    float GetMasterAlpha() const { return m_MasterAlpha; }
    bool HasBall() const { return m_BallTransform.IsAlive(); }

    std::optional<Table> m_Table;
    Handle<Transform> m_BallTransform;

private:
    void ApplyRenderer();
    void ApplyAlpha();

    bool m_OnFlag = false;
    bool m_Visible = true;
    float m_MasterAlpha = 1.0f;
    // The strength last put on the quad's material; none yet.
    float m_AlphaApplied = -1.0f;
};

}  // namespace zp
