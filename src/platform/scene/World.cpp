/*
 * Owns the scenes, their object trees and a flat list of live components, and drives the
 * components through Awake, OnEnable, Start, the frame steps, OnDisable and OnDestroy. Objects are
 * owned by their parent or by their scene's root list, so creation, reparenting and destruction
 * all move unique pointers between those lists. A change of activity settles the flags of the tree
 * first, and only then do callbacks run. Callbacks may create or destroy objects, so loops hold
 * handles or indices, and removed components leave null slots that are compacted once no loop is
 * running. Destroy only queues; ProcessPendingDestruction does the work later.
 */
#include "platform/scene/World.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <exception>

namespace zp {

namespace {

// Bounds the passes of tear-downs in which OnDestroy keeps making new objects.
constexpr int d_MaxTeardownPasses = 16;

}  // namespace

// The persistent and template scenes are held outside m_Scenes, so GetLoadedScenes never lists
// them and RemoveScene refuses them. One unnamed loaded scene exists from the start, because
// CreateObject dereferences m_ActiveScene whenever it gets no parent.
World::World() {
    m_PersistentScene.reset(new Scene(*this, "DontDestroyOnLoad", -1, Scene::EKind::ePersistent));
    m_TemplateScene.reset(new Scene(*this, "Templates", -1, Scene::EKind::eTemplates));
    m_Scenes.emplace_back(new Scene(*this, "", -1, Scene::EKind::eLoaded));
    m_ActiveScene = m_Scenes.front().get();
}

World::~World() {
    // Objects go first, while the scenes, the component list and the routines still exist for the
    // OnDestroy callbacks to use.
    DestroyAll();
    m_Routines.StopAll();
}

// ---- Scenes ----

void World::SetActiveScene(Scene& scene) {
    // Requests for the persistent scene, the template scene or a scene already removed are
    // silently ignored, so new root objects cannot land there by way of the active scene.
    if (scene.GetKind() == Scene::EKind::eLoaded && scene.IsLoaded()) {
        m_ActiveScene = &scene;
    }
}

std::vector<Scene*> World::GetLoadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : m_Scenes) {
        scenes.push_back(scene.get());
    }
    return scenes;
}

Scene& World::CreateScene(std::string name, int buildIndex) {
    // The new scene does not become active. The returned reference survives later growth of
    // m_Scenes, since the vector moves the owning pointers and not the scenes.
    m_Scenes.emplace_back(new Scene(*this, std::move(name), buildIndex, Scene::EKind::eLoaded));
    return *m_Scenes.back();
}

void World::DestroySceneObjects(Scene& scene) {
    // Each pass works on a snapshot of handles, because an OnDestroy may destroy other roots or
    // add new ones while the list is walked. Roots added during a pass are picked up by the next
    // one.
    for (int pass = 0; pass < d_MaxTeardownPasses && !scene.m_Roots.empty(); ++pass) {
        std::vector<Handle<SceneObject>> roots;
        for (const auto& root : scene.m_Roots) {
            roots.emplace_back(root.get());
        }
        for (auto& root : roots) {
            if (SceneObject* object = root.Get()) {
                DestroyImmediate(*object);
            }
        }
    }
    if (!scene.m_Roots.empty()) {
        Log::Error("scene '" + scene.GetName() + "' kept making objects while it was torn down");
        scene.m_Roots.clear();
    }
    CompactComponents();
}

void World::RemoveScene(Scene& scene) {
    if (scene.GetKind() != Scene::EKind::eLoaded) {
        return;
    }
    // The objects are torn down while the scene is still listed and marked as loaded. The search
    // comes afterwards because callbacks may add or remove scenes and shift the positions in
    // m_Scenes.
    DestroySceneObjects(scene);
    auto it =
        std::find_if(m_Scenes.begin(), m_Scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == m_Scenes.end()) {
        return;
    }
    // Taking ownership here keeps the scene alive past the erase, until the active scene has been
    // switched away from it at the end of the function.
    std::unique_ptr<Scene> removed = std::move(*it);
    m_Scenes.erase(it);
    removed->m_Loaded = false;
    if (m_ActiveScene == removed.get()) {
        // Removing the last scene puts a fresh unnamed one in its place, so front() below has
        // something to return.
        if (m_Scenes.empty()) {
            m_Scenes.emplace_back(new Scene(*this, "", -1, Scene::EKind::eLoaded));
        }
        m_ActiveScene = m_Scenes.front().get();
    }
}

