/*
 * Keeps a list of entries, each a template name with at most one copy, and serves the copies by
 * entry index. Awake picks the mode and fills the list from the scene data; GetFromPool finds or
 * adds a free entry through FindFree, places its copy and marks it taken; ReleaseBackToPool undoes
 * this. Delayed releases wait in a second list, which Update goes through. Normal mode hides a
 * returned copy, while low-memory mode destroys it and makes a new one from the template at the
 * next take.
 */
#include "app/pools/ObjectPool.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace zp {

// --- SceneObjectInfo ---

ObjectPool::SceneObjectInfo::SceneObjectInfo(Transform& masterParentTransform,
                                             SceneObject& sceneObjectOrTemplate,
                                             bool instanceInObjectPoolFlag)
    : m_Name(sceneObjectOrTemplate.GetName()),
      m_InstanceInObjectPoolFlag(instanceInObjectPoolFlag),
      m_SceneObjectTemplate(sceneObjectOrTemplate),
      m_MasterParentTransform(masterParentTransform) {
    // The placement of the fresh copy under the pool is recorded here, because ReleaseBackToPool
    // restores exactly these values after a user has moved, turned or scaled it.
    if (instanceInObjectPoolFlag) {
        SceneObject& copy = masterParentTransform.GetSceneObject().GetWorld().Instantiate(
            sceneObjectOrTemplate, &masterParentTransform);
        m_SceneObject = copy;
        m_Transform = copy.GetTransform();
        m_OriginalPosition = copy.GetTransform().GetPosition();
        m_OriginalRotation = copy.GetTransform().GetRotation();
        m_OriginalScale = copy.GetTransform().GetLocalScale();
        copy.SetActive(false);
    } else {
        // No copy exists yet, so m_Transform refers to the template's own transform and the
        // original placement stays unset; low-memory mode never restores it.
        m_Transform = sceneObjectOrTemplate.GetTransform();
    }
}

// Makes the copy on the first take in low-memory mode; in normal mode the constructor has already
// made it. Gives nullptr when the template or the pool's transform no longer exists, and then sets
// no flag, so a later call tries again.
SceneObject* ObjectPool::SceneObjectInfo::GetSceneObject_CreateIfNotInstanced() {
    if (!HasInstance()) {
        SceneObject* sceneObjectTemplate = m_SceneObjectTemplate.Get();
        Transform* parent = m_MasterParentTransform.Get();
        if (sceneObjectTemplate == nullptr || parent == nullptr) {
            return nullptr;
        }
        SceneObject& copy = parent->GetSceneObject().GetWorld().Instantiate(*sceneObjectTemplate, parent);
        m_SceneObject = copy;
        m_InstatiatedFlag = true;
    }
    return m_SceneObject.Get();
}

SceneObject* ObjectPool::SceneObjectInfo::GetSceneObject_Instance() const {
    return HasInstance() ? m_SceneObject.Get() : nullptr;
}

void ObjectPool::SceneObjectInfo::DestroyInstatiated(SceneObject& sceneObject) {
    sceneObject.Destroy();
    // With the handle and both flags cleared, HasInstance() is false and the next take
    // instantiates the template again. The entry itself and its index stay.
    m_SceneObject.Reset();
    m_InstanceInObjectPoolFlag = false;
    m_InstatiatedFlag = false;
}

void ObjectPool::SceneObjectInfo::ReleaseAssetInstances() {
    if (SceneObject* copy = GetSceneObject_Instance()) {
        copy->Destroy();
    }
    m_SceneObject.Reset();
    m_Transform.Reset();
    m_InstanceInObjectPoolFlag = false;
    m_InstatiatedFlag = false;
}

// --- ReleaseWhenOffInfo ---

ObjectPool::ReleaseWhenOffInfo::ReleaseWhenOffInfo(int handle, SceneObject& sceneObject, float timeoutTime)
    : m_Handle(handle), m_TimeoutTime(timeoutTime) {
    // The system's own components on the copy and its active descendants, not the platform's
    // renderers and filters, which stay on while the copy is shown.
    for (Component* component : sceneObject.GetComponentsInChildren<Component>(false)) {
        if (dynamic_cast<const BuiltInComponent*>(component) == nullptr) {
            m_Scripts.emplace_back(component);
        }
    }
}

