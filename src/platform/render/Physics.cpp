/*
 * Answers ray casts by a linear walk over a process-wide list of registered colliders. Each
 * candidate must be active, not about to be destroyed and on a layer in the mask before its own
 * shape test runs. The list holds plain pointers and owns nothing, so a collider must be
 * unregistered before it goes away.
 */
#include "platform/render/Physics.h"

#include "platform/render/Collider.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace zp {

namespace {

std::vector<Collider*>& Colliders() {
    // Built on first use, so registration does not depend on the start-up order of other statics.
    static std::vector<Collider*> colliders;
    return colliders;
}

bool Castable(const Collider& collider, std::int32_t layerMask) {
    return collider.IsActiveAndEnabled() && !collider.IsDestroyPending() &&
           Physics::LayerInMask(collider.GetSceneObject().GetLayer(), layerMask);
}

}  // namespace

bool Physics::LayerInMask(int layer, std::int32_t layerMask) {
    // Shifting a 32-bit value by 32 or more, or by a negative amount, is undefined, so such layers
    // match no mask. The unsigned types keep bit 31 usable. Layer 2 tests bit 4, which the default
    // mask has cleared.
    if (layer < 0 || layer >= 32) {
        return false;
    }
    return (static_cast<std::uint32_t>(layerMask) & (1u << static_cast<unsigned>(layer))) != 0;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::int32_t layerMask) {
    bool found = false;
    RaycastHit best;
    for (Collider* collider : Colliders()) {
        RaycastHit candidate;
        if (Castable(*collider, layerMask) && collider->Raycast(ray, maxDistance, candidate) &&
            (!found || candidate.distance < best.distance)) {
            best = candidate;
            found = true;
        }
    }
    // On a miss the caller's hit keeps its previous contents.
    if (found) {
        hit = best;
    }
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::int32_t layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* collider : Colliders()) {
        RaycastHit candidate;
        if (Castable(*collider, layerMask) && collider->Raycast(ray, maxDistance, candidate)) {
            hits.push_back(candidate);
        }
    }
    // A stable sort leaves equal distances in registration order, so the first entry agrees with
    // Raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

void Physics::Register(Collider& collider) {
    auto& colliders = Colliders();
    // Registering twice keeps one entry; a duplicate would be reported twice by RaycastAll.
    if (std::find(colliders.begin(), colliders.end(), &collider) == colliders.end()) {
        colliders.push_back(&collider);
    }
}

void Physics::Unregister(Collider& collider) {
    std::erase(Colliders(), &collider);
}

std::size_t Physics::GetColliderCount() {
    return Colliders().size();
}

}  // namespace zp
