// A camera: orthographic (half-height orthographicSize) or perspective (vertical field of view),
// near and far clip planes, a viewport rectangle in screen fractions, a depth and a culling mask.
// It looks along its object's +z with +y up; its pixel rectangle is the viewport times the
// platform screen size. Converts between screen pixels (origin bottom left), viewport fractions
// and world points, and makes the ray through a screen point. A camera whose viewport has no
// pixels maps every screen point outside its viewport. Owned by its object; enabled cameras are
// listed in the order they were enabled. Before drawing its layers a camera clears its viewport
// to its background colour and depth, clears depth only, or leaves both as earlier cameras left
// them.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace zp {

class Camera : public CloneableComponent<Camera>, public BuiltInComponent {
public:
    enum class EClearFlags { eSolidColor, eDepth, eNothing };

    Camera() = default;
    ~Camera() override;

    bool IsOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float distance) { m_NearClipPlane = distance; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float distance) { m_FarClipPlane = distance; }
    // Viewport in fractions of the screen.
    const Rect& GetRect() const { return m_Rect; }
    void SetRect(const Rect& rect) { m_Rect = rect; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    std::int32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(std::int32_t mask) { m_CullingMask = mask; }
    EClearFlags GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(EClearFlags flags) { m_ClearFlags = flags; }
    const Color& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const Color& colour) { m_BackgroundColor = colour; }
    // Whether objects on the layer (0..31) are drawn by this camera.
    bool SeesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(m_CullingMask) >> layer & 1u) != 0;
    }
    // Width / height of the pixel rectangle unless set; 1 for a rectangle without height.
    float GetAspect() const;
    void SetAspect(float aspect) { m_AspectOverride = aspect; }
    void ResetAspect() { m_AspectOverride = 0.0f; }

    Rect GetPixelRect() const;

    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // z of the result is the distance in front of the camera along its forward axis.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // z of the argument is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The ray from the near plane through the point (z ignored).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // For drawing: camera space looks down -z, clip space is [-1, 1].
    Matrix4x4 GetWorldToCameraMatrix() const;
    Matrix4x4 GetProjectionMatrix() const;

    // Enabled cameras on active objects, in the order they were enabled; by depth for drawing.
    static const std::vector<Camera*>& GetAllCameras();
    static std::vector<Camera*> GetAllCamerasByDepth();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The camera-local point of a viewport point at a distance in front of the camera.
    Vector3 ViewportToLocal(const Vector3& viewport) const;

    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;
    Rect m_Rect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_Depth = 0.0f;
    std::int32_t m_CullingMask = ~0;
    float m_AspectOverride = 0.0f;
    EClearFlags m_ClearFlags = EClearFlags::eSolidColor;
    Color m_BackgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
};

}  // namespace zp
