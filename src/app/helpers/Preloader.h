// Draws a list of textures sixteen at a time, one batch every 0.3 s, on a 4 × 4 grid of planes on
// its own object, so that they are ready before they are first shown. What starts a run and the
// list itself are scene data. Owned by its scene object; it owns the grid's mesh and materials.
#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace zp {

class MeshRenderer;

class Preloader : public CloneableComponent<Preloader> {
public:
    static constexpr int d_iTexturesPerLine = 4;
    static constexpr int d_iTexturesNumLines = 4;
    static constexpr float d_fGapBetweenRenders = 0.3f;
    static constexpr float d_fPlaneSize = 5.0f;

    Preloader() = default;
    // A template copy carries the list and the shader, never a run in progress.
    Preloader(const Preloader& other);

    std::vector<std::shared_ptr<Texture>> TexturesToPreload;
    std::string ShaderToUseToRenderTextures;

    // Starts a run with a new grid.
    void Trigger();
    bool IsActive() const { return m_bEnabled; }
    // Appends the textures whose names are not listed yet, in order.
    void AddTexturesToPreloadList(const std::vector<std::shared_ptr<Texture>>& textures);
    // Draws the next batch; false when nothing was left to draw.
    bool AddNextBatch();

    const std::shared_ptr<Mesh>& GetMesh() const { return m_DynamicMesh; }
    const std::vector<std::shared_ptr<Material>>& GetMaterials() const { return m_aMaterials; }
    int GetTextureListIndex() const { return m_iTextureListIndex; }

protected:
    void Awake() override { m_bEnabled = false; }
    void Update() override;

private:
    static constexpr int d_iTexturesPerBatch = d_iTexturesPerLine * d_iTexturesNumLines;

    MeshRenderer& GetOrAddRenderer();

    bool m_bEnabled = false;
    float m_TimeForNextTextures = 0.0f;
    int m_iTextureListIndex = 0;
    // One plane per material: plane i is the quad of vertices 4i..4i+3, drawn with material i.
    std::shared_ptr<Mesh> m_DynamicMesh;
    std::vector<std::shared_ptr<Material>> m_aMaterials;
};

}  // namespace zp
