// Ray casts against the colliders that are enabled on active objects, filtered by a mask of
// object layers. Colliders register themselves while enabled; the closest hit within the length
// wins, and between equally close hits the collider registered first. Process-wide, main thread.
#pragma once

#include "platform/math/Mathf.h"
#include "platform/render/Ray.h"
#include "platform/render/RaycastHit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zp {

class Collider;

class Physics {
public:
    static constexpr std::int32_t d_IgnoreRaycastLayer = 2;
    static constexpr std::int32_t d_AllLayers = ~0;
    static constexpr std::int32_t d_DefaultRaycastLayers = ~(1 << d_IgnoreRaycastLayer);

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        std::int32_t layerMask = d_DefaultRaycastLayers);
    // Every hit within the length, closest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              std::int32_t layerMask = d_DefaultRaycastLayers);

    static void Register(Collider& collider);
    static void Unregister(Collider& collider);
    static std::size_t GetColliderCount();

    static bool LayerInMask(int layer, std::int32_t layerMask);
};

}  // namespace zp
