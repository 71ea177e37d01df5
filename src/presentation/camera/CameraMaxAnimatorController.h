// The animator-driven camera clip: a camera in its children flown by the animator on its object,
// started by a trigger name and reset to the animator's "Idle" state when ended. Finished once the
// state the trigger led to has nearly run its course. Owned by its scene object; a scene that has
// one drives it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>

namespace zp {

class Animator;
class Camera;

class CameraMaxAnimatorController : public CloneableComponent<CameraMaxAnimatorController> {
public:
    static constexpr const char* d_IdleStateName = "Idle";
    // Frames to wait after the trigger before the state is looked at.
    static constexpr int d_WaitFramesAfterTrigger = 5;
    // The state's normalised time past which the clip counts as finished.
    static constexpr float d_FinishedNormalisedTime = 0.98f;

    CameraMaxAnimatorController() = default;
    // A copy finds its own animator and camera and plays nothing.
    CameraMaxAnimatorController(const CameraMaxAnimatorController& other);

    void Trigger(const std::string& triggerName);
    void End();
    bool HasFinished() const { return !m_PlayingFlag; }
    // The per-frame step (also run by the component's own update while enabled).
    void Tick();

    bool IsCameraOn() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetCameraOn(bool on);

    Handle<Animator> m_Animator;
    Handle<Camera> m_Camera180;
    int m_WaitingForTriggerCnt = 0;
    bool m_PlayingFlag = false;
};

}  // namespace zp
