/*
 * Aligns an object with a camera by direction alone, so the distance and position of the camera
 * play no part. Creation settles which camera to use, and the late update then does nothing while
 * that handle is empty.
 */
#include "app/fitting/LookAtCamera.h"

#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace zp {

void LookAtCamera::Awake() {
    // A camera that is already set wins over the name.
    if (m_CameraToLookAtIfUsedOnGameInstance.Get() != nullptr ||
        m_NameOfCameraToLookAtIfUsedOnTemplate.empty()) {
        return;
    }
    if (SceneObject* object = GetWorld().FindObject(m_NameOfCameraToLookAtIfUsedOnTemplate)) {
        m_CameraToLookAtIfUsedOnGameInstance = object->GetComponent<Camera>();
    }
}

void LookAtCamera::LateUpdate() {
    Camera* camera = m_CameraToLookAtIfUsedOnGameInstance.Get();
    if (camera == nullptr) {
        return;
    }
    Transform& transform = GetTransform();
    // Roll: the rotation about the forward axis in the engine's z, x, y Euler decomposition.
    const float roll = transform.GetRotation().EulerAngles().z;
    // The target lies one unit from the object along the camera's negative z axis.
    const Vector3 target =
        transform.GetPosition() + camera->GetTransform().GetRotation() * Vector3(0.0f, 0.0f, -1.0f);
    transform.LookAt(target, Vector3::Up());
    // Multiplying on the right turns the object about its own z axis, so the facing direction
    // stays as LookAt set it.
    transform.SetLocalRotation(transform.GetLocalRotation() *
                               Quaternion::AngleAxis(roll, Vector3(0.0f, 0.0f, 1.0f)));
}

}  // namespace zp
