/*
 * Gives a renderer its private materials on demand and works out its world box. One flag records
 * whether the list already holds own copies; the accessors here go through GetMaterials, which
 * makes the copies once, and setting shared materials lowers the flag again.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <array>
#include <cmath>

namespace zp {

const std::vector<std::shared_ptr<Material>>& MeshRenderer::GetMaterials() {
    if (!m_OwnsMaterials) {
        for (std::shared_ptr<Material>& material : m_SharedMaterials) {
            // Null slots stay null so that slot numbers keep matching sub-meshes. Two slots
            // sharing one material end up with separate copies.
            if (material) {
                material = material->Copy();
            }
        }
        m_OwnsMaterials = true;
    }
    return m_SharedMaterials;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    const auto& materials = GetMaterials();
    return materials.empty() ? nullptr : materials.front();
}

void MeshRenderer::SetOwnMaterial(std::size_t slot, std::shared_ptr<Material> material) {
    // Copying comes first: if the flag were still down, a later GetMaterials would replace the
    // material placed here with a copy.
    GetMaterials();
    if (slot < m_SharedMaterials.size()) {
        m_SharedMaterials[slot] = std::move(material);
    }
}

Bounds MeshRenderer::GetBounds() const {
    const Transform& transform = GetTransform();
    const MeshFilter* filter = GetSceneObject().GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->GetSharedMesh()) {
        return Bounds(transform.GetPosition(), Vector3::Zero());
    }
    const Bounds& local = filter->GetSharedMesh()->GetBounds();
    const Matrix4x4 localToWorld = transform.GetLocalToWorldMatrix();
    // The box's centre moves with the transform; its extents become the absolute sum of the
    // transformed axes, which bounds every corner.
    Vector3 center = localToWorld.MultiplyPoint3x4(local.center);
    Vector3 extents;
    const std::array<float, 3> e = {local.extents.x, local.extents.y, local.extents.z};
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 column = localToWorld.MultiplyVector(axis == 0   ? Vector3(e[0], 0.0f, 0.0f)
                                                     : axis == 1 ? Vector3(0.0f, e[1], 0.0f)
                                                                 : Vector3(0.0f, 0.0f, e[2]));
        // Absolute values stop opposite signs from cancelling. Extents (1, 1, 0) turned 45 degrees
        // about z give columns (0.71, 0.71) and (-0.71, 0.71), so the sum is about (1.41, 1.41,
        // 0).
        extents += Vector3(std::fabs(column.x), std::fabs(column.y), std::fabs(column.z));
    }
    Bounds world;
    world.center = center;
    world.extents = extents;
    return world;
}

}  // namespace zp