// --- ObjectPool ---

ObjectPool::ObjectPool(const ObjectPool& other)
    : CloneableComponent<ObjectPool>(other), m_ObjectPoolEntries(other.m_ObjectPoolEntries) {}

// A copied pool starts with the template handles of its source, so each one is passed through the
// clone map.
void ObjectPool::RemapReferences(const CloneMap& map) {
    for (ObjectPoolEntry& entry : m_ObjectPoolEntries) {
        entry.m_SceneObject = map.Map(entry.m_SceneObject);
    }
}

// The order matters: AddToPoolInternal reads the operating mode and AddTemplateToPool refuses a
// released pool, so the mode and m_Released are set before the loop. Entries whose template is
// gone are skipped.
void ObjectPool::Awake() {
    m_eOperatingModeCurrent =
        Engine::GetLowNativeRamModeActive() ? EOperatingModes::eLowRAMMode : EOperatingModes::eNormal;
    m_MasterParentTransform = GetTransform();
    m_SceneObjectInfos.clear();
    m_SceneObjectInfos.reserve(64);
    m_TemplateLookupTable.clear();
    m_ReleaseWhenOffInfos.clear();
    m_Released = false;
    for (const ObjectPoolEntry& entry : m_ObjectPoolEntries) {
        if (SceneObject* sceneObjectTemplate = entry.m_SceneObject.Get()) {
            AddTemplateToPool(*sceneObjectTemplate, entry.m_NumberToMake);
        }
    }
}

void ObjectPool::Update() {
    ReleaseWhenOffProcess();
}

// Entries are held by unique_ptr, so the returned reference stays valid when the vector grows; it
// ends with ReleaseAssetInstances.
ObjectPool::SceneObjectInfo& ObjectPool::AddToPoolInternal(SceneObject& sceneObjectTemplate) {
    m_SceneObjectInfos.push_back(std::make_unique<SceneObjectInfo>(
        GetTransform(), sceneObjectTemplate, m_eOperatingModeCurrent == EOperatingModes::eNormal));
    return *m_SceneObjectInfos.back();
}

void ObjectPool::AddTemplateToPool(SceneObject& sceneObjectTemplate, int numberToAdd) {
    if (m_Released) {
        Log::Warning("ObjectPool: \"" + sceneObjectTemplate.GetName() + "\" added to a released pool");
        return;
    }
    // The body runs before the count is tested: 3 adds three entries, while 1, 0 or a negative
    // number adds one.
    do {
        AddToPoolInternal(sceneObjectTemplate);
    } while (--numberToAdd > 0);
    // The first template registered under a name stays: a second one of that name gets its own
    // entries here, but later growth in FindFree copies the first.
    m_TemplateLookupTable.try_emplace(sceneObjectTemplate.GetName(), sceneObjectTemplate);
}

// Tops the pool up to a minimum and returns how many entries were added. With 5 entries of the
// name, 3 of them taken, and a minimum of 4, it adds nothing when all entries count, but 2 when
// only free ones count.
int ObjectPool::AddToPoolIfLessThen(SceneObject& sceneObjectTemplate, int minNumberInPool,
                                    bool mustAlsoBeAvailableToUse) {
    if (m_Released) {
        return 0;
    }
    int total = 0;
    int free = 0;
    for (const auto& info : m_SceneObjectInfos) {
        if (info && info->m_Name == sceneObjectTemplate.GetName()) {
            ++total;
            if (!info->m_Active) {
                ++free;
            }
        }
    }
    const int count = mustAlsoBeAvailableToUse ? free : total;
    if (count >= minNumberInPool) {
        return 0;
    }
    const int toAdd = minNumberInPool - count;
    for (int i = 0; i < toAdd; ++i) {
        AddToPoolInternal(sceneObjectTemplate);
    }
    m_TemplateLookupTable.try_emplace(sceneObjectTemplate.GetName(), sceneObjectTemplate);
    return toAdd;
}

