/*
 * Builds scene objects, attaches components to them and walks their subtrees. Changes of activity
 * and destruction are handed to the World, which is also told of each attached component.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace zp {

SceneObject::SceneObject(World& world, Scene& scene, std::string name)
    : m_World(&world),
      m_Scene(&scene),
      m_Name(std::move(name)),
      m_InstanceId(world.NextInstanceId()),
      m_LifeToken(std::make_shared<LifeToken>()),
      m_Transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer >= 0 && layer < d_LayerCount) {
        m_Layer = layer;
    }
}

void SceneObject::SetActive(bool active) {
    m_World->SetActive(*this, active);
}

bool SceneObject::IsTemplate() const {
    return m_Scene->GetKind() == Scene::EKind::eTemplates;
}

void SceneObject::Destroy() {
    m_World->Destroy(*this);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves component null.
    Component& added = *component;
    AttachComponent(std::move(component));
    return added;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.m_Owner = this;
    added.m_InstanceId = m_World->NextInstanceId();
    m_Components.push_back(std::move(component));
    // Told last, because the World may wake the component at once, and Awake can then already use
    // its owner, id and place in the list.
    m_World->OnComponentAttached(added);
}

void SceneObject::CollectTree(std::vector<SceneObject*>& out, bool includeInactive) {
    // An inactive object ends the walk here, so its descendants are skipped with it.
    if (!includeInactive && !m_ActiveInHierarchy) {
        return;
    }
    out.push_back(this);
    for (const auto& child : m_Children) {
        child->CollectTree(out, includeInactive);
    }
}

}  // namespace zp
