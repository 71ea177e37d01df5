// The venue loader: the component on the game scene's object "Stadium" that sets up where a
// match is played: the ball set, the match's Table (centre (0, 2.626, 0), 4.5 x 9 ft), the venue's
// ambience, the venue object with its hidden and plan-view objects, and the pool of ball shadows.
// During the match it answers with the venue's colours, camera box and ball objects and ticks the
// ambience; at the end it releases the venue. One per game scene, owned by its object; the match
// controller drives it. A load that fails at any step leaves nothing half made (no table, no box)
// and says why, so the match set-up can stop cleanly.
#pragma once

#include "platform/audio/AudioClipInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "presentation/audio/AmbienceController_Base.h"
#include "presentation/venue/BallSetInfo.h"
#include "presentation/venue/StadiumInfo.h"
#include "simulation/physics/Table.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class Ball;
class BallSetContainer;
class ComponentLoaderRegistry;
class MeshRenderer;
class ObjectPool;
class SceneObject;

class Stadium : public CloneableComponent<Stadium> {
public:
    static constexpr const char* d_ObjectName = "Stadium";
    static constexpr Vector3 d_TableCentreInFeet{0.0f, 2.626f, 0.0f};
    static constexpr float d_TableWidthInFeet = 4.5f;
    static constexpr float d_TableLengthInFeet = 9.0f;
    static constexpr int d_NumBallShadowsToPool = 16;
    // The ball objects of a set, in set order.
    static const std::array<const char*, 16> d_PoolBallNames;
    // The venues the front end can choose; only these name a venue bundle.
    static const std::array<const char*, 9> d_StadiumTemplateNames;

    // The renderer of a venue object hidden while the camera shows the plan view.
    struct ObjectToHideInfo {
        Handle<MeshRenderer> m_Renderer;
    };

    Stadium() = default;
    // A copy carries the editor data only; nothing is loaded.
    Stadium(const Stadium& other);

    // Where the content lives; without one, the shipped data/venues/ found beside the program (as
    // the shipped settings are found), else data/venues/ under the current directory.
    void SetVenueDataFolder(std::filesystem::path folder) { m_VenueDataFolder = std::move(folder); }
    static std::filesystem::path ShippedVenueDataFolder();
    // The loaders the bundles are read with; without one, the venue content's own
    // (VenueContentLoaders::LoaderRegistry).
    void SetComponentLoaderRegistry(const ComponentLoaderRegistry* registry) { m_Registry = registry; }
    // The pool the ball shadows go to; without one, the scene's pool (Engine::GetObjectPoolScene).
    void SetObjectPool(ObjectPool* pool);

    // Loads the venue. False, with GetLoadError saying why and nothing of the venue left behind,
    // when the content, the ball set or the venue cannot be loaded or no object pool is there.
    bool InitOnLevelLoad(const std::string& stadiumTemplateName, int ballSetIndex,
                         const std::vector<std::string>& stadiumObjectsToHide);
    bool IsLoaded() const { return m_Loaded; }
    const std::string& GetLoadError() const { return m_LoadError; }

    // The ambience class and loop of a venue; any other name gets the stadium's crowd.
    std::unique_ptr<AmbienceController_Base> CreateAmbienceController(
        const std::string& stadiumTemplateName) const;
    void Tick();
    void Release();
    void HidePlanViewStadiumObjects(bool hideFlag);

    AmbienceController_Base* GetAmbienceController() const { return m_AmbienceController.get(); }
    // The balls of the loaded set; empty when nothing is loaded.
    std::vector<Ball*> GetPoolBallSceneObjects() const;
    // False (the box untouched) when no venue is loaded.
    bool GetCameraConstraints(Vector3& bottomFrontLeft, Vector3& topBackRight) const;
    const std::string& GetStadiumTemplateName() const;
    Color GetPopupBGColour() const;
    Color GetHudBGColour() const;
    Color GetChalkTopColour() const;
    // The table while a venue is loaded, else null.
    const Table* GetTable() const { return table ? &*table : nullptr; }
    SceneObject* GetStadiumObject() const { return m_StadiumGOCurrent.Get(); }
    const std::vector<ObjectToHideInfo>& GetObjectsToHideInPlanView() const {
        return m_ObjectsToHideTransforms;
    }

    // "stadium_" + the template name without its first three characters, in lower case.
    static std::string StadiumBundleName(std::string_view stadiumTemplateName);
    static bool IsKnownStadiumTemplateName(std::string_view stadiumTemplateName);

    // Editor data (read from the content folder when empty).
    std::vector<BallSetInfo> m_BallsetInfo;
    std::vector<StadiumInfo> m_StadiumInfos;

    std::optional<Table> table;
    std::unique_ptr<AmbienceController_Base> m_AmbienceController;

private:
    bool Fail(std::string error);
    bool LoadEditorData();
    bool LoadBallSet(int ballSetIndex, ObjectPool& pool);
    // The venue's clip set (its loop and spot effects) from the shipped audio sets, registered
    // with the effects service; a venue without one, or a broken one, is silent (logged).
    void LoadVenueAudio(const std::string& stadiumTemplateName);
    bool LoadVenue(const std::string& stadiumTemplateName,
                   const std::vector<std::string>& stadiumObjectsToHide);
    // A copy of the bundle's template under this object, named as the template; null (failed)
    // when the bundle or the template is missing.
    SceneObject* InstantiateFromBundle(const std::string& bundleName, const std::string& templateName);
    void ApplyMaterialChanges(const StadiumInfo& info);
    void EnsureBallShadowsInPool(ObjectPool& pool);
    void ForgetLoad();
    float ReadMusicVolumeFrac() const;

    std::filesystem::path m_VenueDataFolder;
    const ComponentLoaderRegistry* m_Registry = nullptr;
    std::vector<AudioClipInfo> m_VenueAudioClips;
    Handle<ObjectPool> m_ObjectPool;
    Handle<SceneObject> m_BallShadowTemplate;
    Handle<SceneObject> m_StadiumGOCurrent;
    bool m_StadiumGOLoadedFromBundle = false;
    std::optional<StadiumInfo> m_StadiumInfoCurrent;
    std::string m_StadiumTemplateNameRequested;
    std::vector<ObjectToHideInfo> m_ObjectsToHideTransforms;
    Handle<SceneObject> m_BallSetObject;
    Handle<BallSetContainer> m_BallSetContainer;
    bool m_Loaded = false;
    std::string m_LoadError;
};

}  // namespace zp
