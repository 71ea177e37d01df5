// An axis-aligned box in world space given by its centre and extents (half sizes): the world
// bounds of a collider. A value type.
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace zp {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(const Vector3& centerIn, const Vector3& size) : center(centerIn), extents(size * 0.5f) {}

    Vector3 GetSize() const { return extents * 2.0f; }
    Vector3 GetMin() const { return center - extents; }
    Vector3 GetMax() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    // Grows the box to take in the point.
    void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(GetMin(), point), Vector3::Max(GetMax(), point));
    }
    // Edges count as inside.
    bool Contains(const Vector3& point) const {
        Vector3 min = GetMin();
        Vector3 max = GetMax();
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
               point.z >= min.z && point.z <= max.z;
    }
};

}  // namespace zp
