/*
 * Each frame, carries out up to three requests held as flags, copying lightmap index and
 * scale-offset between its fields and the object's renderer or replacing the global lightmap list,
 * and clears each flag it handles so that the work is done once.
 */
#include "app/helpers/SetLightmapsManually.h"

#include "platform/render/LightmapSettings.h"
#include "platform/render/MeshRenderer.h"

namespace zp {

void SetLightmapsManually::Update() {
    if (m_setLightmapValues) {
        m_setLightmapValues = false;
        if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) {
            renderer->m_LightmapIndex = m_lightmapIndex;
            renderer->m_LightmapScaleOffset =
                Vector4(m_lightmapTilingX, m_lightmapTilingY, m_lightmapOffsetX, m_lightmapOffsetY);
        }
    }
    // Runs after the write, so with both flags set the fields read back what they have just
    // written.
    if (m_getLightmapValues) {
        m_getLightmapValues = false;
        if (const MeshRenderer* renderer = GetComponent<MeshRenderer>()) {
            m_lightmapIndex = renderer->m_LightmapIndex;
            m_lightmapTilingX = renderer->m_LightmapScaleOffset.x;
            m_lightmapTilingY = renderer->m_LightmapScaleOffset.y;
            m_lightmapOffsetX = renderer->m_LightmapScaleOffset.z;
            m_lightmapOffsetY = renderer->m_LightmapScaleOffset.w;
        }
    }
    if (m_setLightmapArray) {
        m_setLightmapArray = false;
        // An empty list leaves the current lightmaps in place.
        if (!m_lightmapArray.empty()) {
            std::vector<LightmapSettings::LightmapData> lightmaps;
            for (const std::shared_ptr<Texture>& texture : m_lightmapArray) {
                lightmaps.push_back(LightmapSettings::LightmapData{texture});
            }
            LightmapSettings::SetLightmaps(std::move(lightmaps));
        }
    }
}

}  // namespace zp