void World::BuildScene(Scene& scene, const std::function<void(Scene&)>& builder) {
    Scene* previous = m_ActiveScene;
    m_ActiveScene = &scene;
    // While this counter is above zero, ActivateComponent only queues, so no Awake runs until the
    // builder has finished. It is a counter and not a flag because builds can nest.
    ++m_DeferActivation;
    try {
        if (builder) {
            builder(scene);
        }
    } catch (const std::exception& e) {
        // A failed build is logged and not passed on. Whatever the builder made before the
        // exception stays in the scene and is still activated below.
        Log::Error("building scene '" + scene.GetName() + "' failed: " + e.what());
    } catch (...) {
        Log::Error("building scene '" + scene.GetName() + "' failed");
    }
    --m_DeferActivation;
    // The builder may have removed the scene that was active before. The old pointer is only
    // compared by address here, never dereferenced, and the built scene stays active if the old
    // one is gone.
    bool previousLoaded =
        std::any_of(m_Scenes.begin(), m_Scenes.end(), [&](const auto& s) { return s.get() == previous; });
    m_ActiveScene = previousLoaded ? previous : &scene;
    // Only the outermost build drains the queue. A build nested in another's builder brings the
    // counter from 2 to 1 and leaves its activations to the outer one.
    if (m_DeferActivation == 0) {
        // Later activations can defer more (a build inside an Awake); run until none is left.
        while (!m_DeferredActivations.empty()) {
            std::vector<Handle<Component>> deferred;
            // Swapping the batch out lets activations append to the member queue without
            // disturbing this loop.
            deferred.swap(m_DeferredActivations);
            for (auto& handle : deferred) {
                if (Component* component = handle.Get()) {
                    // The mark is cleared before activation so that the component can be queued
                    // again if another build is in progress by then.
                    component->m_ActivationDeferred = false;
                    ActivateComponent(*component);
                }
            }
        }
    }
}

// ---- Objects ----

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    // A parent decides the scene; the active scene counts only for root objects.
    Scene& scene = parent != nullptr ? parent->GetSceneObject().GetScene() : *m_ActiveScene;
    std::unique_ptr<SceneObject> object(new SceneObject(*this, scene, std::move(name)));
    SceneObject& created = *object;
    if (parent != nullptr) {
        SceneObject& parentObject = parent->GetSceneObject();
        created.m_Parent = &parentObject;
        created.m_ActiveInHierarchy = parentObject.m_ActiveInHierarchy;
        parentObject.m_Children.push_back(std::move(object));
    } else {
        created.m_ActiveInHierarchy = scene.IsLive();
        scene.m_Roots.push_back(std::move(object));
    }
    return created;
}

SceneObject& World::CreateTemplate(std::string name) {
    // Templates go to their own scene whatever scene is active, and nothing here is registered or
    // activated.
    std::unique_ptr<SceneObject> object(new SceneObject(*this, *m_TemplateScene, std::move(name)));
    SceneObject& created = *object;
    m_TemplateScene->m_Roots.push_back(std::move(object));
    return created;
}

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    // Each call gets its own map, so references are remapped within this one copy and never to an
    // earlier one.
    CloneMap map;
    return InstantiateInternal(original, parent, worldPositionStays, nullptr, nullptr, map);
}

SceneObject& World::Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    CloneMap map;
    // The false for worldPositionStays has no effect, since a given position and rotation are
    // applied before that flag is looked at.
    return InstantiateInternal(original, parent, false, &position, &rotation, map);
}

