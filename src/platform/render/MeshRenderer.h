// The component that draws an object's mesh (its MeshFilter's) with its materials, one per
// sub-mesh, in order. Owned by its scene object. The materials are shared with every other holder
// until GetMaterials is first called: from then on the renderer draws with copies of its own, so
// a colour change reaches this renderer alone.
#pragma once

#include "platform/math/Vector4.h"
#include "platform/render/Bounds.h"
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
        m_OwnsMaterials = false;
    }
    // The first material, or nullptr.
    std::shared_ptr<Material> GetSharedMaterial() const {
        return m_SharedMaterials.empty() ? nullptr : m_SharedMaterials.front();
    }
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }

    // This renderer's own copies of its materials, made on the first call.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    // The first own copy, or nullptr.
    std::shared_ptr<Material> GetMaterial();
    // Puts a material into one slot of the renderer's own materials (the other slots become own
    // copies first); the renderer then draws that very material, shared with whoever else holds
    // it, as pooled copies are. A slot past the end does nothing.
    void SetOwnMaterial(std::size_t slot, std::shared_ptr<Material> material);
    bool OwnsMaterials() const { return m_OwnsMaterials; }

    // The world box around the object's mesh (its transform applied to the mesh's bounds); a box of
    // no size at the object's position when it has no mesh.
    Bounds GetBounds() const;

    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    // Which of the scene's lightmaps the renderer reads (-1 none) and its scale (x, y) and offset (z, w).
    int m_LightmapIndex = -1;
    Vector4 m_LightmapScaleOffset = Vector4(1.0f, 1.0f, 0.0f, 0.0f);

private:
    std::vector<std::shared_ptr<Material>> m_SharedMaterials;
    bool m_OwnsMaterials = false;
};

}  // namespace zp