// Returns the lowest free index with this name, or grows the pool by one entry if allowed. It does
// not mark the entry as taken; GetFromPool does that once it has a copy, so two calls in a row can
// return the same handle.
int ObjectPool::FindFree(std::string_view templateName, bool allowCreation) {
    if (m_Released) {
        return -1;
    }
    for (std::size_t i = 0; i < m_SceneObjectInfos.size(); ++i) {
        const auto& info = m_SceneObjectInfos[i];
        if (info && !info->m_Active && info->m_Name == templateName) {
            return static_cast<int>(i);
        }
    }
    if (!allowCreation) {
        return -1;
    }
    auto registered = m_TemplateLookupTable.find(templateName);
    if (registered != m_TemplateLookupTable.end()) {
        if (SceneObject* sceneObjectTemplate = registered->second.Get()) {
            AddTemplateToPool(*sceneObjectTemplate, 1);
            // A count of 1 appends exactly one entry, so the last index is the new one.
            return GetNumEntries() - 1;
        }
    }
    // Not registered: the built-in resources may hold it. It stays unregistered, so every later
    // growth loads it again.
    SceneObject* resource = Resources::Load(std::string(d_PrefabsResourcePath) + std::string(templateName));
    if (resource == nullptr) {
        return -1;
    }
    AddToPoolInternal(*resource);
    return GetNumEntries() - 1;
}

int ObjectPool::GetFromPool(std::string_view templateName, Transform* parent, bool respectParentsScale,
                            bool allowCreation, bool useParentsRotation) {
    const int handle = FindFree(templateName, allowCreation);
    if (handle < 0) {
        return -1;
    }
    SceneObjectInfo& info = *m_SceneObjectInfos[static_cast<std::size_t>(handle)];
    SceneObject* copy = info.GetSceneObject_CreateIfNotInstanced();
    // The entry is not yet marked active, so a failed take leaves it free.
    if (copy == nullptr) {
        return -1;
    }
    if (parent != nullptr) {
        Transform& transform = copy->GetTransform();
        copy->SetLayer(parent->GetSceneObject().GetLayer());
        transform.SetParent(parent, true);
        // The parent's position is added to the one read after reparenting: a copy then at (1, 0,
        // 0) under a parent at (10, 5, 0) ends at (11, 5, 0).
        transform.SetPosition(transform.GetPosition() + parent->GetPosition());
        if (respectParentsScale) {
            transform.SetLocalScale(Vector3::Scale(transform.GetLocalScale(), parent->GetLossyScale()));
        }
        if (useParentsRotation) {
            transform.SetRotation(parent->GetRotation());
        }
    }
    // Switched on last, so that the copy becomes active with its final parent, layer and
    // placement.
    copy->SetActive(true);
    info.m_Active = true;
    return handle;
}

// The -1 of a failed take gives nullptr here, as does an entry emptied by ReleaseAssetInstances,
// so the methods built on this accept such handles and do nothing.
ObjectPool::SceneObjectInfo* ObjectPool::EntryAt(int handle) const {
    if (handle < 0 || handle >= GetNumEntries()) {
        return nullptr;
    }
    return m_SceneObjectInfos[static_cast<std::size_t>(handle)].get();
}

const ObjectPool::SceneObjectInfo* ObjectPool::GetEntry(int handle) const {
    return EntryAt(handle);
}

// In normal mode this also finds the hidden copy of a free entry; in low-memory mode a free entry
// has none.
SceneObject* ObjectPool::GetSceneObject(int handle) const {
    const SceneObjectInfo* info = EntryAt(handle);
    return info != nullptr ? info->GetSceneObject_Instance() : nullptr;
}

