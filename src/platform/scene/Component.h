// The base of everything attached to a scene object. Owned by its SceneObject; everyone else
// holds a pointer for the moment or a Handle<T> to keep.
// Life cycle, driven by the World (all on the main thread):
//   Awake        once, when the component first sits on an object active in the hierarchy
//                (at once when added to or copied onto an active object; at the end of a scene
//                build for objects the build made);
//   OnEnable     after Awake and whenever it becomes enabled on an active object;
//   Start        once, in the update step of the first frame in which it is active and enabled,
//                before any Update of that frame;
//   Update       once per frame while active and enabled; LateUpdate after every Update and
//                the routines of the frame;
//   OnDisable    when disabled, deactivated or destroyed while enabled; its routines stop;
//   OnDestroy    when destroyed, if it was ever awake (Destroy takes effect at the end of the
//                frame, after the late step);
//   OnApplicationPause(paused) and OnApplicationQuit for awake components on active objects.
// Template copies: Clone() makes the copy (CloneableComponent does it with the copy
// constructor), then RemapReferences points the copy's fields at the copied tree.
#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class SceneObject;
class Transform;
class World;

class Component {
public:
    Component();
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    // The object it is attached to (always set for a component reached through an object).
    SceneObject& GetSceneObject() const { return *m_Owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& GetName() const;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy of a live scene.
    bool IsActiveAndEnabled() const;
    bool IsDestroyPending() const { return m_DestroyPending; }
    bool IsAwake() const { return m_Awoken; }
    bool HasStarted() const { return m_Started; }

    std::int64_t GetInstanceId() const { return m_InstanceId; }
    const std::shared_ptr<LifeToken>& GetLifeToken() const { return m_LifeToken; }

    // Look-ups on the owning object, as SceneObject's.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait; refused (invalid handle, warning) unless the
    // component is active and enabled. Its routines stop when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    bool StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Requests destruction of this component at the end of the frame.
    void Destroy();

    // Template copies. The copy is not attached; its fields may still point into the original
    // tree until RemapReferences has run.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapReferences(const CloneMap& map) { (void)map; }

protected:
    // Copies the settings a template carries (the enabled flag), never the life-cycle state.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class SceneObject;

    SceneObject* m_Owner = nullptr;
    std::shared_ptr<LifeToken> m_LifeToken;
    std::int64_t m_InstanceId = 0;
    std::size_t m_LiveIndex = 0;  // slot in the World's update list, when registered
    bool m_Registered = false;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_EnableSent = false;  // OnEnable sent and no OnDisable since
    bool m_Started = false;
    bool m_DestroyPending = false;
    bool m_BeingDestroyed = false;
    bool m_ActivationDeferred = false;
};

// Implements Clone with the copy constructor of Derived: class Foo : public CloneableComponent<Foo>.
// Base is the class Derived would otherwise derive from.
template <class Derived, class Base = Component>
class CloneableComponent : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace zp

#include "platform/scene/SceneObject.h"

namespace zp {

template <class T>
T* Component::GetComponent() const {
    return m_Owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_Owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_Owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_Owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace zp