std::unique_ptr<SceneObject> World::CloneTree(const SceneObject& original, Scene& scene, CloneMap& map) {
    // Builds an unattached copy, depth first, and records each original with its copy in the map.
    // Nothing is registered or woken here; the caller attaches the tree, remaps references and
    // starts the life cycle.
    std::unique_ptr<SceneObject> copy(new SceneObject(*this, scene, original.m_Name));
    copy->m_Tag = original.m_Tag;
    copy->m_Layer = original.m_Layer;
    copy->m_ActiveSelf = original.m_ActiveSelf;
    copy->m_Transform.m_LocalPosition = original.m_Transform.m_LocalPosition;
    copy->m_Transform.m_LocalRotation = original.m_Transform.m_LocalRotation;
    copy->m_Transform.m_LocalScale = original.m_Transform.m_LocalScale;
    map.Add(original, *copy);
    for (const auto& component : original.m_Components) {
        std::unique_ptr<Component> cloned = component->Clone();
        // A skipped component shifts those after it: if the second of three gives no copy, the
        // third one's copy sits at index 1.
        if (!cloned) {
            Log::Warning("a component of '" + original.m_Name + "' gave no copy; the copy goes without it");
            continue;
        }
        cloned->m_Owner = copy.get();
        // The copy needs an id of its own, as Clone may have carried over the original's.
        cloned->m_InstanceId = NextInstanceId();
        map.Add(*component, *cloned);
        copy->m_Components.push_back(std::move(cloned));
    }
    for (const auto& child : original.m_Children) {
        std::unique_ptr<SceneObject> childCopy = CloneTree(*child, scene, map);
        childCopy->m_Parent = copy.get();
        copy->m_Children.push_back(std::move(childCopy));
    }
    return copy;
}

SceneObject& World::InstantiateInternal(const SceneObject& original, Transform* parent,
                                        bool worldPositionStays, const Vector3* position,
                                        const Quaternion* rotation, CloneMap& map) {
    Scene& scene = parent != nullptr ? parent->GetSceneObject().GetScene() : *m_ActiveScene;
    Vector3 worldPosition = original.m_Transform.GetPosition();
    Quaternion worldRotation = original.m_Transform.GetRotation();

    std::unique_ptr<SceneObject> copy = CloneTree(original, scene, map);
    SceneObject& root = *copy;
    // Only the root of the copy gets the suffix; its descendants keep their names, so paths below
    // the root still work.
    root.m_Name += "(Clone)";
    std::vector<SceneObject*> tree;
    root.CollectTree(tree, true);
    // Remapping waits until the whole tree is cloned, because a component may refer to an object
    // or component that is copied after it.
    for (SceneObject* object : tree) {
        for (const auto& component : object->m_Components) {
            component->RemapReferences(map);
        }
    }

    // The copy is attached only after cloning has ended. If the original is itself the parent,
    // attaching earlier would grow the child list that CloneTree is walking.
    if (parent != nullptr) {
        SceneObject& parentObject = parent->GetSceneObject();
        root.m_Parent = &parentObject;
        parentObject.m_Children.push_back(std::move(copy));
    } else {
        scene.m_Roots.push_back(std::move(copy));
    }
    // An explicit placement wins. Without a parent the original's world placement is used, and
    // with one worldPositionStays decides; if false, the cloned local values stand. Take an
    // original at local x 1 under a parent at x 5, unrotated and unscaled: a root copy lands at 6,
    // and a copy under a parent at x 10 lands at 11 when the flag is false. The local scale is
    // copied unchanged in each case.
    if (position != nullptr && rotation != nullptr) {
        root.m_Transform.SetPositionAndRotation(*position, *rotation);
    } else if (parent == nullptr) {
        root.m_Transform.SetLocalPositionAndRotation(worldPosition, worldRotation);
    } else if (worldPositionStays) {
        root.m_Transform.SetPositionAndRotation(worldPosition, worldRotation);
    }

    // Activity first for the whole copy, then the life cycle, so that an Awake sees a copy
    // that is completely in place.
    for (SceneObject* object : tree) {
        // Reads the parent's freshly computed flag, so the loop depends on the tree listing
        // parents before their children.
        bool parentActive =
            object->m_Parent != nullptr ? object->m_Parent->m_ActiveInHierarchy : scene.IsLive();
        object->m_ActiveInHierarchy = parentActive && object->m_ActiveSelf;
    }
    // Copies in a scene that is not live stay unregistered, so they get no Awake and no frame
    // steps.
    if (!scene.IsLive()) {
        return root;
    }
    // All components are registered before the first is activated, so their update order follows
    // the tree. Handles are kept because an Awake may destroy objects of the copy.
    std::vector<Handle<SceneObject>> handles;
    for (SceneObject* object : tree) {
        handles.emplace_back(object);
        for (const auto& component : object->m_Components) {
            RegisterComponent(*component);
        }
    }
    ++m_IterationDepth;
    for (auto& handle : handles) {
        SceneObject* object = handle.Get();
        for (std::size_t i = 0; object != nullptr && i < object->m_Components.size(); ++i) {
            ActivateComponent(*object->m_Components[i]);
            // Resolved again after each activation, since the callback may have destroyed the
            // object whose components are being walked.
            object = handle.Get();
        }
    }
    --m_IterationDepth;
    return root;
}

