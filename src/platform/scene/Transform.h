// The placement of a scene object and its place in the hierarchy. Part of its SceneObject
// (one each, never detached); hand out a Handle<Transform> or the object's handle to keep.
// Local position, rotation and scale are relative to the parent; world values are derived:
// position through the parent's local-to-world matrix, rotation as the product of the local
// rotations from the root down, and the lossy scale as the scale part of the world matrix.
// World matrices are cached and recomputed after a change anywhere above. SetParent keeps the
// world placement by default (position and rotation exactly up to rounding; scale exactly
// when no rotated parent scales unevenly).
#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"

#include <memory>
#include <string_view>

namespace zp {

class SceneObject;

class Transform {
public:
    enum class ESpace { eSelf, eWorld };

    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return *m_Object; }
    const std::shared_ptr<LifeToken>& GetLifeToken() const;

    // Local placement.
    const Vector3& GetLocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& GetLocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& GetLocalScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& scale);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 GetLocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // World placement.
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& position);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The overall scale in world space.
    Vector3 GetLossyScale() const;
    Vector3 GetForward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 GetUp() const { return GetRotation() * Vector3::Up(); }
    Vector3 GetRight() const { return GetRotation() * Vector3::Right(); }

    const Matrix4x4& GetLocalToWorldMatrix() const;
    Matrix4x4 GetWorldToLocalMatrix() const { return GetLocalToWorldMatrix().Inverse(); }

    // Conversions: points take position, rotation and scale; directions rotation only;
    // vectors rotation and scale.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // Moves by the offset in its own axes (eSelf) or in world axes.
    void Translate(const Vector3& offset, ESpace space = ESpace::eSelf);
    // Turns by Euler angles (degrees) about its own axes (eSelf) or the world axes.
    void Rotate(const Vector3& eulerDegrees, ESpace space = ESpace::eSelf);
    // Turns so the forward axis points at the target, with up as the up hint.
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());

    // Hierarchy.
    Transform* GetParent() const;
    // Appends this object to the parent's children (nullptr: a root of its current scene).
    // Moves it into the parent's scene. Returns false (nothing changes) for a parent that is
    // this object or one of its descendants, or one across the template/live divide.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t GetChildCount() const;
    Transform* GetChild(std::size_t index) const;
    // A descendant by name or by a path of names separated by '/', inactive ones included.
    Transform* Find(std::string_view path) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& GetRoot();
    // True for itself and for any descendant of parent.
    bool IsChildOf(const Transform& parent) const;

private:
    friend class SceneObject;
    friend class World;

    explicit Transform(SceneObject& object) : m_Object(&object) {}
    void MarkDirty();
    void Recompute() const;

    SceneObject* m_Object;
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale{1.0f, 1.0f, 1.0f};
    mutable Matrix4x4 m_LocalToWorld;
    mutable Quaternion m_WorldRotation;
    mutable bool m_Dirty = true;
};

}  // namespace zp
