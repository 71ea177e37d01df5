// The correspondence between the objects and components of a template tree and those of its
// copy, handed to Component::RemapReferences so a copied component can point at the copy's
// own objects (a field naming a child of the template names the copy's child). Pointers to
// anything outside the copied tree map to themselves. Lives only during one Instantiate.
#pragma once

#include "platform/scene/Handle.h"

#include <map>
#include <type_traits>

namespace zp {

class Component;
class SceneObject;
class Transform;

class CloneMap {
public:
    void Add(const SceneObject& original, SceneObject& copy) { m_Objects[&original] = &copy; }
    void Add(const Component& original, Component& copy) { m_Components[&original] = &copy; }

    SceneObject* Map(const SceneObject* original) const;
    Transform* Map(const Transform* original) const;
    Component* Map(const Component* original) const;

    // For component types: the copy of a component of the tree, cast back to its own type.
    template <class T>
    requires std::is_base_of_v<Component, T> T* Map(const T* original) const {
        return static_cast<T*>(Map(static_cast<const Component*>(original)));
    }
    template <class T>
    Handle<T> Map(const Handle<T>& original) const {
        T* target = original.Get();
        return target == nullptr ? Handle<T>() : Handle<T>(Map(target));
    }

    bool Contains(const SceneObject* original) const { return m_Objects.count(original) != 0; }

private:
    std::map<const SceneObject*, SceneObject*> m_Objects;
    std::map<const Component*, Component*> m_Components;
};

}  // namespace zp
