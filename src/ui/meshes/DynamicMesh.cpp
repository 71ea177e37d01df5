/*
 * Builds a mesh of textured planes on a scene object, in sub-objects that each have their own
 * material. Calls go in a fixed order: SubObjectStart, the planes, SubObjectEnd, repeated as
 * needed, then ObjectEnd, which writes the collected lists to the mesh; building calls out of turn
 * log a warning and change nothing. Sub-object i uses sub-mesh i and material i. Closed
 * sub-objects can have their texture, offset, alpha and texture coordinates changed, and
 * EnableRender shows the result.
 */
#include "ui/meshes/DynamicMesh.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

#include <string>
#include <utility>

namespace zp {

DynamicMesh::DynamicMesh(SceneObject& sceneObject) {
    MeshFilter* filter = sceneObject.GetComponent<MeshFilter>();
    if (filter == nullptr) {
        filter = &sceneObject.AddComponent<MeshFilter>();
    }
    MeshRenderer* renderer = sceneObject.GetComponent<MeshRenderer>();
    if (renderer == nullptr) {
        renderer = &sceneObject.AddComponent<MeshRenderer>();
    }
    // A mesh already on the filter is reused, and ObjectEnd clears and refills it, so anything
    // else sharing that mesh changes too.
    if (!filter->GetSharedMesh()) {
        filter->SetSharedMesh(std::make_shared<Mesh>(sceneObject.GetName() + "_DynamicMesh"));
    }
    m_MeshFilter = filter;
    m_Renderer = renderer;
    m_Mesh = filter->GetSharedMesh();
    // Hidden until EnableRender, so that a half-built mesh is not drawn.
    renderer->SetEnabled(false);
    renderer->m_CastShadows = false;
    renderer->m_ReceiveShadows = false;
}

void DynamicMesh::SubObjectStart(const std::shared_ptr<Material>& material) {
    if (m_Finished || m_SubObjectOpen) {
        Log::Warning("DynamicMesh: a sub-object can only start while building and none is open");
        return;
    }
    MeshRenderer* renderer = m_Renderer.Get();
    if (renderer == nullptr) {
        return;
    }
    // The first sub-object of a builder replaces what an earlier builder left on the renderer.
    std::vector<std::shared_ptr<Material>> materials;
    materials.reserve(static_cast<std::size_t>(m_iNumSubObjects) + 1);
    const std::vector<std::shared_ptr<Material>>& current = renderer->GetSharedMaterials();
    // Keeps the materials of the closed sub-objects: with two closed, the new one lands at index
    // 2, matching its sub-mesh.
    for (int i = 0; i < m_iNumSubObjects && static_cast<std::size_t>(i) < current.size(); ++i) {
        materials.push_back(current[static_cast<std::size_t>(i)]);
    }
    // Each sub-object owns its material, so its changes touch neither the caller's nor another's.
    materials.push_back(material ? material->Copy() : std::make_shared<Material>("DynamicMesh", "Unlit"));
    renderer->SetSharedMaterials(std::move(materials));
    // Marks where this sub-object's coordinates begin; its range ends at the next start or at the
    // end of the list.
    m_aUVStartForSubobject.push_back(static_cast<int>(m_aUVs.size()));
    m_aTriIndexes.clear();
    m_SubObjectOpen = true;
}

float DynamicMesh::GetAspectSizeFactor() {
    const int width = Engine::GetScreenWidth();
    const int height = Engine::GetScreenHeight();
    // The factor is 1 at the layout's own ratio and larger on a wider screen; a width or height of
    // 0 also gives 1, which avoids dividing by zero.
    if (width <= 0 || height <= 0) {
        return 1.0f;
    }
    return (static_cast<float>(width) / static_cast<float>(height)) / d_LayoutAspectRatio;
}

void DynamicMesh::AddPlane(const Vector3& localCentre, float widthFrac, float heightFrac, float textureTileWidthFrac,
                           float textureTileHeightFrac, bool adjustSizeForScreenAspectRatio) {
    if (m_Finished || !m_SubObjectOpen) {
        Log::Warning("DynamicMesh: a plane can only be added to an open sub-object");
        return;
    }
    // Indexes count through the whole mesh, not per sub-object. Corners are added top left, bottom
    // left, top right, bottom right, so the second plane gives 4, 6, 5 and 5, 6, 7, both wound the
    // same way.
    const auto v = static_cast<std::int32_t>(m_aVertices.size());
    m_aTriIndexes.insert(m_aTriIndexes.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
    if (adjustSizeForScreenAspectRatio) {
        // One factor scales both sides, so the plane keeps its shape; the centre is not scaled.
        const float factor = GetAspectSizeFactor();
        widthFrac *= factor;
        heightFrac *= factor;
    }
    const float w = widthFrac / 2.0f;
    const float h = heightFrac / 2.0f;
    const float cx = localCentre.x;
    const float cy = localCentre.y;
    const float cz = localCentre.z;
    m_aVertices.insert(m_aVertices.end(),
                       {Vector3(cx - w, cy + h, cz), Vector3(cx - w, cy - h, cz), Vector3(cx + w, cy + h, cz),
                        Vector3(cx + w, cy - h, cz)});
    // Same corner order as the vertices, anchored at v = 1 on the top edge: tile fractions of 0.5
    // take u from 0 to 0.5 and v from 1 down to 0.5.
    const float tw = textureTileWidthFrac;
    const float th = textureTileHeightFrac;
    m_aUVs.insert(m_aUVs.end(),
                  {Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f - th), Vector2(tw, 1.0f), Vector2(tw, 1.0f - th)});
}

void DynamicMesh::SubObjectEnd() {
    if (m_Finished || !m_SubObjectOpen) {
        Log::Warning("DynamicMesh: no sub-object is open");
        return;
    }
    m_aaTriIndexes.push_back(std::move(m_aTriIndexes));
    // A moved-from vector has unspecified content, so it is cleared before reuse.
    m_aTriIndexes.clear();
    ++m_iNumSubObjects;
    m_SubObjectOpen = false;
}

void DynamicMesh::ObjectEnd() {
    if (m_Finished) {
        Log::Warning("DynamicMesh: the mesh is finished already");
        return;
    }
    if (m_SubObjectOpen) {
        // A sub-object left open would own texture coordinates but no sub-mesh: close it.
        SubObjectEnd();
    }
    // Set after the close above, since SubObjectEnd refuses once the mesh is finished.
    m_Finished = true;
    if (!m_Mesh) {
        return;
    }
    m_Mesh->Clear();
    m_Mesh->m_Vertices = m_aVertices;
    m_Mesh->m_UVs = m_aUVs;
    m_Mesh->SetSubMeshCount(static_cast<std::size_t>(m_iNumSubObjects > 0 ? m_iNumSubObjects : 1));
    for (std::size_t i = 0; i < m_aaTriIndexes.size(); ++i) {
        m_Mesh->SetTriangles(m_aaTriIndexes[i], i);
    }
    m_Mesh->RecalculateBounds();
    m_Mesh->RecalculateNormals();
    // The texture coordinates and their starts stay: SetUVsForSubObject edits them later.
    m_aVertices = {};
    m_aTriIndexes = {};
    m_aaTriIndexes = {};
}

// A sub-object still open is not counted yet, so its material can't be reached here before
// SubObjectEnd.
std::shared_ptr<Material> DynamicMesh::GetSubObjectMaterial(int subObjectIndex) const {
    const MeshRenderer* renderer = m_Renderer.Get();
    if (renderer == nullptr || subObjectIndex < 0 || subObjectIndex >= m_iNumSubObjects) {
        return nullptr;
    }
    const auto& materials = renderer->GetSharedMaterials();
    const auto index = static_cast<std::size_t>(subObjectIndex);
    return index < materials.size() ? materials[index] : nullptr;
}

bool DynamicMesh::SetTexture(int subObjectIndex, std::shared_ptr<Texture2D> texture) {
    const std::shared_ptr<Material> material = GetSubObjectMaterial(subObjectIndex);
    if (!material) {
        return false;
    }
    material->SetTexture(Material::d_MainTex, std::move(texture));
    return true;
}

bool DynamicMesh::SetTextureOffset(int subObjectIndex, const Vector2& offset) {
    const std::shared_ptr<Material> material = GetSubObjectMaterial(subObjectIndex);
    if (!material) {
        return false;
    }
    material->SetTextureOffset(Material::d_MainTex, offset);
    return true;
}

bool DynamicMesh::SetAlpha(int subObjectIndex, float alpha) {
    const std::shared_ptr<Material> material = GetSubObjectMaterial(subObjectIndex);
    if (!material) {
        return false;
    }
    material->m_Color.a = alpha;
    return true;
}

std::size_t DynamicMesh::SubObjectUVCount(std::size_t subObjectIndex) const {
    // The caller must have checked the index. With two planes in sub-object 0 and one in
    // sub-object 1, the starts are 0 and 8, and the counts 8 and 12 - 8 = 4.
    const auto start = static_cast<std::size_t>(m_aUVStartForSubobject[subObjectIndex]);
    const std::size_t end = subObjectIndex + 1 < m_aUVStartForSubobject.size()
                                ? static_cast<std::size_t>(m_aUVStartForSubobject[subObjectIndex + 1])
                                : m_aUVs.size();
    return end - start;
}

bool DynamicMesh::SetUVsForSubObject(int subObjectIndex, int planeIndex, std::span<const Vector2> uvs) {
    if (subObjectIndex < 0 || subObjectIndex >= m_iNumSubObjects || planeIndex < 0) {
        Log::Warning("DynamicMesh: no sub-object " + std::to_string(subObjectIndex) + " or plane " +
                     std::to_string(planeIndex));
        return false;
    }
    const auto sub = static_cast<std::size_t>(subObjectIndex);
    const std::size_t first = static_cast<std::size_t>(planeIndex) * d_VerticesPerPlane;
    // Writes stay inside the sub-object's own coordinates: another sub-object's planes are not
    // this caller's to change.
    if (first + uvs.size() > SubObjectUVCount(sub)) {
        Log::Warning("DynamicMesh: plane " + std::to_string(planeIndex) + " of sub-object " +
                     std::to_string(subObjectIndex) + " is outside its texture coordinates");
        return false;
    }
    // With starts 0 and 8, plane 0 of sub-object 1 writes from entry 8. A span longer than one
    // plane runs on into the next planes of the same sub-object.
    const std::size_t start = static_cast<std::size_t>(m_aUVStartForSubobject[sub]) + first;
    for (std::size_t i = 0; i < uvs.size(); ++i) {
        m_aUVs[start + i] = uvs[i];
    }
    // Before ObjectEnd the change stays in the builder's list and reaches the mesh with the rest;
    // afterwards the whole list is copied again.
    if (m_Finished && m_Mesh) {
        m_Mesh->m_UVs = m_aUVs;
        m_Mesh->MarkModified();
    }
    return true;
}

MeshRenderer* DynamicMesh::GetMeshRenderer() const { return m_Renderer.Get(); }

void DynamicMesh::EnableRender(bool enable) {
    if (MeshRenderer* renderer = m_Renderer.Get()) {
        renderer->SetEnabled(enable);
    }
}

}  // namespace zp
