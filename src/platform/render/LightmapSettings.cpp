/*
 * Keeps the lightmap list in a function-local static, created on first use.
 */
#include "platform/render/LightmapSettings.h"

namespace zp {

namespace {

std::vector<LightmapSettings::LightmapData>& Lightmaps() {
    static std::vector<LightmapSettings::LightmapData> lightmaps;
    return lightmaps;
}

}  // namespace

// Replaces the whole list, so references to earlier entries become invalid.
void LightmapSettings::SetLightmaps(std::vector<LightmapData> lightmaps) {
    Lightmaps() = std::move(lightmaps);
}

const std::vector<LightmapSettings::LightmapData>& LightmapSettings::GetLightmaps() {
    return Lightmaps();
}

}  // namespace zp
