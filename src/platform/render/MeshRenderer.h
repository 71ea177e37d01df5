// The component that draws an object's mesh with its materials, one per sub-mesh, in order.
// Owned by its scene object; the materials are shared until replaced by copies.
#pragma once

#include "platform/math/Vector4.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace zp {

class MeshRenderer : public CloneableComponent<MeshRenderer>, public BuiltInComponent {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const { return m_SharedMaterials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        m_SharedMaterials = std::move(materials);
    }
    // The first material, or nullptr.
    std::shared_ptr<Material> GetSharedMaterial() const {
        return m_SharedMaterials.empty() ? nullptr : m_SharedMaterials.front();
    }

    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    // Which of the scene's lightmaps the renderer reads (-1 none) and its scale (x, y) and offset (z, w).
    int m_LightmapIndex = -1;
    Vector4 m_LightmapScaleOffset = Vector4(1.0f, 1.0f, 0.0f, 0.0f);

private:
    std::vector<std::shared_ptr<Material>> m_SharedMaterials;
};

}  // namespace zp
