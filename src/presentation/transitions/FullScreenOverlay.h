// Builds what the darkener and the wipe draw: a quad that covers any screen, on a layer of its
// own, seen only by an orthographic camera drawn over the cameras below it. The camera starts
// off; the overlay's component switches it and the quad on while it shows. The objects belong
// to the scene object they are built under.
#pragma once

#include <memory>
#include <string>

namespace zp {

class Camera;
class Material;
class SceneObject;
class World;

class FullScreenOverlay {
public:
    // The darkener is drawn over the pop-ups' table and under the boxes; the wipe over all.
    static constexpr int d_DarkenerLayer = 29;
    static constexpr int d_WipeLayer = 30;
    static constexpr float d_DarkenerCameraDepth = 40.0f;
    static constexpr float d_WipeCameraDepth = 60.0f;

    // Adds the quad's mesh and renderer (with material) to object and a camera as its child
    // template; object must be a template or a scene object of world. Returns the camera.
    static Camera& Build(World& world, SceneObject& object, int layer, float cameraDepth,
                         std::shared_ptr<Material> material);
    // A blended, unlit material of that colour.
    static std::shared_ptr<Material> MakeMaterial(const std::string& name, float r, float g, float b,
                                                  float a);
};

}  // namespace zp
