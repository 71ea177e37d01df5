/*
 * Lets a few updates pass, then watches the animator; an object without one is not destroyed.
 */
#include "ui/effects/DestroyOnAnimationEnd.h"

#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"

namespace zp {

void DestroyOnAnimationEnd::Awake() {
    m_Animator = GetComponent<Animator>();
    m_AllowForStartupCnt = d_StartupFrames;
}

void DestroyOnAnimationEnd::Update() {
    // With 4 start-up frames, the fifth Update is the first to test.
    if (m_AllowForStartupCnt > 0) {
        --m_AllowForStartupCnt;
        return;
    }
    if (m_Animator != nullptr &&
        m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime > d_EndNormalisedTime) {
        GetSceneObject().Destroy();
    }
}

}  // namespace zp
