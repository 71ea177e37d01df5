#include "platform/render/DrawList.h"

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

bool DrawList::IsBlended(const Material& material) {
    return material.m_RenderQueue >= (Material::d_RenderQueueOpaque + Material::d_RenderQueueTransparent) / 2;
}

void DrawList::Build(const World& world) {
    // Pass objects are kept from frame to frame so their draw vectors keep their capacity.
    std::size_t passCount = 0;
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
            if (filter == nullptr || !filter->GetSharedMesh() || filter->GetSharedMesh()->IsDestroyed()) {
                continue;
            }
            const Mesh& mesh = *filter->GetSharedMesh();
            const Matrix4x4& localToWorld = renderer->GetTransform().GetLocalToWorldMatrix();
            // Camera space looks down -z, so the distance in front is the negated z.
            const float viewDepth = -pass.m_WorldToCamera.MultiplyPoint3x4(localToWorld.GetPosition()).z;
            const auto& materials = renderer->GetSharedMaterials();
            const std::size_t slots = std::min(materials.size(), mesh.GetSubMeshCount());
            for (std::size_t slot = 0; slot < slots; ++slot) {
                const Material* material = materials[slot].get();
                if (material == nullptr || material->IsDestroyed() || mesh.GetSubMesh(slot).m_Count == 0) {
                    continue;
                }
                pass.m_Draws.push_back({&mesh, material, slot, localToWorld, viewDepth});
            }
        }
        // Opaque draws in queue order; blended ones after, the farthest first.
        std::stable_sort(pass.m_Draws.begin(), pass.m_Draws.end(), [](const Draw& a, const Draw& b) {
            const bool blendedA = IsBlended(*a.m_Material);
            const bool blendedB = IsBlended(*b.m_Material);
            if (blendedA != blendedB) {
                return blendedB;
            }
            if (a.m_Material->m_RenderQueue != b.m_Material->m_RenderQueue) {
                return a.m_Material->m_RenderQueue < b.m_Material->m_RenderQueue;
            }
            return blendedA && a.m_ViewDepth > b.m_ViewDepth;
        });
    }
    m_Passes.resize(passCount);

    m_AmbientColor = RenderSettings::GetAmbientLight();
    if (const Light* light = Light::GetMainLight()) {
        m_LightDirection = light->GetDirection();
        m_LightColor = light->m_Color * light->m_Intensity;
    } else {
        m_LightDirection = Vector3(0.0f, -1.0f, 0.0f);
        m_LightColor = Color::Black();
    }
}

}  // namespace zp
