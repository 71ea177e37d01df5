// A lens flare on a light object: its colour, the flare image it shows (an asset name) and the
// component's enabled flag for on and off. Drawn by the renderer; owned by its scene object.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/scene/Component.h"

#include <string>

namespace zp {

class LensFlare : public CloneableComponent<LensFlare>, public BuiltInComponent {
public:
    LensFlare() = default;
    LensFlare(const LensFlare& other) = default;

    Color m_Color = Color::White();
    std::string m_Flare;
};

}  // namespace zp
