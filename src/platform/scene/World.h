// Everything that lives in the frame loop: the loaded scenes, the persistent scene, the
// template store, every component in the order it was created, the routine scheduler and the
// queue of objects to destroy at the end of the frame. Owned by the Runtime (or by a test).
// Contract:
//  - Objects belong to a scene; new objects go to the active scene. Destroy() takes effect in
//    ProcessPendingDestruction (the end of the frame): first OnDisable for the whole tree, then
//    OnDestroy, then the objects and their handles die. DestroyImmediate does it at once.
//  - RunUpdate sends Start to every active, enabled component that has not started, then
//    Update to every started one, both in creation order; RunLateUpdate sends LateUpdate.
//    Components made during a step get their first Start and Update in the next frame.
//  - Instantiate copies an object tree with its components (named as the original, the root
//    with "(Clone)" appended); the copy is awake and enabled before Instantiate returns when it
//    lands on an active object of a live scene.
//  - MarkPersistent moves a root object into the persistent scene, which no scene load unloads.
//  - Destroying the World destroys every object (OnDisable, OnDestroy) and stops all routines.
// Main thread only.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class SceneManager;

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Scenes. The world starts with one empty loaded scene (named "", build index -1) as the
    // active scene, so objects can be made before any scene is loaded.
    Scene& GetActiveScene() const { return *m_ActiveScene; }
    void SetActiveScene(Scene& scene);
    std::vector<Scene*> GetLoadedScenes() const;
    Scene& GetPersistentScene() const { return *m_PersistentScene; }
    Scene& GetTemplateScene() const { return *m_TemplateScene; }
    Scene& CreateScene(std::string name, int buildIndex);
    // Destroys the scene's objects at once; the scene stays (empty) until RemoveScene.
    void DestroySceneObjects(Scene& scene);
    // Removes an emptied loaded scene; the active scene passes to the first scene left (a new
    // empty one when none is left).
    void RemoveScene(Scene& scene);
    // Runs builder with scene as the active scene, holding back Awake and OnEnable of whatever
    // it adds until it returns (so a build can set fields first), then sends them in the order
    // the components were added.
    void BuildScene(Scene& scene, const std::function<void(Scene&)>& builder);

    // Objects.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // An object in the template store: never awake, never updated, found only by the caller.
    SceneObject& CreateTemplate(std::string name);
    // Copies original's tree. Without a parent the copy is a root of the active scene at the
    // original's world position and rotation; with a parent it keeps the original's local
    // placement unless worldPositionStays.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr,
                             bool worldPositionStays = false);
    SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr);
    // Copies the component's object tree and returns the copy's counterpart of the component.
    template <class T>
    requires std::is_base_of_v<Component, T> T& Instantiate(const T& original, Transform* parent = nullptr) {
        CloneMap map;
        InstantiateInternal(original.GetSceneObject(), parent, false, nullptr, nullptr, map);
        return *map.Map(&original);
    }

    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    // Returns false (with a warning) for an object that is not a root of a loaded scene.
    bool MarkPersistent(SceneObject& object);

    // The first object with the name, or at the path "root/child/..." (a leading '/' is
    // allowed), in the loaded scenes in load order, then the persistent scene; depth first.
    // Only objects active in the hierarchy, unless includeInactive.
    SceneObject* FindObject(std::string_view nameOrPath, bool includeInactive = false) const;
    // Components of type T on live objects, in creation order.
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

    // Frame steps, called by the frame loop.
    void RunUpdate();
    void RunLateUpdate();
    void ProcessPendingDestruction();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // Destroys every object of every scene at once (the quit path).
    void DestroyAll();

    RoutineScheduler& GetRoutines() { return m_Routines; }

    // The scene manager that loads scenes into this world, when one is attached.
    SceneManager* GetSceneManager() const { return m_SceneManager; }
    void SetSceneManager(SceneManager* manager) { m_SceneManager = manager; }
    // Asks the frame loop to stop after the current frame.
    void RequestQuit() { m_QuitRequested = true; }
    bool IsQuitRequested() const { return m_QuitRequested; }

    std::size_t GetComponentCount() const;
    std::int64_t NextInstanceId() { return ++m_LastInstanceId; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    // Hierarchy changes (Transform and SceneObject forward here).
    bool Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays);
    std::size_t GetSiblingIndex(const SceneObject& object) const;
    void SetSiblingIndex(SceneObject& object, std::size_t index);
    std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(const SceneObject& object) const;
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void SetSceneOfTree(SceneObject& object, Scene& scene);

    // Activity and the life cycle.
    void SetActive(SceneObject& object, bool active);
    void RefreshActivity(SceneObject& object);
    void SetEnabled(Component& component, bool enabled);
    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void OnComponentAttached(Component& component);

    SceneObject& InstantiateInternal(const SceneObject& original, Transform* parent, bool worldPositionStays,
                                     const Vector3* position, const Quaternion* rotation, CloneMap& map);
    std::unique_ptr<SceneObject> CloneTree(const SceneObject& original, Scene& scene, CloneMap& map);
    void CompactComponents();

    std::vector<std::unique_ptr<Scene>> m_Scenes;  // loaded scenes, in load order
    std::unique_ptr<Scene> m_PersistentScene;
    std::unique_ptr<Scene> m_TemplateScene;
    Scene* m_ActiveScene = nullptr;

    std::vector<Component*> m_Components;  // creation order; nullptr where one was removed
    std::size_t m_RemovedComponents = 0;
    int m_IterationDepth = 0;
    int m_DeferActivation = 0;
    std::vector<Handle<Component>> m_DeferredActivations;

    std::vector<Handle<SceneObject>> m_PendingObjectDestroys;
    std::vector<Handle<Component>> m_PendingComponentDestroys;

    RoutineScheduler m_Routines;
    SceneManager* m_SceneManager = nullptr;
    bool m_QuitRequested = false;
    std::int64_t m_LastInstanceId = 0;
};

template <class T>
T* World::FindComponent(bool includeInactive) const {
    for (Component* component : m_Components) {
        if (component != nullptr && (includeInactive || component->GetSceneObject().IsActiveInHierarchy())) {
            if (auto* typed = dynamic_cast<T*>(component)) {
                return typed;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
    std::vector<T*> found;
    for (Component* component : m_Components) {
        if (component != nullptr && (includeInactive || component->GetSceneObject().IsActiveInHierarchy())) {
            if (auto* typed = dynamic_cast<T*>(component)) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

}  // namespace zp
