/*
 * Stores position, rotation and scale relative to the parent and derives the world matrix and
 * world rotation from them on demand. Setters write local values and mark the subtree dirty; reads
 * of world values recompute first when the flag is set. World setters convert into the parent's
 * space and end in the local setters. Parent and child links are read from the owning SceneObject,
 * and changes to them go through the World.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace zp {

const std::shared_ptr<LifeToken>& Transform::GetLifeToken() const {
    return m_Object->GetLifeToken();
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are all dirty already, so the walk can stop there.
    if (m_Dirty) {
        return;
    }
    m_Dirty = true;
    for (const auto& child : m_Object->m_Children) {
        child->m_Transform.MarkDirty();
    }
}

void Transform::Recompute() const {
    Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    if (m_Object->m_Parent != nullptr) {
        const Transform& parent = m_Object->m_Parent->m_Transform;
        // This call must precede the read of the parent's m_WorldRotation below, because it
        // refreshes both cached values if they are stale. It also cleans the ancestors before this
        // transform, which keeps the rule MarkDirty relies on: nothing below a dirty transform is
        // clean.
        m_LocalToWorld = parent.GetLocalToWorldMatrix() * local;
        m_WorldRotation = parent.m_WorldRotation * m_LocalRotation;
    } else {
        m_LocalToWorld = local;
        m_WorldRotation = m_LocalRotation;
    }
    m_Dirty = false;
}

const Matrix4x4& Transform::GetLocalToWorldMatrix() const {
    if (m_Dirty) {
        Recompute();
    }
    return m_LocalToWorld;
}

void Transform::SetLocalPosition(const Vector3& position) {
    m_LocalPosition = position;
    m_Dirty = false;  // force the walk: children must hear of it even when we were dirty
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    m_LocalRotation = rotation;
    m_Dirty = false;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_LocalScale = scale;
    m_Dirty = false;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    m_LocalPosition = position;
    m_LocalRotation = rotation;
    m_Dirty = false;
    MarkDirty();
}

Vector3 Transform::GetPosition() const {
    return GetLocalToWorldMatrix().GetPosition();
}

void Transform::SetPosition(const Vector3& position) {
    Transform* parent = GetParent();
    // With an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored
    // as (2, 0, 0).
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::GetRotation() const {
    if (m_Dirty) {
        Recompute();
    }
    return m_WorldRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    Transform* parent = GetParent();
    // World rotation is parent times local, so local is the parent's inverse times world: with the
    // parent at 90 degrees about Y and 120 requested, 30 is stored.
    SetLocalRotation(parent != nullptr ? Quaternion::Inverse(parent->GetRotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    Transform* parent = GetParent();
    if (parent == nullptr) {
        SetLocalPositionAndRotation(position, rotation);
        return;
    }
    SetLocalPositionAndRotation(parent->InverseTransformPoint(position),
                                Quaternion::Inverse(parent->GetRotation()) * rotation);
}

Vector3 Transform::GetLossyScale() const {
    // Undo the world rotation; what stays on the diagonal is the scale along our own axes.
    Matrix4x4 scaleOnly = Matrix4x4::Rotate(Quaternion::Inverse(GetRotation())) * GetLocalToWorldMatrix();
    // Without rotations, a parent scale of 2 and an own scale of 3 give 6. A rotated child under a
    // non-uniformly scaled parent also has shear off the diagonal, which is dropped here.
    return {scaleOnly(0, 0), scaleOnly(1, 1), scaleOnly(2, 2)};
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return GetLocalToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return GetWorldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return GetRotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(GetRotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return GetLocalToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return GetWorldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& offset, ESpace space) {
    // A self-space offset is turned but not scaled, so (1, 0, 0) on an unrotated object of scale 2
    // moves it one world unit, not two.
    Vector3 worldOffset = space == ESpace::eSelf ? TransformDirection(offset) : offset;
    SetPosition(GetPosition() + worldOffset);
}

void Transform::Rotate(const Vector3& eulerDegrees, ESpace space) {
    Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (space == ESpace::eSelf) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(m_LocalRotation * turn);
    } else {
        Quaternion world = GetRotation();
        SetRotation(turn * world);
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 forward = target - GetPosition();
    // A target at the object's own position gives no direction to face, so the rotation stays as
    // it was.
    if (forward.SqrMagnitude() == 0.0f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(forward, up));
}

Transform* Transform::GetParent() const {
    return m_Object->m_Parent != nullptr ? &m_Object->m_Parent->m_Transform : nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    return m_Object->GetWorld().Reparent(*m_Object, parent != nullptr ? &parent->GetSceneObject() : nullptr,
                                         worldPositionStays);
}

std::size_t Transform::GetChildCount() const {
    return m_Object->m_Children.size();
}

Transform* Transform::GetChild(std::size_t index) const {
    if (index >= m_Object->m_Children.size()) {
        return nullptr;
    }
    return &m_Object->m_Children[index]->m_Transform;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        std::size_t slash = path.find('/');
        // For "a/b" the first pass takes "a" and leaves "b"; the second finds no slash, takes the
        // whole remainder and empties path, which ends the loop.
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : current->m_Object->m_Children) {
            if (child->GetName() == name) {
                // The first child of that name is followed; if the rest of the path fails under
                // it, later namesakes are not tried.
                next = &child->m_Transform;
                break;
            }
        }
        current = next;
    }
    // Still at the start means the path was empty, which counts as not found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

std::size_t Transform::GetSiblingIndex() const {
    return m_Object->GetWorld().GetSiblingIndex(*m_Object);
}

void Transform::SetSiblingIndex(std::size_t index) {
    m_Object->GetWorld().SetSiblingIndex(*m_Object, index);
}

void Transform::SetAsLastSibling() {
    // The cast turns -1 into the largest std::size_t, an index past any sibling.
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

Transform& Transform::GetRoot() {
    SceneObject* object = m_Object;
    while (object->m_Parent != nullptr) {
        object = object->m_Parent;
    }
    return object->m_Transform;
}

bool Transform::IsChildOf(const Transform& parent) const {
    // The walk starts at the object itself, so a transform counts as its own child, and deeper
    // descendants count too.
    for (const SceneObject* object = m_Object; object != nullptr; object = object->m_Parent) {
        if (object == parent.m_Object) {
            return true;
        }
    }
    return false;
}

}  // namespace zp
