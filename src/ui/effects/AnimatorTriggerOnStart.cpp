/*
 * Fires the wrapper's trigger once from Start, with no callback and waiting for every layer, then
 * disables itself.
 */
#include "ui/effects/AnimatorTriggerOnStart.h"

#include "ui/effects/AnimatorControllerSimple.h"

namespace zp {

void AnimatorTriggerOnStart::Start() {
    if (auto* wrapper = GetComponent<AnimatorControllerSimple>()) {
        wrapper->Trigger(m_TriggerName, true, -1, {}, {}, m_DelayTillStartInSeconds);
    }
    // Once only.
    SetEnabled(false);
}

}  // namespace zp
