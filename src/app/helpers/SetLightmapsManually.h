// Applies or reads its object's lightmap settings, or replaces the scene's lightmaps, once per
// flag saved as set in the scene (nothing sets the flags at run time). Owned by its scene object.
#pragma once

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace zp {

class SetLightmapsManually : public CloneableComponent<SetLightmapsManually> {
public:
    SetLightmapsManually() = default;
    SetLightmapsManually(const SetLightmapsManually& other) = default;

    int m_lightmapIndex = 255;
    float m_lightmapTilingX = 1.0f;
    float m_lightmapTilingY = 1.0f;
    float m_lightmapOffsetX = 0.0f;
    float m_lightmapOffsetY = 0.0f;
    bool m_getLightmapValues = false;
    bool m_setLightmapValues = false;
    std::vector<std::shared_ptr<Texture>> m_lightmapArray;
    bool m_setLightmapArray = false;

protected:
    void Update() override;
};

}  // namespace zp
