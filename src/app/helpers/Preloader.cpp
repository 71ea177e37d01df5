/*
 * Puts a list of textures through the renderer in batches, by swapping the main texture of a fixed
 * set of materials on one grid mesh. Trigger must come first: it builds the grid and the materials
 * and rewinds the list position. Update then calls AddNextBatch whenever the gap has passed, until
 * that reports an exhausted list and the renderer is switched off. With 20 textures, batches of 16
 * and 4 are shown, and the third call ends the run.
 */
#include "app/helpers/Preloader.h"

#include "app/root/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace zp {

// Mesh, materials, timer and list position keep their defaults, so a copy needs its own Trigger.
Preloader::Preloader(const Preloader& other)
    : CloneableComponent<Preloader>(other),
      TexturesToPreload(other.TexturesToPreload),
      ShaderToUseToRenderTextures(other.ShaderToUseToRenderTextures) {}

void Preloader::Trigger() {
    const int count = std::min(d_iTexturesPerBatch, static_cast<int>(TexturesToPreload.size()));
    auto mesh = std::make_shared<Mesh>("PreloaderGrid");
    m_aMaterials.clear();
    // Planes are laid out for 16:9; narrower or wider screens keep them square on screen.
    const float width = d_fPlaneSize / Engine::GetAspectRatioAdjustmentFrac();
    for (int i = 0; i < count; ++i) {
        m_aMaterials.push_back(
            std::make_shared<Material>("PreloaderMaterial" + std::to_string(i), ShaderToUseToRenderTextures));
        // Plane 6 falls in column 2 of row 1, so its centre is (10, 5).
        const float cx = static_cast<float>(i % d_iTexturesPerLine) * d_fPlaneSize;
        const float cy = static_cast<float>(i / d_iTexturesPerLine) * d_fPlaneSize;
        const auto first = static_cast<std::int32_t>(mesh->m_Vertices.size());
        mesh->m_Vertices.insert(mesh->m_Vertices.end(),
                                {Vector3(cx - width * 0.5f, cy - d_fPlaneSize * 0.5f, 0.0f),
                                 Vector3(cx + width * 0.5f, cy - d_fPlaneSize * 0.5f, 0.0f),
                                 Vector3(cx - width * 0.5f, cy + d_fPlaneSize * 0.5f, 0.0f),
                                 Vector3(cx + width * 0.5f, cy + d_fPlaneSize * 0.5f, 0.0f)});
        mesh->m_UVs.insert(mesh->m_UVs.end(), {Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f),
                                               Vector2(1.0f, 1.0f)});
        // The corners are bottom left, bottom right, top left, top right. Both triangles wind the
        // same way, so culling treats the plane as one face. Plane 1 starts at vertex 4 and uses
        // 4, 6, 5 and 6, 7, 5.
        mesh->m_Triangles.insert(mesh->m_Triangles.end(),
                                 {first, first + 2, first + 1, first + 2, first + 3, first + 1});
    }
    m_DynamicMesh = mesh;
    SceneObject& object = GetSceneObject();
    MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (filter == nullptr) {
        filter = &object.AddComponent<MeshFilter>();
    }
    filter->SetSharedMesh(m_DynamicMesh);
    MeshRenderer& renderer = GetOrAddRenderer();
    renderer.SetSharedMaterials(m_aMaterials);
    renderer.SetEnabled(true);
    m_iTextureListIndex = 0;
    m_TimeForNextTextures = Time::GetTime();
    m_bEnabled = true;
}

void Preloader::Update() {
    if (!m_bEnabled) {
        return;
    }
    const float now = Time::GetTime();
    // The comparison is strict, so the first batch waits for a frame whose time is later than
    // Trigger's.
    if (now > m_TimeForNextTextures) {
        // Counted from now, so a long frame delays the later batches rather than bunching them.
        m_TimeForNextTextures = now + d_fGapBetweenRenders;
        if (!AddNextBatch()) {
            GetOrAddRenderer().SetEnabled(false);
            m_bEnabled = false;
        }
    }
}

bool Preloader::AddNextBatch() {
    const int total = static_cast<int>(TexturesToPreload.size());
    const int count = std::min(d_iTexturesPerBatch, total - m_iTextureListIndex);
    if (count <= 0) {
        m_iTextureListIndex = total;
        return false;
    }
    for (int j = 0; j < count && j < static_cast<int>(m_aMaterials.size()); ++j) {
        const std::shared_ptr<Texture>& texture =
            TexturesToPreload[static_cast<std::size_t>(m_iTextureListIndex + j)];
        // In a short last batch the remaining planes keep the textures of the batch before.
        m_aMaterials[static_cast<std::size_t>(j)]->m_Textures["_MainTex"] = texture ? texture->GetName() : "";
    }
    m_iTextureListIndex += count;
    return true;
}

void Preloader::AddTexturesToPreloadList(const std::vector<std::shared_ptr<Texture>>& textures) {
    for (const std::shared_ptr<Texture>& texture : textures) {
        if (texture == nullptr) {
            continue;
        }
        // The search also covers entries added earlier in this loop, so a name repeated in the
        // argument is added once.
        const bool listed =
            std::any_of(TexturesToPreload.begin(), TexturesToPreload.end(),
                        [&](const auto& t) { return t != nullptr && t->GetName() == texture->GetName(); });
        if (!listed) {
            TexturesToPreload.push_back(texture);
        }
    }
}

MeshRenderer& Preloader::GetOrAddRenderer() {
    SceneObject& object = GetSceneObject();
    MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    return renderer != nullptr ? *renderer : object.AddComponent<MeshRenderer>();
}

}  // namespace zp
