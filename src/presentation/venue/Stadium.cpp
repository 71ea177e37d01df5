/*
 * Assembles the place a match is played in from content bundles, and takes it apart again.
 * InitOnLevelLoad runs the steps in a fixed order: editor data, ball set, table, ambience, venue,
 * sounds, shadows. The earlier steps feed the later ones, since the records name the bundles and
 * the venue puts its cube map on the ball set. A step that must succeed reports through Fail,
 * which stores the reason and undoes the load with ForgetLoad; missing sounds or material swaps
 * are only logged. Release is the smaller clean-up, for the sounds and the venue object.
 */
#include "presentation/venue/Stadium.h"

#include "app/globals/GameSettings.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "platform/audio/AudioContent.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SphereCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/audio/AmbienceController_Stadium.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "presentation/balls/Ball.h"
#include "presentation/balls/BallSetContainer.h"
#include "presentation/balls/BallShadow.h"
#include "presentation/venue/VenueCatalogue.h"
#include "presentation/venue/VenueContentLoaders.h"
#include "profile/store/PersistentDataContainer.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/BallPhysics.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace zp {

// The set order: the object balls by number, the cue ball last.
constinit const std::array<const char*, 16> Stadium::d_PoolBallNames = [] {
    // Evaluated at compile time, as constinit demands, so the names are ready before any dynamic
    // initialiser runs. Object ball 1 is entry 0 and the cue ball is entry 15; a ball count above
    // 16 would not compile.
    std::array<const char*, 16> names{};
    for (int number = 1; number <= BallNames::d_NumObjectBalls; ++number) {
        names[static_cast<std::size_t>(number - 1)] = BallNames::ObjectBallName(number);
    }
    names.back() = BallNames::d_CueBallName;
    return names;
}();

// Bundle and sound file names are built from these strings. A new venue has to be listed here, or
// LoadVenue refuses to open its bundle and LoadVenueAudio loads nothing for it.
const std::array<const char*, 9> Stadium::d_StadiumTemplateNames = {
    "PrePenthouse", "PreChina",    "PreGarageBig", "PreGarageBigDay", "PreGermany",
    "PrePoolClub",  "PrePoolHall", "PreGamesRoom", "PreStadium_One"};

