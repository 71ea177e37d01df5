// The scene's lightmaps: one entry per lightmap, each with its colour map. Renderers pick one by
// index (MeshRenderer::m_LightmapIndex). Process-wide, main thread.
#pragma once

#include "platform/render/Texture.h"

#include <memory>
#include <vector>

namespace zp {

class LightmapSettings {
public:
    struct LightmapData {
        std::shared_ptr<Texture> m_LightmapColor;
    };

    static void SetLightmaps(std::vector<LightmapData> lightmaps);
    static const std::vector<LightmapData>& GetLightmaps();
};

}  // namespace zp
