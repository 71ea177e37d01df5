// What the in-game helps need of the match's head-up display, which this layer cannot see: whether
// the player is aiming in the shooting view, and where a point of the table lies in the display's
// layout. The composition root implements it over the match's display and hands it to the help set
// while a match runs.
#pragma once

#include "platform/math/Vector3.h"

namespace zp {

class IHelpSystemHudView {
public:
    virtual ~IHelpSystemHudView() = default;

    // The display is in its shooting mode (not free camera, plan view or another seat's turn).
    virtual bool IsHudModeUserShooting() const = 0;
    // The point of the display's layout (centred on x = 1000) that lies over the world point on
    // the screen.
    virtual Vector3 ConvertWorldPosToOrthoHudSpace(const Vector3& worldSpacePos) const = 0;
};

}  // namespace zp
