// The base of the screen-specific controller components that a menu screen switches on and off
// with itself: subclasses fill in the creation, per-frame and switching steps. A component on one
// of the screen's objects.
#pragma once

#include "platform/scene/Component.h"
#include "ui/decorations/IScreenControllerView.h"

#include <string>

namespace zp {

class MenuScreenControllerBase : public CloneableComponent<MenuScreenControllerBase>,
                                 public IScreenControllerView {
public:
    std::string GetName() const override;
    void TurnOnOff(bool bOn, const std::string& parameterString) override;

protected:
    void Awake() override;
    void Update() override;

    virtual void AwakeVirtual() {}
    virtual void UpdateVirtual() {}
    virtual void TurnOnOffVirtual(bool bOn, const std::string& parameterString) {
        (void)bOn;
        (void)parameterString;
    }
};

}  // namespace zp
