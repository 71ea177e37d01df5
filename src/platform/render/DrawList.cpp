/*
 * Turns the world into one pass per active camera, each with its view state and a sorted list of
 * draws, followed by the ambient and main light values that the passes share. Build collects mesh
 * draws first, then AddBillboards adds camera-facing quads, and one sort orders both together.
 * Passes and billboard meshes are kept and refilled on the next Build. Draws point to meshes and
 * materials without owning them, so a list must be used while those still live and before it is
 * built again.
 */
#include "platform/render/DrawList.h"

#include "platform/render/BillboardSource.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace zp {

namespace {
// The value a plain billboard material fades by.
constexpr const char* d_FadeProperty = "_Fade";
}  // namespace

// The border lies halfway between the two standard queues, and a material exactly on it counts as
// blended. The sort in Build relies on this to split the draws.
bool DrawList::IsBlended(const Material& material) {
    return material.m_RenderQueue >= (Material::d_RenderQueueOpaque + Material::d_RenderQueueTransparent) / 2;
}

void DrawList::Build(const World& world) {
    // Pass objects are kept from frame to frame so their draw vectors keep their capacity.
    std::size_t passCount = 0;
    // Counts across all cameras, not per pass: the quads are turned towards one camera, and a mesh
    // already used by an earlier pass must not be refilled for a later one.
    std::size_t billboardsUsed = 0;
    // Searched once, since the same renderers are offered to each camera and only the layer test
    // differs.
    const std::vector<MeshRenderer*> renderers = world.FindComponents<MeshRenderer>();
    for (Camera* camera : Camera::GetAllCamerasByDepth()) {
        if (!camera->IsActiveAndEnabled()) {
            continue;
        }
        if (passCount == m_Passes.size()) {
            m_Passes.emplace_back();
        }
        Pass& pass = m_Passes[passCount++];
        pass.m_Camera = camera;
        pass.m_PixelRect = camera->GetPixelRect();
        pass.m_ClearFlags = camera->GetClearFlags();
        pass.m_BackgroundColor = camera->GetBackgroundColor();
        pass.m_WorldToCamera = camera->GetWorldToCameraMatrix();
        pass.m_Projection = camera->GetProjectionMatrix();
        pass.m_Draws.clear();
        for (MeshRenderer* renderer : renderers) {
            const SceneObject& object = renderer->GetSceneObject();
            if (!renderer->IsEnabled() || !camera->SeesLayer(object.GetLayer())) {
                continue;
            }
            const MeshFilter* filter = object.GetComponent<MeshFilter>();
            // A filter can still hold a reference to a mesh that has been marked destroyed, so the
            // pointer alone is not enough.
            if (filter == nullptr || !filter->GetSharedMesh() || filter->GetSharedMesh()->IsDestroyed()) {
                continue;
            }
            const Mesh& mesh = *filter->GetSharedMesh();
            const Matrix4x4& localToWorld = renderer->GetTransform().GetLocalToWorldMatrix();
            // Camera space looks down -z, so the distance in front is the negated z.
            const float viewDepth = -pass.m_WorldToCamera.MultiplyPoint3x4(localToWorld.GetPosition()).z;
            const auto& materials = renderer->GetSharedMaterials();
            // Materials and sub-meshes pair up by index and the surplus on either side is ignored:
            // two materials on three sub-meshes give two draws at most.
            const std::size_t slots = std::min(materials.size(), mesh.GetSubMeshCount());
            for (std::size_t slot = 0; slot < slots; ++slot) {
                const Material* material = materials[slot].get();
                if (material == nullptr || material->IsDestroyed() || mesh.GetSubMesh(slot).m_Count == 0) {
                    continue;
                }
                pass.m_Draws.push_back({&mesh, material, slot, localToWorld, viewDepth});
            }
        }
        // Must come before the sort, so that billboards take their place among the blended meshes.
        AddBillboards(world, pass, billboardsUsed);
        // Opaque draws in queue order; blended ones after, the farthest first.
        std::stable_sort(pass.m_Draws.begin(), pass.m_Draws.end(), [](const Draw& a, const Draw& b) {
            const bool blendedA = IsBlended(*a.m_Material);
            const bool blendedB = IsBlended(*b.m_Material);
            // When just one of the two is blended, a goes first exactly if b is the blended one.
            if (blendedA != blendedB) {
                return blendedB;
            }
            // The queue outranks distance: a near draw in a lower queue still precedes a far one
            // in a higher queue.
            if (a.m_Material->m_RenderQueue != b.m_Material->m_RenderQueue) {
                return a.m_Material->m_RenderQueue < b.m_Material->m_RenderQueue;
            }
            // Within one queue, blended draws at depths 4 and 9 come out as 9, then 4. Opaque
            // draws compare as equal here and the stable sort leaves them in the order they were
            // added.
            return blendedA && a.m_ViewDepth > b.m_ViewDepth;
        });
    }
    // Drops the passes left over from a build with more cameras.
    m_Passes.resize(passCount);

    m_AmbientColor = RenderSettings::GetAmbientLight();
    if (const Light* light = Light::GetMainLight()) {
        m_LightDirection = light->GetDirection();
        m_LightColor = light->m_Color * light->m_Intensity;
    } else {
        // Without a main light the colour is black, and the direction is still set so that no
        // value from an earlier build remains.
        m_LightDirection = Vector3(0.0f, -1.0f, 0.0f);
        m_LightColor = Color::Black();
    }
}

