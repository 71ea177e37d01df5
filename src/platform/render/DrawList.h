// One frame's drawing, built from the scene and handed to a renderer: a pass per enabled camera in
// depth order (its pixel rectangle, clear mode, view and projection), each with the draws of the
// renderers on the layers it sees, one per sub-mesh with a material, opaque ones first and blended
// ones from back to front. Components that draw camera-facing quads (BillboardSource: the live
// particles) add one blended draw each, a mesh of their quads facing that camera with their
// colours, drawn with their material or a plain blended one carrying their "_Fade".
// Lighting is the main light and the ambient colour. Headless: a window backend submits it, tests
// read it. Rebuilt each frame by its owner; main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zp {

class Material;
class Mesh;
class World;

class DrawList {
public:
    struct Draw {
        const Mesh* m_Mesh = nullptr;
        const Material* m_Material = nullptr;
        std::size_t m_SubMesh = 0;
        Matrix4x4 m_LocalToWorld;
        // Distance along the camera's forward axis, for the order of blended draws.
        float m_ViewDepth = 0.0f;
    };
    struct Pass {
        const Camera* m_Camera = nullptr;
        Rect m_PixelRect;
        Camera::EClearFlags m_ClearFlags = Camera::EClearFlags::eSolidColor;
        Color m_BackgroundColor;
        Matrix4x4 m_WorldToCamera;
        Matrix4x4 m_Projection;
        std::vector<Draw> m_Draws;
    };

    // Drawn after the opaque draws, blended, without depth writes: render queues from half way
    // between the opaque and transparent queues up.
    static bool IsBlended(const Material& material);

    // Rebuilds the passes from the enabled cameras and the world's active renderers.
    void Build(const World& world);

    const std::vector<Pass>& GetPasses() const { return m_Passes; }
    const Vector3& GetLightDirection() const { return m_LightDirection; }
    const Color& GetLightColor() const { return m_LightColor; }
    const Color& GetAmbientColor() const { return m_AmbientColor; }

private:
    void AddBillboards(const World& world, Pass& pass, std::size_t& used);

    std::vector<Pass> m_Passes;
    // The quads' meshes and fall-back materials, one a draw, kept from frame to frame (never
    // shrunk, so a mesh's revision only grows for the renderer's upload cache).
    std::vector<std::shared_ptr<Mesh>> m_BillboardMeshes;
    std::vector<std::shared_ptr<Material>> m_BillboardMaterials;
    Vector3 m_LightDirection{0.0f, -1.0f, 0.0f};
    Color m_LightColor = Color::Black();
    Color m_AmbientColor = Color::White();
};

}  // namespace zp
