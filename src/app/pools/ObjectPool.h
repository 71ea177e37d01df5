// A pool of template copies handed out by integer handle: a caller takes a copy by template name,
// uses it through the handle and gives it back; the copy is then hidden and reused, not
// destroyed. One pool lives on the root object for the whole run and one in each scene, released
// as a whole when the scene ends. In low-memory mode a copy exists only while it is handed out.
// A component; main thread only. Handles index an append-only list, so they never change meaning.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class SceneObject;
class Transform;

// A template to fill the pool with when the pool is created (scene data).
struct ObjectPoolEntry {
    Handle<SceneObject> m_SceneObject;
    int m_NumberToMake = 1;
};

class ObjectPool : public CloneableComponent<ObjectPool> {
public:
    enum class EOperatingModes { eNormal = 0, eLowRAMMode = 1 };

    // One pool entry: its copy (when it has one) and where the copy was made.
    class SceneObjectInfo {
    public:
        // Normal mode (instanceInObjectPoolFlag) makes the copy at once under the pool and
        // deactivates it; low-memory mode only keeps the template.
        SceneObjectInfo(Transform& masterParentTransform, SceneObject& sceneObjectOrTemplate,
                        bool instanceInObjectPoolFlag);

        // The copy, making it first (under the pool) when there is none.
        SceneObject* GetSceneObject_CreateIfNotInstanced();
        // The copy, or nullptr.
        SceneObject* GetSceneObject_Instance() const;
        bool HasInstance() const { return m_InstanceInObjectPoolFlag || m_InstatiatedFlag; }
        // Destroys the given copy and clears both copy flags.
        void DestroyInstatiated(SceneObject& sceneObject);
        // Destroys the copy if there is one and forgets copy and transform.
        void ReleaseAssetInstances();

        std::string m_Name;
        bool m_Active = false;
        Handle<SceneObject> m_SceneObject;
        Handle<Transform> m_Transform;
        Vector3 m_OriginalPosition;
        Quaternion m_OriginalRotation;
        Vector3 m_OriginalScale;
        bool m_InstanceInObjectPoolFlag = false;
        bool m_InstatiatedFlag = false;
        Handle<SceneObject> m_SceneObjectTemplate;
        Handle<Transform> m_MasterParentTransform;
    };

    // A pending delayed release: the entry and the scripts whose switching off releases it.
    struct ReleaseWhenOffInfo {
        ReleaseWhenOffInfo(int handle, SceneObject& sceneObject, float timeoutTime);

        int m_Handle;
        std::vector<Handle<Component>> m_Scripts;
        float m_TimeoutTime;
    };

    static constexpr std::string_view d_PrefabsResourcePath = "Prefabs/";

    ObjectPool() = default;
    ObjectPool(const ObjectPool& other);

    void AddTemplateToPool(SceneObject& sceneObjectTemplate, int numberToAdd);
    int AddToPoolIfLessThen(SceneObject& sceneObjectTemplate, int minNumberInPool,
                            bool mustAlsoBeAvailableToUse);
    // A handle to a free copy of the named template, now active; -1 when there is none to give.
    int GetFromPool(std::string_view templateName, Transform* parent = nullptr,
                    bool respectParentsScale = false, bool allowCreation = true,
                    bool useParentsRotation = false);
    SceneObject* GetSceneObject(int handle) const;
    void ReleaseBackToPool(int handle);
    void ReleaseBackToPool(SceneObject* sceneObject);
    // Releases the entry once all its scripts are switched off, or anyway (with a warning) when
    // timeoutTime seconds of frame time pass first, so a fade that never ends leaks no entry.
    void ReleaseBackToPoolWhenOff(int handle, float timeoutTime);
    bool Contains(std::string_view sceneObjectOrTemplateName) const;
    // Ends the pool's use: every copy is destroyed; later calls find nothing.
    void ReleaseAssetInstances();
    int FindFree(std::string_view templateName, bool allowCreation);
    SceneObjectInfo& AddToPoolInternal(SceneObject& sceneObjectTemplate);
    void ReleaseWhenOffProcess();

    // Scene data: templates to make copies of when the pool is created.
    std::vector<ObjectPoolEntry> m_ObjectPoolEntries;

    EOperatingModes GetOperatingMode() const { return m_eOperatingModeCurrent; }
    int GetNumEntries() const { return static_cast<int>(m_SceneObjectInfos.size()); }
    // The entry behind a handle, or nullptr (out of range, or released with the pool).
    const SceneObjectInfo* GetEntry(int handle) const;
    std::size_t GetNumPendingReleases() const { return m_ReleaseWhenOffInfos.size(); }

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    SceneObjectInfo* EntryAt(int handle) const;

    EOperatingModes m_eOperatingModeCurrent = EOperatingModes::eNormal;
    std::vector<std::unique_ptr<SceneObjectInfo>> m_SceneObjectInfos;
    Handle<Transform> m_MasterParentTransform;
    std::map<std::string, Handle<SceneObject>, std::less<>> m_TemplateLookupTable;
    std::vector<ReleaseWhenOffInfo> m_ReleaseWhenOffInfos;
    bool m_Released = false;
};

}  // namespace zp