void World::Destroy(SceneObject& object) {
    if (object.m_DestroyPending || object.m_BeingDestroyed) {
        return;
    }
    // The flag makes repeated calls harmless. The object stays fully usable until
    // ProcessPendingDestruction, and the queue holds a handle in case it is destroyed sooner by
    // other means.
    object.m_DestroyPending = true;
    m_PendingObjectDestroys.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.m_DestroyPending || component.m_BeingDestroyed) {
        return;
    }
    component.m_DestroyPending = true;
    m_PendingComponentDestroys.emplace_back(&component);
}

void World::DestroyImmediate(SceneObject& object) {
    if (object.m_BeingDestroyed) {
        return;
    }
    std::vector<SceneObject*> tree;
    object.CollectTree(tree, true);
    for (SceneObject* node : tree) {
        // The whole tree is marked before any callback runs, so a callback that destroys or
        // reparents one of these objects is turned away, and components attached to them are not
        // woken.
        node->m_BeingDestroyed = true;
    }
    ++m_IterationDepth;
    // The whole tree is disabled before any of it hears OnDestroy.
    for (SceneObject* node : tree) {
        node->m_ActiveInHierarchy = false;
        // Indexed loops with a fresh size check are needed here, as callbacks may add components
        // and make the vector reallocate.
        for (std::size_t i = 0; i < node->m_Components.size(); ++i) {
            DeactivateComponent(*node->m_Components[i]);
        }
    }
    for (SceneObject* node : tree) {
        for (std::size_t i = 0; i < node->m_Components.size(); ++i) {
            Component& component = *node->m_Components[i];
            component.m_BeingDestroyed = true;
            // A component that never had its Awake, for example on an object that was never
            // active, gets no OnDestroy either.
            if (component.m_Awoken) {
                component.OnDestroy();
            }
            // Catches routines started from OnDisable or OnDestroy, which come after the stop in
            // DeactivateComponent.
            m_Routines.StopAllOwnedBy(&component);
        }
    }
    --m_IterationDepth;
    // Life tokens are dropped only after the last OnDestroy, so callbacks can still reach the rest
    // of the tree through handles, and before the memory is freed.
    for (SceneObject* node : tree) {
        for (const auto& component : node->m_Components) {
            UnregisterComponent(*component);
            component->m_LifeToken.reset();
        }
        node->m_LifeToken.reset();
    }
    // Detaching first means that the sibling list no longer contains the object by the time its
    // destructor runs.
    std::unique_ptr<SceneObject> owned = Detach(object);
    owned.reset();
}

