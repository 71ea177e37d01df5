// The camera animations (Engine::ms_CameraMaxAnimationController, on the engine template's object
// "CameraMaxAnimation" when it carries one). Built so far: Init, which keeps the animations by
// name, moves the controller's object to the centre and scales it. The in-game presentation
// issue completes playing them and End; until the platform has animation clips nothing plays.
#pragma once

#include "platform/anim/AnimationInfo.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <string>
#include <vector>

namespace zp {

class CameraMaxAnimationController : public CloneableComponent<CameraMaxAnimationController> {
public:
    CameraMaxAnimationController() = default;
    CameraMaxAnimationController(const CameraMaxAnimationController& other) = default;

    void Init(const std::vector<AnimationInfo>& animations, const Vector3& centrePos, bool rotate180,
              const Vector3& positionOffsetScale) {
        m_Animations = animations;
        m_Rotate180 = rotate180;
        GetTransform().SetLocalPosition(GetTransform().GetLocalPosition() + centrePos);
        GetTransform().SetLocalScale(positionOffsetScale);
        m_Initialised = true;
    }

    bool IsInitialised() const { return m_Initialised; }
    bool HasAnimation(const std::string& name) const {
        for (const AnimationInfo& animation : m_Animations) {
            if (animation.m_Name == name) {
                return true;
            }
        }
        return false;
    }
    bool IsAnimationPlaying() const { return false; }

private:
    std::vector<AnimationInfo> m_Animations;
    bool m_Rotate180 = false;
    bool m_Initialised = false;
};

}  // namespace zp