namespace {

struct AmbienceChoice {
    const char* m_TemplateName;
    const char* m_ClassName;
    const char* m_LoopPlayName;
};

// PreStadium_One has no row, so it gets the crowd defaults set in CreateAmbienceController.
constexpr std::array<AmbienceChoice, 8> d_AmbienceChoices = {{
    {"PrePenthouse", "AmbienceController_Penthouse", "PenthouseAmbient"},
    {"PreChina", "AmbienceController_China", "China_Idle"},
    {"PreGarageBig", "AmbienceController_Garage", "Garage_Idle"},
    {"PreGarageBigDay", "AmbienceController_GarageDay", "Garage_Idle"},
    {"PreGermany", "AmbienceController_Germany", "BarBackgroundAmbience"},
    {"PrePoolClub", "AmbienceController_PoolClub", "PoolClub_Idle"},
    {"PrePoolHall", "AmbienceController_PoolHall", "BarAmbience"},
    {"PreGamesRoom", "AmbienceController_GamesRoom", "GamesRoomAmbience"},
}};

// Colours the accessors give while no venue is loaded: opaque neutral grey.
constexpr Color d_NoVenueColour{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

// The registry pointer is shared with the source and not owned. A pool given through SetObjectPool
// is not carried over, so the copy falls back to the scene's pool until it is given one.
Stadium::Stadium(const Stadium& other)
    : CloneableComponent<Stadium>(other),
      m_BallsetInfo(other.m_BallsetInfo),
      m_StadiumInfos(other.m_StadiumInfos),
      m_VenueDataFolder(other.m_VenueDataFolder),
      m_Registry(other.m_Registry) {}

void Stadium::SetObjectPool(ObjectPool* pool) {
    m_ObjectPool = pool;
}

std::string Stadium::StadiumBundleName(std::string_view stadiumTemplateName) {
    // The size test is needed because substr(3) throws on a name shorter than three characters.
    // PreGarageBig gives stadium_garagebig; a name of three characters or fewer gives just
    // stadium_.
    std::string name(stadiumTemplateName.size() > 3 ? stadiumTemplateName.substr(3) : std::string_view());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "stadium_" + name;
}

bool Stadium::IsKnownStadiumTemplateName(std::string_view stadiumTemplateName) {
    return std::find(d_StadiumTemplateNames.begin(), d_StadiumTemplateNames.end(), stadiumTemplateName) !=
           d_StadiumTemplateNames.end();
}

// Returns false in every case, so a caller can write return Fail(...). ForgetLoad leaves
// m_LoadError alone, so the reason outlives the clean-up.
bool Stadium::Fail(std::string error) {
    m_LoadError = std::move(error);
    Log::Error("Stadium: " + m_LoadError);
    ForgetLoad();
    return false;
}

// Works from any stage of a half-finished load, as each handle and optional may still be empty.
// The shadows must go first: the balls are reached through m_BallSetContainer, which is reset
// further down. The venue's sound clips are not touched here.
void Stadium::ForgetLoad() {
    // The balls' shadows sit beside them under the set: give them back before the set goes.
    for (Ball* ball : GetPoolBallSceneObjects()) {
        if (ball->GetShadow() != nullptr) {
            ball->Release();
        }
    }
    for (Handle<SceneObject>* object : {&m_BallSetObject, &m_StadiumGOCurrent}) {
        if (SceneObject* alive = object->Get()) {
            // A venue found in the scene stays there; only what this loader made goes.
            if (object == &m_BallSetObject || m_StadiumGOLoadedFromBundle) {
                alive->SetActive(false);
                alive->Destroy();
            }
        }
        object->Reset();
    }
    m_StadiumGOLoadedFromBundle = false;
    m_BallSetContainer.Reset();
    m_StadiumInfoCurrent.reset();
    m_ObjectsToHideTransforms.clear();
    m_AmbienceController.reset();
    table.reset();
    m_Loaded = false;
}

bool Stadium::InitOnLevelLoad(const std::string& stadiumTemplateName, int ballSetIndex,
                              const std::vector<std::string>& stadiumObjectsToHide) {
    // Release hands the old venue's clips back to the effects service, which ForgetLoad does not
    // do; ForgetLoad then drops the ball set, table and ambience that Release keeps.
    if (m_Loaded) {
        Release();
    }
    ForgetLoad();
    m_LoadError.clear();
    m_StadiumTemplateNameRequested = stadiumTemplateName;

    ObjectPool* pool = m_ObjectPool.Get();
    if (pool == nullptr) {
        pool = Engine::GetObjectPoolScene();
    }
    // Tested before anything is loaded, because LoadBallSet gives the pool to each ball.
    if (pool == nullptr) {
        return Fail("the scene has no object pool for the ball shadows");
    }
    if (!LoadEditorData()) {
        return false;
    }
    if (!LoadBallSet(ballSetIndex, *pool)) {
        return false;
    }
    // Table and ambience are in place before the venue is loaded; if LoadVenue fails, its call to
    // Fail clears both again.
    table.emplace(d_TableCentreInFeet, d_TableWidthInFeet, d_TableLengthInFeet);
    m_AmbienceController = CreateAmbienceController(stadiumTemplateName);
    if (!LoadVenue(stadiumTemplateName, stadiumObjectsToHide)) {
        return false;
    }
    LoadVenueAudio(stadiumTemplateName);
    EnsureBallShadowsInPool(*pool);
    m_Loaded = true;
    return true;
}

std::filesystem::path Stadium::ShippedVenueDataFolder() {
    return GameSettings::ShippedDataFolder() / "venues";
}

bool Stadium::LoadEditorData() {
    // Both lists must be filled for the read to be skipped. If just one is filled, both are
    // replaced from the folder.
    if (!m_StadiumInfos.empty() && !m_BallsetInfo.empty()) {
        return true;
    }
    if (m_VenueDataFolder.empty()) {
        // The default is stored and not only used here: InstantiateFromBundle and LoadVenueAudio
        // build their paths from the same member.
        m_VenueDataFolder = ShippedVenueDataFolder();
    }
    std::string error;
    std::optional<VenueCatalogue::EditorData> data = VenueCatalogue::LoadEditorData(m_VenueDataFolder, error);
    if (!data) {
        return Fail(error);
    }
    m_BallsetInfo = std::move(data->m_BallsetInfo);
    m_StadiumInfos = std::move(data->m_StadiumInfos);
    return true;
}

// Calls Fail itself when it returns null, so a caller only passes the failure on; a second Fail
// would overwrite the more exact reason.
SceneObject* Stadium::InstantiateFromBundle(const std::string& bundleName, const std::string& templateName) {
    World& world = GetWorld();
    const ComponentLoaderRegistry& registry =
        m_Registry != nullptr ? *m_Registry : VenueContentLoaders::LoaderRegistry();
    std::string error;
    SceneObject* bundle = VenueCatalogue::OpenBundle(world, registry, m_VenueDataFolder, bundleName, error);
    if (bundle == nullptr) {
        Fail(error);
        return nullptr;
    }
    SceneObject* copy = nullptr;
    if (Transform* found = bundle->GetTransform().Find(templateName)) {
        copy = &world.Instantiate(found->GetSceneObject(), &GetTransform());
        // The name has to match the template, because LoadVenue looks for venues under this object
        // by that name.
        copy->SetName(templateName);
    }
    // Closing the bundle: the copy keeps what it was made with.
    world.DestroyImmediate(*bundle);
    // Tested after the bundle is closed, so a missing template does not leave the bundle in the
    // world.
    if (copy == nullptr) {
        Fail("bundle " + bundleName + " has no template " + templateName);
    }
    return copy;
}

bool Stadium::LoadBallSet(int ballSetIndex, ObjectPool& pool) {
    if (ballSetIndex < 0 || ballSetIndex >= static_cast<int>(m_BallsetInfo.size())) {
        return Fail("no ball set " + std::to_string(ballSetIndex));
    }
    const BallSetInfo& info = m_BallsetInfo[static_cast<std::size_t>(ballSetIndex)];
    SceneObject* set = InstantiateFromBundle(info.m_AssetBundleName, info.m_TemplateNameInAssetBundle);
    if (set == nullptr) {
        return false;
    }
    // Stored before the checks below, so that a Fail in any of them lets ForgetLoad destroy this
    // copy.
    m_BallSetObject = *set;
    BallSetContainer* container = set->GetComponent<BallSetContainer>();
    if (container == nullptr) {
        return Fail("ball set " + info.m_TemplateNameInAssetBundle + " has no BallSetContainer");
    }
    // Rebuilt from d_PoolBallNames, so the container's order follows that list whatever the
    // template held. One ball missing fails the whole set.
    container->m_Balls.clear();
    for (const char* ballName : d_PoolBallNames) {
        Transform* found = set->GetTransform().Find(ballName);
        Ball* ball = found != nullptr ? found->GetSceneObject().GetComponent<Ball>() : nullptr;
        if (ball == nullptr) {
            return Fail("ball set " + info.m_TemplateNameInAssetBundle + " has no " + ballName);
        }
        SceneObject& object = ball->GetSceneObject();
        // A renderer is added where there is none, so the next lookup cannot give null. The
        // collider is optional and is only switched off if present.
        if (object.GetComponent<MeshRenderer>() == nullptr) {
            object.AddComponent<MeshRenderer>();
        }
        // Off until the match turns its balls on.
        object.GetComponent<MeshRenderer>()->SetEnabled(false);
        if (SphereCollider* collider = object.GetComponent<SphereCollider>()) {
            collider->SetEnabled(false);
        }
        ball->SetShadowPool(&pool);
        ball->SetEnabled(false);
        container->m_Balls.emplace_back(*ball);
    }
    // Set only when all the balls are in, so GetPoolBallSceneObjects does not hand out a partly
    // built set.
    m_BallSetContainer = *container;
    return true;
}

bool Stadium::LoadVenue(const std::string& stadiumTemplateName,
                        const std::vector<std::string>& stadiumObjectsToHide) {
    // Runs through all records without stopping at the match, so that every other listed venue
    // found under this object is switched off.
    for (const StadiumInfo& info : m_StadiumInfos) {
        if (info.m_StadiumTemplateName != stadiumTemplateName) {
            if (Transform* other = GetTransform().Find(info.m_StadiumTemplateName)) {
                other->GetSceneObject().SetActive(false);
            }
            continue;
        }
        // Kept as a copy for the colour and camera box accessors. It also marks that a record
        // matched, which is tested after the loop.
        m_StadiumInfoCurrent = info;
        // A venue already under this object needs no bundle, so its name is not checked against
        // the known list. m_StadiumGOLoadedFromBundle stays false for it, which makes ForgetLoad
        // leave it in the scene.
        if (Transform* present = GetTransform().Find(stadiumTemplateName)) {
            present->GetSceneObject().SetActive(true);
            m_StadiumGOCurrent = present->GetSceneObject();
        } else {
            // The bundle's file name is made from the template name: only the known venues count.
            if (!IsKnownStadiumTemplateName(stadiumTemplateName)) {
                return Fail("refused venue name \"" + stadiumTemplateName + "\"");
            }
            SceneObject* venue = InstantiateFromBundle(StadiumBundleName(stadiumTemplateName), stadiumTemplateName);
            if (venue == nullptr) {
                return false;
            }
            m_StadiumGOCurrent = *venue;
            m_StadiumGOLoadedFromBundle = true;
        }
        std::vector<SceneObject*> descendants;
        m_StadiumGOCurrent.Get()->CollectTree(descendants, true);
        // Starts at 1, so the first collected object is not compared with either name list.
        for (std::size_t i = 1; i < descendants.size(); ++i) {
            SceneObject& object = *descendants[i];
            MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
            if (renderer == nullptr) {
                continue;
            }
            const std::string& name = object.GetName();
            // Compares plain object names, not paths, so all objects that share a listed name are
            // affected. Material swaps differ: they look up a path.
            if (std::find(stadiumObjectsToHide.begin(), stadiumObjectsToHide.end(), name) !=
                stadiumObjectsToHide.end()) {
                renderer->SetEnabled(false);
            }
            const std::vector<std::string>& planViewNames = info.m_SceneObjectNamesToHideInPlanView;
            // Only noted here; HidePlanViewStadiumObjects does the switching when the view
            // changes.
            if (std::find(planViewNames.begin(), planViewNames.end(), name) != planViewNames.end()) {
                m_ObjectsToHideTransforms.push_back({renderer});
            }
        }
        if (BallSetContainer* container = m_BallSetContainer.Get()) {
            container->SetCubeMap(info.m_PoolBalls_Cubemap);
        }
        ApplyMaterialChanges(info);
    }
    if (!m_StadiumInfoCurrent) {
        return Fail("no venue record for \"" + stadiumTemplateName + "\"");
    }
    return true;
}

// Needs m_StadiumGOCurrent to be set, since the venue is used without a null check.
void Stadium::ApplyMaterialChanges(const StadiumInfo& info) {
    SceneObject* venue = m_StadiumGOCurrent.Get();
    for (const MaterialChanges& change : info.m_MaterialChanges) {
        const MaterialChanges::Material& m = change.m_MaterialToSet;
        // One material per change, shared by all its renderers, so a later edit to it shows on
        // each of them.
        auto material = std::make_shared<Material>(m.m_Name, m.m_Shader);
        material->m_Color = m.m_Color;
        for (const std::string& path : change.m_RenderersToSet) {
            Transform* found = venue->GetTransform().Find(path);
            MeshRenderer* renderer = found != nullptr ? found->GetSceneObject().GetComponent<MeshRenderer>() : nullptr;
            if (renderer == nullptr) {
                // A swap is looks only: the venue plays on without it.
                Log::Warning("Stadium: " + info.m_StadiumTemplateName + " has no renderer " + path);
                continue;
            }
            renderer->SetSharedMaterial(material);
        }
    }
}

void Stadium::EnsureBallShadowsInPool(ObjectPool& pool) {
    // A pool filled by an earlier load already holds the shadows, so loading again adds no second
    // batch.
    if (pool.Contains(BallShadow::d_TemplateName)) {
        return;
    }
    // The template is kept in a handle and made once; a load with a different pool reuses it.
    if (!m_BallShadowTemplate) {
        SceneObject& shadowTemplate = GetWorld().CreateTemplate(BallShadow::d_TemplateName);
        shadowTemplate.AddComponent<MeshRenderer>().SetEnabled(false);
        shadowTemplate.AddComponent<BallShadow>();
        m_BallShadowTemplate = shadowTemplate;
    }
    pool.AddTemplateToPool(*m_BallShadowTemplate.Get(), d_NumBallShadowsToPool);
}

float Stadium::ReadMusicVolumeFrac() const {
    int32_t percentage = 100;
    if (const PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get()) {
        // Set again on failure, so the result does not depend on what TryGetInt leaves in
        // percentage. A stored 80 gives 0.8; with no store or no entry the music is at full
        // volume.
        if (!store->TryGetInt("Engine", "Settings_Slider_VolumeMusic", -1, percentage)) {
            percentage = 100;
        }
    }
    return static_cast<float>(percentage) * 0.01f;
}

// Starts from the stadium crowd and lets a matching row replace both names. Only the crowd has its
// own class here; the other venues use the base class, told apart by the name passed in. The
// volume is read once, at creation.
std::unique_ptr<AmbienceController_Base> Stadium::CreateAmbienceController(
    const std::string& stadiumTemplateName) const {
    const char* className = "AmbienceController_Stadium";
    const char* loopName = "Crowd_Idle";
    for (const AmbienceChoice& choice : d_AmbienceChoices) {
        if (stadiumTemplateName == choice.m_TemplateName) {
            className = choice.m_ClassName;
            loopName = choice.m_LoopPlayName;
        }
    }
    std::unique_ptr<AmbienceController_Base> ambience =
        std::string_view(className) == "AmbienceController_Stadium"
            ? std::make_unique<AmbienceController_Stadium>()
            : std::make_unique<AmbienceController_Base>(className);
    ambience->OnceOnlyInitialisation();
    ambience->SetAmbienceLoopName(loopName);
    ambience->SetVolumeModifier(1.0f);
    ambience->SetMasterVolumeFrac(ReadMusicVolumeFrac());
    return ambience;
}

void Stadium::Tick() {
    // Null before the first load and after a failed one, so Tick may be called at any time.
    if (m_AmbienceController) {
        m_AmbienceController->Tick();
    }
}

void Stadium::LoadVenueAudio(const std::string& stadiumTemplateName) {
    MusicAnd2DSFX* sfx = Engine::ms_MusicAnd2DSFX;
    if (sfx == nullptr || !IsKnownStadiumTemplateName(stadiumTemplateName)) {
        return;  // the file name is made from the template name: only the known venues count
    }
    // Old clips go back first: the assignment below replaces the list that is needed to release
    // them.
    if (!m_VenueAudioClips.empty()) {
        sfx->Release(m_VenueAudioClips);
        m_VenueAudioClips.clear();
    }
    // The sounds lie beside the venue folder: data/venues leads to data/audio/sets. The folder
    // must be given without a trailing slash, because parent_path would then strip only the slash.
    const std::filesystem::path file = m_VenueDataFolder.parent_path() / "audio" / "sets" /
                                       (stadiumTemplateName + AudioContent::d_SetSuffix);
    try {
        AudioContent content;
        content.AddClipSetFile(ContentFile(file, AudioContent::d_SetFormat), stadiumTemplateName);
        // Assigned as the last step of the try block, so after a ContentError the list stays empty
        // and Release has nothing to give back. Other exception types pass through to the caller.
        m_VenueAudioClips = content.GetClipSet(stadiumTemplateName);
    } catch (const ContentError& e) {
        Log::Warning(std::string("Stadium: the venue plays no sounds: ") + e.what());
        return;
    }
    sfx->LoadSFXAudioClips(m_VenueAudioClips);
}

// Destroys the venue even if it was found in the scene, unlike ForgetLoad. The ball set, table,
// ambience and venue record stay until the next InitOnLevelLoad clears them.
void Stadium::Release() {
    if (!m_VenueAudioClips.empty() && Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->Release(m_VenueAudioClips);
    }
    m_VenueAudioClips.clear();
    if (SceneObject* venue = m_StadiumGOCurrent.Get()) {
        venue->SetActive(false);
        venue->Destroy();
    }
    m_StadiumGOCurrent.Reset();
    m_StadiumGOLoadedFromBundle = false;
    m_ObjectsToHideTransforms.clear();
}

void Stadium::HidePlanViewStadiumObjects(bool hideFlag) {
    for (const ObjectToHideInfo& info : m_ObjectsToHideTransforms) {
        // The handle is resolved on each call, and an entry whose renderer is gone is skipped.
        if (MeshRenderer* renderer = info.m_Renderer.Get()) {
            renderer->SetEnabled(!hideFlag);
        }
    }
}

std::vector<Ball*> Stadium::GetPoolBallSceneObjects() const {
    const BallSetContainer* container = m_BallSetContainer.Get();
    return container != nullptr ? container->GetBalls() : std::vector<Ball*>();
}

bool Stadium::GetCameraConstraints(Vector3& bottomFrontLeft, Vector3& topBackRight) const {
    // The record alone is not enough: LoadVenue sets it while the load is still under way, and
    // m_Loaded becomes true only at the end.
    if (!m_Loaded || !m_StadiumInfoCurrent) {
        return false;
    }
    bottomFrontLeft = m_StadiumInfoCurrent->m_ConstraintBottomFrontLeft;
    topBackRight = m_StadiumInfoCurrent->m_ConstraintTopBackRight;
    return true;
}

// Without a record this gives the name last asked for, so a failed load can still be named. The
// reference points into this object; copy the string to keep it past the next load.
const std::string& Stadium::GetStadiumTemplateName() const {
    return m_StadiumInfoCurrent ? m_StadiumInfoCurrent->m_StadiumTemplateName
                                : m_StadiumTemplateNameRequested;
}

Color Stadium::GetPopupBGColour() const {
    return m_StadiumInfoCurrent ? m_StadiumInfoCurrent->m_PopupBGColour : d_NoVenueColour;
}
Color Stadium::GetHudBGColour() const {
    return m_StadiumInfoCurrent ? m_StadiumInfoCurrent->m_HudBGColour : d_NoVenueColour;
}
Color Stadium::GetChalkTopColour() const {
    return m_StadiumInfoCurrent ? m_StadiumInfoCurrent->m_HudChalkTopColour : d_NoVenueColour;
}

}  // namespace zp
