// The orthographic camera the widget tests press through: it sees one layer of a screen of the
// given pixel size, one world unit a pixel, and is registered with the engine's touch screen.
#pragma once

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace zp {

inline Camera& AddScreenTouchCamera(World& world, float width, float height, int layer) {
    SceneObject& cameraObject = world.CreateObject("TouchCamera");
    cameraObject.GetTransform().SetPosition({width / 2.0f, height / 2.0f, -10.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(height / 2.0f);
    camera.SetNearClipPlane(0.1f);
    camera.SetFarClipPlane(100.0f);
    camera.SetCullingMask(1 << layer);
    Engine::ms_TouchScreen->TouchCameraAdd(&camera, 1 << layer);
    return camera;
}

}  // namespace zp
