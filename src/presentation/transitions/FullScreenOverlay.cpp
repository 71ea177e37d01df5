/*
 * Builds a screen-covering quad and the orthographic camera that alone is meant to see it. The
 * quad goes on the given object and the camera on a child one unit in front, tied together by the
 * layer: the object is put on it and the camera's culling mask holds nothing else. Camera depth
 * then decides what the overlay is drawn over.
 */
#include "presentation/transitions/FullScreenOverlay.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace zp {

namespace {

// The camera sees 2 units of height; a quad this wide covers every screen up to 8:1.
constexpr float d_CameraHalfHeight = 1.0f;
constexpr float d_QuadHalfSize = 8.0f;
constexpr float d_CameraDistance = 1.0f;

// Made on first use and shared by every overlay, so a change to this mesh would show in all of
// them.
std::shared_ptr<Mesh> CoverQuad() {
    static const std::shared_ptr<Mesh> quad = [] {
        auto mesh = std::make_shared<Mesh>("FullScreenOverlay");
        const float h = d_QuadHalfSize;
        mesh->m_Vertices = {{-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}, {h, -h, 0.0f}};
        // The normals point to -z, the side on which Build places the camera.
        mesh->m_Normals.assign(4, Vector3(0.0f, 0.0f, -1.0f));
        mesh->m_UVs = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        mesh->m_Triangles = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateBounds();
        return mesh;
    }();
    return quad;
}

}  // namespace

std::shared_ptr<Material> FullScreenOverlay::MakeMaterial(const std::string& name, float r, float g, float b,
                                                          float a) {
    auto material = std::make_shared<Material>(name, "Unlit");
    material->m_Color = Color(r, g, b, a);
    material->m_RenderQueue = Material::d_RenderQueueTransparent;
    return material;
}

Camera& FullScreenOverlay::Build(World& world, SceneObject& object, int layer, float cameraDepth,
                                 std::shared_ptr<Material> material) {
    object.SetLayer(layer);
    object.AddComponent<MeshFilter>().SetSharedMesh(CoverQuad());
    object.AddComponent<MeshRenderer>().SetSharedMaterials({std::move(material)});

    const std::string cameraName = object.GetName() + "Camera";
    // The camera object is made the same kind as its parent, template under template and live
    // object under live object.
    SceneObject& cameraObject =
        object.IsTemplate() ? world.CreateTemplate(cameraName) : world.CreateObject(cameraName);
    cameraObject.GetTransform().SetParent(&object.GetTransform(), false);
    cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -d_CameraDistance});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(d_CameraHalfHeight);
    // The quad lies 1 unit from the camera, between the clip planes at 0.1 and 2.
    camera.SetNearClipPlane(0.1f);
    camera.SetFarClipPlane(2.0f * d_CameraDistance);
    camera.SetDepth(cameraDepth);
    camera.SetCullingMask(1 << layer);
    // Clearing only depth keeps the picture drawn by lower cameras, which the blended quad must
    // show through, while their depth values cannot hide the quad.
    camera.SetClearFlags(Camera::EClearFlags::eDepth);
    camera.SetEnabled(false);
    return camera;
}

}  // namespace zp
