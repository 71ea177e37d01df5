// A mesh button that reports being held: every frame a finger rests on it IsButtonBeingHeld stays
// true, and a press waiting to be reported does not block new clicks (the HUD's repeat buttons).
// A new press still needs a touch-free frame first. A component on its button object.
#pragma once

#include "ui/buttons/MenuButtonMesh.h"

namespace zp {

class MenuButtonMeshHoldable : public CloneableComponent<MenuButtonMeshHoldable, MenuButtonMesh> {
public:
    MenuButtonMeshHoldable() = default;
    MenuButtonMeshHoldable(const MenuButtonMeshHoldable& other) = default;

    void TurnOnOffVirtual(bool bOn, const std::string& parameterString) override;
};

}  // namespace zp
