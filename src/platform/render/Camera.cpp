/*
 * Maps points between screen pixels, viewport fractions and world space, and supplies the rays and
 * matrices of the same view. Screen conversions go through the viewport form, and ViewportToLocal
 * does the unprojection that world points and rays share. The object's position and rotation place
 * the view; its own scale is left out. Enabling and disabling keep the shared camera list current,
 * and the depth order is sorted from a copy of it.
 */
#include "platform/render/Camera.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/EnabledComponents.h"
#include "platform/scene/Transform.h"
#include "platform/screen/Screen.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// A screen coordinate as a fraction of a pixel span; a span without pixels sees nothing.
float ToFraction(float value, float start, float span) {
    // The -1 lies outside the 0 to 1 range of a viewport, so such a point counts as off the
    // camera.
    return span > 0.0f ? (value - start) / span : -1.0f;
}

}  // namespace

Camera::~Camera() {
    // Covers a camera destroyed without OnDisable, whose pointer would otherwise stay in the list;
    // it also runs when OnDisable has already removed the camera.
    EnabledComponents<Camera>::Remove(this);
}

void Camera::OnEnable() {
    EnabledComponents<Camera>::Add(this);
}

void Camera::OnDisable() {
    EnabledComponents<Camera>::Remove(this);
}

const std::vector<Camera*>& Camera::GetAllCameras() {
    return EnabledComponents<Camera>::Get();
}

std::vector<Camera*> Camera::GetAllCamerasByDepth() {
    std::vector<Camera*> sorted = EnabledComponents<Camera>::Get();
    // The sort must be stable so that cameras of equal depth stay in the order they were enabled.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Camera* a, const Camera* b) { return a->m_Depth < b->m_Depth; });
    return sorted;
}

Rect Camera::GetPixelRect() const {
    float width = static_cast<float>(Screen::GetWidth());
    float height = static_cast<float>(Screen::GetHeight());
    // The viewport is clipped to the screen, as a display would.
    float xMin = Mathf::Clamp01(m_Rect.xMin());
    float xMax = Mathf::Clamp01(m_Rect.xMax());
    float yMin = Mathf::Clamp01(m_Rect.yMin());
    float yMax = Mathf::Clamp01(m_Rect.yMax());
    // The edges are clamped, not the width: edges at -0.25 and 0.75 on a screen 800 pixels wide
    // give a rectangle from 0 to 600. A viewport wholly off the screen shrinks to no pixels.
    return {xMin * width, yMin * height, (xMax - xMin) * width, (yMax - yMin) * height};
}

float Camera::GetAspect() const {
    // Zero or a negative override counts as unset.
    if (m_AspectOverride > 0.0f) {
        return m_AspectOverride;
    }
    Rect pixels = GetPixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect pixels = GetPixelRect();
    return {ToFraction(screen.x, pixels.x, pixels.width), ToFraction(screen.y, pixels.y, pixels.height),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect pixels = GetPixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

// Fractions from 0 to 1 become -1 to 1 and are scaled by the view's half extents, which in
// perspective grow with the distance. At 60 degrees, aspect 2 and distance 10, the right edge lies
// at 0.577 * 2 * 10, about 11.5.
Vector3 Camera::ViewportToLocal(const Vector3& viewport) const {
    float ndcX = viewport.x * 2.0f - 1.0f;
    float ndcY = viewport.y * 2.0f - 1.0f;
    float aspect = GetAspect();
    if (m_Orthographic) {
        return {ndcX * m_OrthographicSize * aspect, ndcY * m_OrthographicSize, viewport.z};
    }
    float halfHeight = std::tan(m_FieldOfView * Mathf::Deg2Rad * 0.5f);
    return {ndcX * halfHeight * aspect * viewport.z, ndcY * halfHeight * viewport.z, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * ViewportToLocal(viewport);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Undoes ViewportToWorldPoint. With orthographic size 5 and aspect 2 the half width is 10, so a
// local x of 5 gives 0.75. Behind a perspective camera the half extents turn negative and mirror x
// and y, so a caller must check the sign of z before using them.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& transform = GetTransform();
    Vector3 local = Quaternion::Inverse(transform.GetRotation()) * (world - transform.GetPosition());
    float aspect = GetAspect();
    float halfWidth;
    float halfHeight;
    if (m_Orthographic) {
        halfHeight = m_OrthographicSize;
        halfWidth = m_OrthographicSize * aspect;
    } else {
        float tanHalf = std::tan(m_FieldOfView * Mathf::Deg2Rad * 0.5f);
        // A point in the camera's own plane has no place on the screen; keep it finite.
        float depth = std::fabs(local.z) > 1e-20f ? local.z : 1e-20f;
        halfHeight = tanHalf * depth;
        halfWidth = halfHeight * aspect;
    }
    // A view without width or height puts the point in the middle instead of dividing by zero.
    float x = halfWidth != 0.0f ? (local.x / halfWidth + 1.0f) * 0.5f : 0.5f;
    float y = halfHeight != 0.0f ? (local.y / halfHeight + 1.0f) * 0.5f : 0.5f;
    return {x, y, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform& transform = GetTransform();
    Quaternion rotation = transform.GetRotation();
    Vector3 nearLocal = ViewportToLocal({viewport.x, viewport.y, m_NearClipPlane});
    Vector3 origin = transform.GetPosition() + rotation * nearLocal;
    // Orthographic rays all run parallel to the forward axis. In perspective the eye is the local
    // origin, so the near-plane point is itself the direction.
    Vector3 direction = m_Orthographic ? rotation * Vector3::Forward() : rotation * nearLocal;
    // A near distance of 0 would give a zero direction and a negative one would point backwards,
    // so the direction is taken at distance 1.
    if (!m_Orthographic && m_NearClipPlane <= 0.0f) {
        direction = rotation * ViewportToLocal({viewport.x, viewport.y, 1.0f});
    }
    return Ray(origin, direction);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::GetWorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    Matrix4x4 cameraToWorld =
        Matrix4x4::TRS(transform.GetPosition(), transform.GetRotation(), Vector3::One());
    // The flip stands on the left so that it acts after the inverse: a point 10 units ahead ends
    // at z = -10.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.Inverse();
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    float aspect = GetAspect();
    if (m_Orthographic) {
        // The same half extents as in ViewportToLocal, so that what is drawn lines up with the
        // points and rays computed there.
        float halfWidth = m_OrthographicSize * aspect;
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize,
                                m_NearClipPlane, m_FarClipPlane);
    }
    return Matrix4x4::Perspective(m_FieldOfView, aspect, m_NearClipPlane, m_FarClipPlane);
}

}  // namespace zp