void World::DestroyImmediate(Component& component) {
    if (component.m_BeingDestroyed) {
        return;
    }
    ++m_IterationDepth;
    DeactivateComponent(component);
    component.m_BeingDestroyed = true;
    if (component.m_Awoken) {
        component.OnDestroy();
    }
    m_Routines.StopAllOwnedBy(&component);
    --m_IterationDepth;
    UnregisterComponent(component);
    component.m_LifeToken.reset();
    auto& list = component.m_Owner->m_Components;
    // The position is looked up after the callbacks, because OnDestroy may have added or removed
    // components on the same owner.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        // Moving the component out before the erase delays its destructor until the owner's list
        // is consistent again.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

bool World::MarkPersistent(SceneObject& object) {
    // Also true for a child inside the persistent scene, which already survives through its root.
    if (object.m_Scene == m_PersistentScene.get()) {
        return true;
    }
    if (object.m_Parent != nullptr || object.m_Scene->GetKind() != Scene::EKind::eLoaded ||
        object.m_BeingDestroyed) {
        Log::Warning("'" + object.GetName() +
                     "' cannot survive scene loads: only root objects of a loaded scene can");
        return false;
    }
    std::unique_ptr<SceneObject> owned = Detach(object);
    m_PersistentScene->m_Roots.push_back(std::move(owned));
    // Children carry their own scene pointer, so the whole tree has to be updated. The object was
    // a root and stays one, so its placement does not change.
    SetSceneOfTree(object, *m_PersistentScene);
    return true;
}

SceneObject* World::FindObject(std::string_view nameOrPath, bool includeInactive) const {
    // "/A/B" and "A/B" both start at a root named A and follow B below it, "/A" matches only a
    // root, and a plain "A" matches at any depth.
    bool rootedOnly = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rootedOnly) {
        nameOrPath.remove_prefix(1);
    }
    std::size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    bool byPath = rootedOnly || slash != std::string_view::npos;

    std::vector<const Scene*> scenes;
    for (const auto& scene : m_Scenes) {
        scenes.push_back(scene.get());
    }
    // Persistent objects are searched last, so a match in a loaded scene wins. Templates are not
    // searched.
    scenes.push_back(m_PersistentScene.get());

    for (const Scene* scene : scenes) {
        for (const auto& root : scene->m_Roots) {
            if (byPath) {
                if (root->GetName() != first) {
                    continue;
                }
                // Find yields one match per root. If that one is inactive and inactive objects are
                // not wanted, the search goes on with the next root.
                Transform* found = rest.empty() ? &root->m_Transform : root->m_Transform.Find(rest);
                if (found != nullptr && (includeInactive || found->GetSceneObject().IsActiveInHierarchy())) {
                    return &found->GetSceneObject();
                }
                continue;
            }
            std::vector<SceneObject*> tree;
            root->CollectTree(tree, includeInactive);
            for (SceneObject* object : tree) {
                if (object->GetName() == first) {
                    return object;
                }
            }
        }
    }
    return nullptr;
}

// ---- Hierarchy ----

std::vector<std::unique_ptr<SceneObject>>& World::SiblingsOf(const SceneObject& object) const {
    // This is the list that owns the object, so changing it changes ownership as well as order.
    return object.m_Parent != nullptr ? object.m_Parent->m_Children : object.m_Scene->m_Roots;
}

std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    // The object must be in its sibling list, as the result of the search is used directly. The
    // list is fetched before m_Parent is cleared, because the parent decides which list it is. The
    // caller must attach the result elsewhere or free it, and update the scene if that changes.
    auto& siblings = SiblingsOf(object);
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &object; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    object.m_Parent = nullptr;
    return owned;
}

void World::SetSceneOfTree(SceneObject& object, Scene& scene) {
    object.m_Scene = &scene;
    for (const auto& child : object.m_Children) {
        SetSceneOfTree(*child, scene);
    }
}

