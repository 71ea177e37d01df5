// The older touch dial for fine aiming: a disc turned by a finger within +-45 degrees, drifting back
// to 0 when let go and going off after 5 s without a touch. Nothing in the game creates or reads
// it; placed in a scene it works on its own and reports nothing. A component on the dial's object.
#pragma once

#include "input/TouchScreen.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/TextureText2D3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zp {

class AnimationClip;
class Collider;
class ComponentLoaderRegistry;

class ManualAimOld : public CloneableComponent<ManualAimOld> {
public:
    enum class EMyStates : std::int32_t { eOff = 0, eComingOn = 1, eOn = 2, eGoingOff = 3 };

    static constexpr float d_MaxAngleInDegrees = 45.0f;
    // Each frame without a touch the angle keeps this share, drifting back to 0.
    static constexpr float d_DriftBackFrac = 0.88f;
    static constexpr float d_GoOffAfterSeconds = 5.0f;
    static constexpr float d_SwitchTimeInSeconds = 0.2f;

    ManualAimOld() = default;
    ManualAimOld(const ManualAimOld& other) = default;
    void RemapReferences(const CloneMap& map) override;

    // --- Editor data ---
    Handle<TextureText2D3D> m_Dial;
    Handle<TextureText2D3D> m_Disc;
    Handle<TextureText2D3D> m_DiscThumbPad;
    std::shared_ptr<AnimationClip> m_DiscGrowAnimation;
    std::shared_ptr<AnimationClip> m_DiscShrinkAnimation;

    void TriggerComeOnAnimation();
    void TriggerGoOffAnimation();
    bool GetActive() const { return m_State != EMyStates::eOff; }
    // The angle of a click from the dial's up direction, on either side, 0 to 90 degrees (every
    // point below the centre gives 90).
    static float GetTouchAngleInDegrees(const TouchScreen::TouchClickInfo& touchClickInfo);

    EMyStates GetState() const { return m_State; }
    float GetAngleInDegrees() const { return m_AngleInDegreesCurr; }

    // "ManualAimOld" for scene files; the clips are named as data paths ("anim/<Name>.clip.json").
    static void RegisterLoader(ComponentLoaderRegistry& registry);

protected:
    void Awake() override;
    void Update() override;

private:
    Routine SwitchRoutine(bool bOn);
    void ProcessOn();

    EMyStates m_State = EMyStates::eOff;
    std::vector<Handle<Collider>> m_Colliders;
    bool m_AngleInDegreesTouchStarted = false;
    float m_AngleInDegreesCurr = 0.0f;
    float m_AngleInDegreesTouch = 0.0f;
    float m_GoOffTimer = 0.0f;
};

}  // namespace zp
