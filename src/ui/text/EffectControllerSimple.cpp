/*
 * Shows a group of widgets for the length of one animation: Trigger turns them on and hands the
 * animator an end callback, which turns the same widgets off. Awake must run first, since it fills
 * the animator pointer and the widget list that both steps use.
 */
#include "ui/text/EffectControllerSimple.h"

#include "platform/scene/Transform.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

void EffectControllerSimple::Awake() {
    m_AnimatorControllerSimple = GetComponent<AnimatorControllerSimple>();
    m_TTs = GetComponentsInChildren<TextureText2D3D>();
}

void EffectControllerSimple::Trigger(const std::string& triggerParameterName, bool pauseAllowed) {
    for (TextureText2D3D* tt : m_TTs) {
        tt->TurnOnOffManually(true);
    }
    if (m_AnimatorControllerSimple != nullptr) {
        // The lambda holds a bare this, so the component must still exist when the animator
        // reports the end.
        m_AnimatorControllerSimple->Trigger(
            triggerParameterName, pauseAllowed, -1,
            [this](int layer, const std::string& dataStr) { AnimationEndedCallback(layer, dataStr); });
    }
}

void EffectControllerSimple::SetPosition(const Vector3& position) {
    GetTransform().SetLocalPosition(position);
}

void EffectControllerSimple::AnimationEndedCallback(int layer, const std::string& dataStr) {
    (void)layer;
    (void)dataStr;
    for (TextureText2D3D* tt : m_TTs) {
        tt->TurnOnOffManually(false);
    }
}

}  // namespace zp
