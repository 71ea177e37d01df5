/*
 * Calls the subclass's steps at fixed points: waking leaves the controller disabled, and switching
 * runs the subclass's step before the component is enabled or disabled.
 */
#include "ui/decorations/MenuScreenControllerBase.h"

namespace zp {

std::string MenuScreenControllerBase::GetName() const {
    return GetSceneObject().GetName();
}

void MenuScreenControllerBase::Awake() {
    AwakeVirtual();
    SetEnabled(false);
}

void MenuScreenControllerBase::Update() {
    UpdateVirtual();
}

void MenuScreenControllerBase::TurnOnOff(bool bOn, const std::string& parameterString) {
    TurnOnOffVirtual(bOn, parameterString);
    SetEnabled(bOn);
}

}  // namespace zp
