/*
 * Constructs a scene and lists its root objects.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/SceneObject.h"

namespace zp {

Scene::Scene(World& world, std::string name, int buildIndex, EKind kind)
    : m_World(&world), m_Name(std::move(name)), m_BuildIndex(buildIndex), m_Kind(kind) {}

Scene::~Scene() = default;

// The result is a snapshot of non-owning pointers, so adding a root does not disturb a caller's
// loop.
std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(m_Roots.size());
    for (const auto& root : m_Roots) {
        roots.push_back(root.get());
    }
    return roots;
}

}  // namespace zp
