// A scene object: a named node of a scene's hierarchy with a Transform, a layer, a tag, an
// active flag and an ordered list of components. Owned by its parent object, or by its scene
// when it is a root; made only by the World (CreateObject, CreateTemplate, Instantiate) and
// destroyed by it (Destroy at the end of the frame, or with its scene).
// Active in hierarchy = active self and the parent active in hierarchy, in a live scene
// (objects of the template store are never active in the hierarchy). Children keep the order
// in which they were added unless the sibling index is changed.
#pragma once

#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zp {

class Component;
class Scene;
class World;

class SceneObject {
public:
    static constexpr int d_LayerCount = 32;

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& GetTag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int GetLayer() const { return m_Layer; }
    // Layers outside 0..31 are ignored.
    void SetLayer(int layer);

    bool IsActiveSelf() const { return m_ActiveSelf; }
    bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
    // Sends Awake/OnEnable or OnDisable to the components whose activity changes, at once.
    void SetActive(bool active);

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    SceneObject* GetParent() const { return m_Parent; }
    std::size_t GetChildCount() const { return m_Children.size(); }
    SceneObject& GetChild(std::size_t index) const { return *m_Children[index]; }

    Scene& GetScene() const { return *m_Scene; }
    World& GetWorld() const { return *m_World; }
    // In the template store: copied by Instantiate, never awake or updated itself.
    bool IsTemplate() const;
    bool IsDestroyPending() const { return m_DestroyPending; }
    // Requests destruction of this object and its children at the end of the frame.
    void Destroy();

    std::int64_t GetInstanceId() const { return m_InstanceId; }
    const std::shared_ptr<LifeToken>& GetLifeToken() const { return m_LifeToken; }

    // Components. AddComponent constructs T with the arguments and attaches it; on an active
    // object it is awake and enabled before AddComponent returns (unless a scene is being built).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AttachComponent(std::move(component));
        return added;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    std::size_t GetComponentCount() const { return m_Components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *m_Components[index]; }

    // The first component of type T (or derived from it) on this object, or nullptr.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first in child order. Inactive objects are
    // skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // This object and its descendants, depth first, each before its children.
    void CollectTree(std::vector<SceneObject*>& out, bool includeInactive = true);

private:
    friend class World;
    friend class Scene;
    friend class Transform;

    SceneObject(World& world, Scene& scene, std::string name);
    void AttachComponent(std::unique_ptr<Component> component);

    World* m_World;
    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_DestroyPending = false;
    bool m_BeingDestroyed = false;
    std::int64_t m_InstanceId;
    std::shared_ptr<LifeToken> m_LifeToken;
    Transform m_Transform;
    SceneObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace zp

#include "platform/scene/Component.h"

namespace zp {

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : m_Components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : m_Components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : m_Children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<SceneObject*> tree;
    const_cast<SceneObject*>(this)->CollectTree(tree, includeInactive);
    std::vector<T*> found;
    for (SceneObject* object : tree) {
        for (const auto& component : object->m_Components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object != nullptr; object = object->m_Parent) {
        if (includeInactive || object->m_ActiveInHierarchy) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace zp
