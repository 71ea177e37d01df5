// Puts its object on the HUD centre line (local x = 1000) when created. Owned by its scene object.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class MoveToHudPosition : public CloneableComponent<MoveToHudPosition> {
public:
    MoveToHudPosition() = default;
    MoveToHudPosition(const MoveToHudPosition& other) = default;

protected:
    void Awake() override;
};

}  // namespace zp