bool World::Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays) {
    if (object.m_BeingDestroyed) {
        return false;
    }
    // Counts as success but does not move the object to the end of its siblings.
    if (parent == object.m_Parent) {
        return true;
    }
    if (parent != nullptr) {
        // IsChildOf is also true for the object itself, so this refuses both self-parenting and a
        // cycle, either of which would cut the tree off from its owner.
        if (parent->m_Transform.IsChildOf(object.m_Transform) ||
            parent->IsTemplate() != object.IsTemplate() || parent->m_BeingDestroyed) {
            return false;
        }
    }
    Transform& transform = object.m_Transform;
    // World values must be read before the detach, while they are still derived through the old
    // parent.
    Vector3 worldPosition = transform.GetPosition();
    Quaternion worldRotation = transform.GetRotation();
    Vector3 worldScale = transform.GetLossyScale();

    Scene& target = parent != nullptr ? *parent->m_Scene : *object.m_Scene;
    std::unique_ptr<SceneObject> owned = Detach(object);
    object.m_Parent = parent;
    if (parent != nullptr) {
        parent->m_Children.push_back(std::move(owned));
    } else {
        target.m_Roots.push_back(std::move(owned));
    }
    if (object.m_Scene != &target) {
        SetSceneOfTree(object, target);
    }
    // The cached world matrix was built through the old parent, so it must not be used once the
    // new one is in place.
    transform.m_Dirty = false;
    transform.MarkDirty();

    if (worldPositionStays) {
        if (parent != nullptr) {
            Transform& parentTransform = parent->m_Transform;
            Vector3 parentScale = parentTransform.GetLossyScale();
            // The local scale is the world scale divided by the parent's, per axis: a world scale
            // of 6 under a parent scale of 2 gives 3.
            Vector3 localScale = transform.m_LocalScale;
            // A zero parent scale leaves nothing to undo; keep the local value there.
            localScale.x = parentScale.x != 0.0f ? worldScale.x / parentScale.x : localScale.x;
            localScale.y = parentScale.y != 0.0f ? worldScale.y / parentScale.y : localScale.y;
            localScale.z = parentScale.z != 0.0f ? worldScale.z / parentScale.z : localScale.z;
            transform.m_LocalScale = localScale;
            // World rotation is parent times local, so the local one is the inverse parent
            // rotation times the world one: 90 degrees about Y under a parent turned by 30 about Y
            // gives 60.
            transform.SetLocalPositionAndRotation(
                parentTransform.InverseTransformPoint(worldPosition),
                Quaternion::Inverse(parentTransform.GetRotation()) * worldRotation);
        } else {
            transform.m_LocalScale = worldScale;
            transform.SetLocalPositionAndRotation(worldPosition, worldRotation);
        }
    }
    // Comes last, so that callbacks caused by moving between active and inactive parents see the
    // final hierarchy and placement.
    RefreshActivity(object);
    return true;
}

std::size_t World::GetSiblingIndex(const SceneObject& object) const {
    const auto& siblings = SiblingsOf(object);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &object) {
            return i;
        }
    }
    // Also the answer for an object missing from the list, so 0 alone does not prove that it comes
    // first.
    return 0;
}

void World::SetSiblingIndex(SceneObject& object, std::size_t index) {
    auto& siblings = SiblingsOf(object);
    std::size_t from = GetSiblingIndex(object);
    // An index past the end means the last place. With siblings A B C D, moving B from 1 to 3
    // rotates the range 1 to 3 left by one and gives A C D B; moving it back rotates right. The
    // others keep their relative order.
    std::size_t to = std::min(index, siblings.size() - 1);
    if (from < to) {
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
}

// ---- Activity and the life cycle ----

void World::SetActive(SceneObject& object, bool active) {
    if (object.m_ActiveSelf == active) {
        return;
    }
    // The object's own flag is stored even under an inactive parent, where nothing else happens;
    // it takes effect once the parent becomes active.
    object.m_ActiveSelf = active;
    RefreshActivity(object);
}

void World::RefreshActivity(SceneObject& object) {
    bool parentActive =
        object.m_Parent != nullptr ? object.m_Parent->m_ActiveInHierarchy : object.m_Scene->IsLive();
    bool active = parentActive && object.m_ActiveSelf && !object.m_BeingDestroyed;
    if (active == object.m_ActiveInHierarchy) {
        return;
    }
    // Flip the whole subtree first (children that are off themselves stay off), then tell
    // the components, depth first, so every callback sees the final state of the tree.
    std::vector<Handle<SceneObject>> changed;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* node = stack.back();
        stack.pop_back();
        node->m_ActiveInHierarchy = active;
        changed.emplace_back(node);
        // Children are pushed in reverse so that they are popped in sibling order: for A with
        // children B and C the result is A, B, C. A child that is off itself is skipped with its
        // whole subtree, whose state cannot change.
        for (auto it = node->m_Children.rbegin(); it != node->m_Children.rend(); ++it) {
            if ((*it)->m_ActiveSelf && !(*it)->m_BeingDestroyed) {
                stack.push_back(it->get());
            }
        }
    }
    ++m_IterationDepth;
    for (auto& handle : changed) {
        SceneObject* node = handle.Get();
        // A callback may destroy the node or flip the activity back. The handle covers the first;
        // the checks in ActivateComponent and DeactivateComponent cover the second.
        for (std::size_t i = 0; node != nullptr && i < node->m_Components.size(); ++i) {
            if (active) {
                ActivateComponent(*node->m_Components[i]);
            } else {
                DeactivateComponent(*node->m_Components[i]);
            }
            node = handle.Get();
        }
    }
    --m_IterationDepth;
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component.m_Enabled == enabled) {
        return;
    }
    // Set before the call, as ActivateComponent reads it. On an inactive object only the flag
    // changes, and OnEnable follows when the object becomes active.
    component.m_Enabled = enabled;
    if (enabled) {
        ActivateComponent(component);
    } else {
        DeactivateComponent(component);
    }
}

