// One material swap of a venue's editor data: the renderers (paths below the venue object) that
// get the material, and the material itself (name, shader, colour). Plain data, per venue.
#pragma once

#include "platform/math/Color.h"

#include <string>
#include <vector>

namespace zp {

struct MaterialChanges {
    struct Material {
        std::string m_Name;
        std::string m_Shader = "Lit";
        Color m_Color = Color::White();
    };

    std::vector<std::string> m_RenderersToSet;
    Material m_MaterialToSet;
};

}  // namespace zp