// Hides or destroys the copy, depending on the mode, and frees the entry. Releasing an entry that
// is already free does no more than repeat the reset.
void ObjectPool::ReleaseBackToPool(int handle) {
    SceneObjectInfo* info = EntryAt(handle);
    if (info == nullptr) {
        return;
    }
    if (SceneObject* copy = info->GetSceneObject_Instance()) {
        if (m_eOperatingModeCurrent == EOperatingModes::eLowRAMMode) {
            info->DestroyInstatiated(*copy);
        } else {
            Transform& transform = copy->GetTransform();
            // The copy goes back under the pool before its placement is restored, because the
            // recorded values were read with the pool as parent.
            transform.SetParent(m_MasterParentTransform.Get(), true);
            transform.SetPosition(info->m_OriginalPosition);
            transform.SetRotation(info->m_OriginalRotation);
            transform.SetLocalScale(info->m_OriginalScale);
            copy->SetActive(false);
        }
    }
    // Cleared even when no copy was found, so that the entry can be taken again.
    info->m_Active = false;
}

void ObjectPool::ReleaseBackToPool(SceneObject* sceneObject) {
    // Needed for the search below: an entry without a copy yields nullptr and would match a null
    // argument.
    if (sceneObject == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < m_SceneObjectInfos.size(); ++i) {
        const auto& info = m_SceneObjectInfos[i];
        if (info && info->GetSceneObject_Instance() == sceneObject) {
            ReleaseBackToPool(static_cast<int>(i));
            return;
        }
    }
}

void ObjectPool::ReleaseBackToPoolWhenOff(int handle, float timeoutTime) {
    SceneObject* copy = GetSceneObject(handle);
    if (copy == nullptr) {
        return;
    }
    // The deadline is stored as an absolute time: a request at 12.0 with a time-out of 3.0 is
    // forced out in the first frame that starts after 15.0. The scripts to watch are collected
    // now, so components added later do not count.
    m_ReleaseWhenOffInfos.emplace_back(handle, *copy, Engine::ms_TimeUpdateStartTime + timeoutTime);
}

void ObjectPool::ReleaseWhenOffProcess() {
    // Walks backwards, so erasing element i moves only elements that were already visited.
    for (std::size_t i = m_ReleaseWhenOffInfos.size(); i-- > 0;) {
        const ReleaseWhenOffInfo& pending = m_ReleaseWhenOffInfos[i];
        bool anyEnabled = false;
        for (const Handle<Component>& script : pending.m_Scripts) {
            // A script that no longer exists counts as switched off, and a copy with no scripts to
            // watch is released on the first pass.
            if (Component* component = script.Get(); component != nullptr && component->IsEnabled()) {
                anyEnabled = true;
                break;
            }
        }
        if (!anyEnabled) {
            // The release comes before the erase, because pending refers to the element that the
            // erase removes.
            ReleaseBackToPool(pending.m_Handle);
            m_ReleaseWhenOffInfos.erase(m_ReleaseWhenOffInfos.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (Engine::ms_TimeUpdateStartTime > pending.m_TimeoutTime) {
            // A copy whose widgets never switch off (a fade that never ends) would keep its entry
            // taken for good: at the time-out it is released anyway, switched off with it.
            const SceneObjectInfo* info = EntryAt(pending.m_Handle);
            Log::Warning("ObjectPool: delayed release of \"" +
                         (info != nullptr ? info->m_Name : std::string()) + "\" (handle " +
                         std::to_string(pending.m_Handle) +
                         ") timed out with its components still on; released at the time-out");
            ReleaseBackToPool(pending.m_Handle);
            m_ReleaseWhenOffInfos.erase(m_ReleaseWhenOffInfos.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Looks at registered templates only: a name that FindFree loaded from the resources has entries
// but is not reported here.
bool ObjectPool::Contains(std::string_view sceneObjectOrTemplateName) const {
    return m_TemplateLookupTable.find(sceneObjectOrTemplateName) != m_TemplateLookupTable.end();
}

void ObjectPool::ReleaseAssetInstances() {
    m_ReleaseWhenOffInfos.clear();
    for (std::size_t i = m_SceneObjectInfos.size(); i-- > 0;) {
        if (m_SceneObjectInfos[i]) {
            m_SceneObjectInfos[i]->ReleaseAssetInstances();
            // The slot is emptied but not removed, so the list keeps its size and old handles find
            // nullptr instead of another entry. This is why the loops above test each info first.
            m_SceneObjectInfos[i].reset();
        }
    }
    m_Released = true;
}

}  // namespace zp
