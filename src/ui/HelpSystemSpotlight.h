// The help pop-up's spotlight overlay (Engine::ms_HelpSystemSpotlight, the first such component
// among the engine object's children). The root object only keeps it; the mesh UI issue
// completes Init and the overlay.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class HelpSystemSpotlight : public CloneableComponent<HelpSystemSpotlight> {
public:
    HelpSystemSpotlight() = default;
    HelpSystemSpotlight(const HelpSystemSpotlight& other) = default;
};

}  // namespace zp
