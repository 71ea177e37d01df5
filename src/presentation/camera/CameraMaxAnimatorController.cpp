/*
 * Runs one animator state as a camera clip: Trigger switches the camera on and fires the trigger,
 * Tick watches the state's progress, and End returns the animator to idle and switches the camera
 * off. Awake finds the animator and camera that the other methods use.
 */
#include "presentation/camera/CameraMaxAnimatorController.h"

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"

namespace zp {

CameraMaxAnimatorController::CameraMaxAnimatorController(const CameraMaxAnimatorController& other)
    : CloneableComponent<CameraMaxAnimatorController>(other) {}

void CameraMaxAnimatorController::Awake() {
    m_Animator = GetComponent<Animator>();
    m_Camera180 = GetComponentInChildren<Camera>(true);
    SetCameraOn(false);
    m_PlayingFlag = false;
    m_WaitingForTriggerCnt = 0;
    SetEnabled(false);
}

void CameraMaxAnimatorController::Trigger(const std::string& triggerName) {
    SetCameraOn(true);
    if (Animator* animator = m_Animator.Get()) {
        animator->SetTrigger(triggerName);
    }
    m_PlayingFlag = true;
    // Until the animator has taken the trigger it may still report the old state, whose time could
    // already be past the finish mark. The count of 5 puts the first look on the sixth Tick.
    m_WaitingForTriggerCnt = d_WaitFramesAfterTrigger;
    SetEnabled(true);
}

void CameraMaxAnimatorController::End() {
    SetCameraOn(false);
    if (Animator* animator = m_Animator.Get()) {
        animator->Play(d_IdleStateName);
    }
    m_PlayingFlag = false;
    SetEnabled(false);
}

void CameraMaxAnimatorController::Update() {
    Tick();
}

void CameraMaxAnimatorController::Tick() {
    if (m_WaitingForTriggerCnt > 0) {
        --m_WaitingForTriggerCnt;
        return;
    }
    // The camera stays on, on the clip's last frame, until End.
    const Animator* animator = m_Animator.Get();
    // Without an animator the clip counts as finished once the wait is over, so a caller polling
    // HasFinished is not held for ever.
    if (animator == nullptr ||
        animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime > d_FinishedNormalisedTime) {
        m_PlayingFlag = false;
    }
}

bool CameraMaxAnimatorController::IsCameraOn() const {
    const Camera* camera = m_Camera180.Get();
    return camera != nullptr && camera->IsEnabled();
}

void CameraMaxAnimatorController::SetCameraOn(bool on) {
    if (Camera* camera = m_Camera180.Get()) {
        camera->SetEnabled(on);
    }
}

}  // namespace zp