// Builds one mesh per visible source, with corners already in world space and spread along the
// camera's right and up axes. The caller's counter picks the mesh and fallback material to fill,
// and moves on only when a draw was added.
void DrawList::AddBillboards(const World& world, Pass& pass, std::size_t& used) {
    const Transform& eye = pass.m_Camera->GetTransform();
    const Vector3 right = eye.GetRight();
    const Vector3 up = eye.GetUp();
    std::vector<BillboardSource::Billboard> billboards;
    for (const BillboardSource* source : world.FindComponents<BillboardSource>()) {
        if (!source->IsBillboardDrawn() || !pass.m_Camera->SeesLayer(source->GetBillboardLayer())) {
            continue;
        }
        billboards.clear();
        source->GetBillboards(billboards);
        if (billboards.empty()) {
            continue;
        }
        // The two lists grow together, so one index serves both. They hold shared pointers, so
        // growing them does not move the meshes and materials that earlier draws point to.
        if (used == m_BillboardMeshes.size()) {
            m_BillboardMeshes.push_back(std::make_shared<Mesh>("Billboards"));
            auto material = std::make_shared<Material>("Billboards", "Unlit");
            material->m_RenderQueue = Material::d_RenderQueueTransparent;
            m_BillboardMaterials.push_back(std::move(material));
        }
        Mesh& mesh = *m_BillboardMeshes[used];
        // The mesh may have served another source or camera in the last build, so its old contents
        // have to go.
        mesh.m_Vertices.clear();
        mesh.m_Normals.clear();
        mesh.m_UVs.clear();
        mesh.m_Colors.clear();
        mesh.m_Triangles.clear();
        Vector3 centre = Vector3::Zero();
        for (const BillboardSource::Billboard& billboard : billboards) {
            const Vector3 r = right * (billboard.m_Size * 0.5f);
            const Vector3 u = up * (billboard.m_Size * 0.5f);
            // Read before the corners are added, so it is the index of this quad's first vertex: 4
            // for the second quad, whose triangles are then 4, 5, 6 and 4, 6, 7.
            const auto start = static_cast<std::int32_t>(mesh.m_Vertices.size());
            const Color32 colour(billboard.m_Color);
            // The corners run bottom left, top left, top right, bottom right, and the texture
            // coordinates below follow the same order.
            for (const Vector3& corner : {billboard.m_Center - r - u, billboard.m_Center - r + u,
                                          billboard.m_Center + r + u, billboard.m_Center + r - u}) {
                mesh.m_Vertices.push_back(corner);
                mesh.m_Normals.push_back(-eye.GetForward());
                mesh.m_Colors.push_back(colour);
            }
            mesh.m_UVs.insert(mesh.m_UVs.end(), {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
            mesh.m_Triangles.insert(mesh.m_Triangles.end(),
                                    {start, start + 1, start + 2, start, start + 2, start + 3});
            centre += billboard.m_Center;
        }
        mesh.RecalculateBounds();
        // The average centre gives the whole source a single sorting depth; its quads are not
        // sorted among themselves. Empty sources were skipped above, so the count is not zero.
        centre *= 1.0f / static_cast<float>(billboards.size());
        const Material* material = source->GetBillboardMaterial();
        if (material == nullptr || material->IsDestroyed()) {
            // Each slot has its own fallback material, so sources with different fades do not
            // overwrite one another.
            m_BillboardMaterials[used]->SetFloat(d_FadeProperty, source->GetBillboardFade());
            material = m_BillboardMaterials[used].get();
        }
        const float viewDepth = -pass.m_WorldToCamera.MultiplyPoint3x4(centre).z;
        // The identity matrix, because the vertices are already in world space.
        pass.m_Draws.push_back({&mesh, material, 0, Matrix4x4::Identity(), viewDepth});
        ++used;
    }
}

}  // namespace zp