void World::OnComponentAttached(Component& component) {
    if (!component.m_Owner->m_Scene->IsLive() || component.m_Owner->m_BeingDestroyed) {
        return;
    }
    RegisterComponent(component);
    ActivateComponent(component);
}

void World::RegisterComponent(Component& component) {
    if (component.m_Registered) {
        return;
    }
    // The remembered index lets UnregisterComponent find the slot without a search; it must match
    // the position in m_Components at all times.
    component.m_LiveIndex = m_Components.size();
    component.m_Registered = true;
    m_Components.push_back(&component);
}

void World::UnregisterComponent(Component& component) {
    if (!component.m_Registered) {
        return;
    }
    // The slot is emptied and not erased, so that loops over m_Components in progress neither skip
    // nor repeat a component. CompactComponents closes the gaps later.
    m_Components[component.m_LiveIndex] = nullptr;
    component.m_Registered = false;
    ++m_RemovedComponents;
}

void World::ActivateComponent(Component& component) {
    if (!component.m_Registered || component.m_BeingDestroyed || !component.m_Owner->m_ActiveInHierarchy) {
        return;
    }
    if (m_DeferActivation > 0) {
        if (!component.m_ActivationDeferred) {
            component.m_ActivationDeferred = true;
            m_DeferredActivations.emplace_back(&component);
        }
        return;
    }
    // Awake may destroy the component, so the handle is checked before any member is touched
    // again.
    Handle<Component> alive(&component);
    if (!component.m_Awoken) {
        // Set before the callback, so that a nested activation from within Awake does not call it
        // twice. Awake comes even for a disabled component, as long as its object is active.
        component.m_Awoken = true;
        component.Awake();
        if (!alive) {
            return;
        }
    }
    // Checked afresh because Awake may have disabled the component, deactivated its object or
    // already caused the OnEnable.
    if (component.m_Enabled && !component.m_EnableSent && component.m_Owner->m_ActiveInHierarchy &&
        !component.m_BeingDestroyed) {
        component.m_EnableSent = true;
        component.OnEnable();
    }
}

void World::DeactivateComponent(Component& component) {
    // OnDisable is sent only to match an earlier OnEnable, and clearing the flag first keeps a
    // nested call from sending it twice.
    if (!component.m_EnableSent) {
        return;
    }
    component.m_EnableSent = false;
    m_Routines.StopAllOwnedBy(&component);
    component.OnDisable();
}

void World::CompactComponents() {
    // Compacting moves components to lower indices, which would upset any loop still running, so
    // it waits for the depth to reach zero.
    if (m_IterationDepth > 0 || m_RemovedComponents == 0) {
        return;
    }
    std::erase(m_Components, nullptr);
    // Indices behind a gap have changed: in A, null, C the last goes from 2 to 1.
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        m_Components[i]->m_LiveIndex = i;
    }
    m_RemovedComponents = 0;
}

