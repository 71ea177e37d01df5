/*
 * Turns a warning icon on or off and triggers the matching animation, acting only when the
 * requested state differs from the current one. Awake finds the widget and animator and starts in
 * the off state.
 */
#include "ui/indicators/NetworkWarningIcon.h"

#include "platform/scene/SceneObject.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

void NetworkWarningIcon::Awake() {
    // The icon is the first text and texture element below the object.
    for (TextureText2D3D* element : GetSceneObject().GetComponentsInChildren<TextureText2D3D>(true)) {
        // The search can return a widget on this object itself, which is not the icon.
        if (&element->GetSceneObject() != &GetSceneObject()) {
            m_TT = element;
            break;
        }
    }
    m_AnimatorSimple = GetSceneObject().GetComponent<AnimatorControllerSimple>();
    m_OnOffCurrent = false;
    SetEnabled(false);
}

void NetworkWarningIcon::Enable(bool onOff) {
    // Without this check, repeated calls would restart the animation.
    if (onOff == m_OnOffCurrent) {
        return;
    }
    m_OnOffCurrent = onOff;
    ++m_ChangeCount;
    if (TextureText2D3D* icon = m_TT.Get()) {
        icon->TurnOnOffManually(onOff);
    }
    if (AnimatorControllerSimple* animator = m_AnimatorSimple.Get()) {
        animator->Trigger(onOff ? d_TriggerStart : d_TriggerStop, false, -1);
    }
    SetEnabled(onOff);
}

}  // namespace zp
