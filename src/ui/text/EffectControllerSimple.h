// A one-trigger animated effect whose text and texture widgets show only while it plays: the
// animator wrapper on its object plays the trigger and the widgets of the object and its children
// go off when every layer has reached its end. A component on the effect's object.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace zp {

class AnimatorControllerSimple;
class TextureText2D3D;

class EffectControllerSimple : public CloneableComponent<EffectControllerSimple> {
public:
    EffectControllerSimple() = default;
    EffectControllerSimple(const EffectControllerSimple& other) : CloneableComponent(other) {}

    // Turns the widgets on and starts the trigger; a second trigger restarts the animation.
    void Trigger(const std::string& triggerParameterName, bool pauseAllowed);
    // Its object's local position.
    void SetPosition(const Vector3& position);
    // The wrapper's end callback: the widgets go off.
    void AnimationEndedCallback(int layer, const std::string& dataStr);

    AnimatorControllerSimple* GetAnimatorControllerSimple() const { return m_AnimatorControllerSimple; }
    const std::vector<TextureText2D3D*>& GetTTs() const { return m_TTs; }

protected:
    void Awake() override;

private:
    AnimatorControllerSimple* m_AnimatorControllerSimple = nullptr;
    std::vector<TextureText2D3D*> m_TTs;
};

}  // namespace zp