std::size_t World::GetComponentCount() const {
    return m_Components.size() - m_RemovedComponents;
}

// ---- Frame steps ----

void World::RunUpdate() {
    ++m_IterationDepth;
    // The count is fixed up front, so components registered during this step wait for the next
    // one.
    std::size_t count = m_Components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_Components[i];
        if (component != nullptr && !component->m_Started && component->m_Awoken &&
            component->IsActiveAndEnabled()) {
            component->m_Started = true;
            component->Start();
        }
    }
    // A second loop, so that every Start of this step comes before the first Update. A component
    // that becomes active too late for the first loop is not started yet and is passed over here.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_Components[i];
        if (component != nullptr && component->m_Started && component->IsActiveAndEnabled()) {
            component->Update();
        }
    }
    --m_IterationDepth;
}

void World::RunLateUpdate() {
    ++m_IterationDepth;
    std::size_t count = m_Components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_Components[i];
        // No Start is sent here, so a component activated during Update gets its first LateUpdate
        // only after a later RunUpdate has started it.
        if (component != nullptr && component->m_Started && component->IsActiveAndEnabled()) {
            component->LateUpdate();
        }
    }
    --m_IterationDepth;
}

void World::ProcessPendingDestruction() {
    // An OnDestroy may queue more destruction, which the next pass handles. What is left after the
    // last pass stays queued for the next call.
    for (int pass = 0; pass < d_MaxTeardownPasses; ++pass) {
        if (m_PendingObjectDestroys.empty() && m_PendingComponentDestroys.empty()) {
            break;
        }
        std::vector<Handle<SceneObject>> objects;
        objects.swap(m_PendingObjectDestroys);
        for (auto& handle : objects) {
            if (SceneObject* object = handle.Get()) {
                DestroyImmediate(*object);
            }
        }
        // Components come after objects, so those that went with their object are found dead
        // through their handles and skipped.
        std::vector<Handle<Component>> components;
        components.swap(m_PendingComponentDestroys);
        for (auto& handle : components) {
            if (Component* component = handle.Get()) {
                DestroyImmediate(*component);
            }
        }
    }
    CompactComponents();
}

void World::SendApplicationPause(bool paused) {
    ++m_IterationDepth;
    std::size_t count = m_Components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_Components[i];
        // Only Awake and an active object are required, so disabled components hear this too.
        if (component != nullptr && component->m_Awoken && component->m_Owner->m_ActiveInHierarchy) {
            component->OnApplicationPause(paused);
        }
    }
    --m_IterationDepth;
}

void World::SendApplicationQuit() {
    ++m_IterationDepth;
    std::size_t count = m_Components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_Components[i];
        // Same condition as for the pause; nothing is destroyed here.
        if (component != nullptr && component->m_Awoken && component->m_Owner->m_ActiveInHierarchy) {
            component->OnApplicationQuit();
        }
    }
    --m_IterationDepth;
}

void World::DestroyAll() {
    // Everything is about to be destroyed anyway, so queued requests have no further use.
    m_PendingObjectDestroys.clear();
    m_PendingComponentDestroys.clear();
    for (int pass = 0; pass < d_MaxTeardownPasses; ++pass) {
        bool any = false;
        // Indexed with a live size, because an OnDestroy may create scenes and make the vector
        // reallocate.
        for (std::size_t i = 0; i < m_Scenes.size(); ++i) {
            // Looked at before the tear-down, so an ordinary run takes two passes: one that
            // destroys and one that finds nothing left. This catches objects that a later scene's
            // callbacks put into a scene already emptied.
            any = any || !m_Scenes[i]->m_Roots.empty();
            DestroySceneObjects(*m_Scenes[i]);
        }
        any = any || !m_PersistentScene->m_Roots.empty() || !m_TemplateScene->m_Roots.empty();
        DestroySceneObjects(*m_PersistentScene);
        DestroySceneObjects(*m_TemplateScene);
        if (!any) {
            break;
        }
    }
    // Callbacks may have queued new requests during the tear-down.
    m_PendingObjectDestroys.clear();
    m_PendingComponentDestroys.clear();
}

}  // namespace zp
