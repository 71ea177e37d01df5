#include "screens/backgrounds/AtlasTileSetter.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "profile/textures/AtlasManager.h"

namespace zp {

const AtlasManager* AtlasTileSetter::ms_AtlasManager = nullptr;

void AtlasTileSetter::Awake() {
    if (m_TileName.empty()) {
        return;
    }
    const AtlasManager& atlas = ms_AtlasManager != nullptr ? *ms_AtlasManager : AtlasManager::GetInstance();
    const int tile = atlas.FindTile(m_TileName);
    const std::shared_ptr<Texture> texture = tile >= 0 ? atlas.GetTexture(tile) : nullptr;
    if (texture == nullptr) {
        return;
    }
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) {
        if (std::shared_ptr<Material> material = renderer->GetMaterial()) {
            material->SetTexture(Material::d_MainTex, Texture2D::CopyOf(*texture));
        }
    }
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->GetSharedMesh()) {
        return;
    }
    // Bottom-left, bottom-right, top-left, top-right. Each vertex keeps its place in the picture:
    // its 0..1 coordinates are carried into the tile's rectangle, whatever order the mesh lists
    // its corners in. The mesh is a copy: built-in meshes are shared by every holder.
    const std::array<Vector2, 4> uvs = atlas.GetUVs(tile);
    std::shared_ptr<Mesh> mesh = filter->GetSharedMesh()->Copy();
    for (Vector2& uv : mesh->m_UVs) {
        const Vector2 bottom = uvs[0] + (uvs[1] - uvs[0]) * uv.x;
        const Vector2 top = uvs[2] + (uvs[3] - uvs[2]) * uv.x;
        uv = bottom + (top - bottom) * uv.y;
    }
    mesh->MarkModified();
    filter->SetSharedMesh(std::move(mesh));
}

}  // namespace zp
