/*
 * Builds the game's class-wide services in a fixed order when the root object awakes, then
 * advances them once a frame through a before-update hook. State is static, so callers reach it
 * through the class; the services object and the preference store are installed from outside and
 * stay when a root object goes. Engine-wide components are looked up by object name at creation,
 * scene-bound ones on demand through caches that scene loads and unloads clear. A scene change
 * stores the wanted name and loads the blank scene, which goes on from there. Services must be
 * installed before the root object awakes, or creation works on a default EngineServices.
 */
#include "app/root/Engine.h"

#include "app/fitting/CameraAspectRatioOrthoAdjuster.h"
#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"
#include "app/globals/GlobalsGame.h"
#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "app/root/AverageFPS.h"
#include "app/root/NativePluginsComponent.h"
#include "app/utils/RandomSimple.h"
#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "platform/net/NetworkReachability.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace zp {

namespace {

// This platform has no Android plug-in; every plug-in question takes its "absent" answer.
constexpr bool d_RunningOnAndroid = false;
constexpr bool d_RunningOniOS = false;

}  // namespace

// The root object's own profile keys, in registration order.
const std::array<EngineServices::PersistentKey, 14> Engine::d_EngineProfileKeys = {{
    {"Engine", "MusicOn", "Bool", "True"},
    {"Engine", "SFXOnMediaOff", "Int", "0"},
    {"Engine", "Settings_Slider_VolumeSFX", "Int", "80"},
    {"Engine", "Settings_Slider_VolumeMusic", "Int", "80"},
    {"Engine", "Coins", "Int", "500"},
    {"Engine", "Tickets", "Int", "0"},
    {"Engine", "UserReview_DontAskAgain", "Bool", "False"},
    {"Engine", "OnlineTermsAccepted", "Bool", "False"},
    {"Engine", "BannerStatsStatus", "Int", "0"},
    {"Engine", "InterstitialStatsStatus", "Int", "0"},
    {"Engine", "RewardedStatsStatus", "Int", "0"},
    {"Engine", "ChallengeDownloadsAccepted", "Bool", "False"},
    {"Engine", "CompetitionDownloadsAccepted", "Bool", "False"},
    {"Online", "CompetitionsCurrCard", "Int", "0"},
}};

// Slots held by a smart pointer own their service. Raw pointers borrow: they refer to components
// that live on scene objects, and ms_NetworkBase refers to the link owned by ms_NetworkZanth.
std::shared_ptr<AndroidNativeKeyDown> Engine::ms_AndroidNativeKeysDown;
std::vector<std::int32_t> Engine::ms_NativeKeys_KeysPressed;
std::vector<std::int32_t> Engine::ms_NativeKeys_KeysPressed_ThisFrame;
std::unique_ptr<RandomSimple> Engine::ms_Random;
std::shared_ptr<PersistentDataContainer> Engine::ms_PersistentDataContainer;
UserReview* Engine::ms_UserReview = nullptr;
std::shared_ptr<JoypadManager> Engine::ms_JoypadManager;
std::shared_ptr<TouchScreen> Engine::ms_TouchScreen;
ActivityMarker* Engine::ms_ActivityMarker = nullptr;
ScreenTransition1* Engine::ms_ScreenTransitioner = nullptr;
ObjectPool* Engine::ms_ObjectPoolEngine = nullptr;
MeshPool* Engine::ms_MeshPoolEngine = nullptr;
MaterialPool* Engine::ms_MaterialPoolEngine = nullptr;
LogSimple* Engine::ms_Logger = nullptr;
MusicAnd2DSFX* Engine::ms_MusicAnd2DSFX = nullptr;
std::shared_ptr<DataCache> Engine::ms_DataCache;
std::shared_ptr<TextureCache> Engine::ms_TextureCacheEngine;
CameraMaxAnimationController* Engine::ms_CameraMaxAnimationController = nullptr;
std::shared_ptr<WalletAndInventory> Engine::ms_WalletAndInventory;
std::shared_ptr<NetworkBase> Engine::ms_NetworkZanth;
std::vector<std::shared_ptr<Engine::ChainServerInfo>> Engine::ms_NetworkZanthChainServers;
std::shared_ptr<Engine::ChainServerInfo> Engine::ms_NetworkZanthChainServerActive;
NetworkBase* Engine::ms_NetworkBase = nullptr;
Engine::NetworkTypes Engine::m_eNetworkType = Engine::NetworkTypes::None;
std::shared_ptr<Achievements> Engine::ms_Achievements;
std::shared_ptr<Stats> Engine::ms_Stats;
std::shared_ptr<CrashLogger> Engine::ms_CrashLogger;
std::shared_ptr<TextMeshWidthCalculator> Engine::ms_TextMeshWidthCalculator;
NetworkWarningIcon* Engine::ms_NetworkWarningIcon = nullptr;
ScreenDarkener* Engine::ms_ScreenDarkener = nullptr;
MessagePopUp* Engine::ms_MessagePopupHandler = nullptr;
ParticleEffectHandler* Engine::ms_ParticleEffectHandlerEngine = nullptr;
std::shared_ptr<NetworkServerInfo> Engine::ms_NetworkServerInfo;
NetworkLobby* Engine::ms_NetworkLobby = nullptr;
HelpSystemSpotlight* Engine::ms_HelpSystemSpotlight = nullptr;
VirtualMouseComponent* Engine::ms_VirtualMouse = nullptr;

// Copies of the frame clock, taken by RefreshUpdateStartTimes at the top of ServiceStep;
// ms_TimeAppActive is the running sum of the frame deltas.
float Engine::ms_TimeUpdateStartTime = 0.0f;
float Engine::ms_TimeUpdateStartTimeReal = 0.0f;
float Engine::ms_TimeUpdateDeltaTime = 0.0f;
float Engine::ms_TimeAppActive = 0.0f;

bool Engine::ms_MainPanelActiveOnMainMenu = false;
bool Engine::ms_AchivementsActive = false;
bool Engine::ms_ShopActive = false;
bool Engine::ms_TicketsActive = false;
bool Engine::ms_CoinsActive = false;
bool Engine::ms_ChallengesActive = false;
bool Engine::ms_SinglePlayerActive = false;
bool Engine::ms_NameBuilderActive = false;

// An empty optional means that nothing was left for the next screen, which is different from a
// block of zero bytes.
std::optional<std::vector<std::uint8_t>> Engine::ms_GameStartInfoData;
std::optional<std::vector<std::uint8_t>> Engine::ms_ReturnFromGameInfoData;
std::optional<std::vector<std::uint8_t>> Engine::ms_GUIControllerPersistentData;

GUISequencer* Engine::ms_SmokeTests_GUISequencer = nullptr;
std::string Engine::m_SmokeTests_PathOfStopRequestFile;
std::string Engine::m_SmokeTests_PathOfResultsFile;
std::string Engine::m_SmokeTests_SmokeTestName;
bool Engine::ms_SmokeTests_FrontEndStartedOnce = false;
std::vector<Engine::SmokeTestResult> Engine::ms_SmokeTests_Results;

Engine* Engine::ms_Instance = nullptr;
int Engine::ms_CreationCount = 0;
// Holds the problems of the latest creation; CreationStep empties it before it begins.
std::vector<std::string> Engine::ms_CreationProblems;
std::unique_ptr<EngineServices> Engine::ms_Services;
std::unique_ptr<PrefStore> Engine::ms_PrefStore;

// Each cache pairs a borrowed component pointer with a handle to its scene object, so that
// GetSceneComponent can tell when the pointer has gone stale.
Engine::SceneCache<ObjectPool> Engine::ms_ObjectPoolScene;
Engine::SceneCache<MeshPool> Engine::ms_MeshPoolScene;
Engine::SceneCache<MaterialPool> Engine::ms_MaterialPoolScene;
Engine::SceneCache<TextureCache> Engine::ms_TextureCacheScene;
Engine::SceneCache<ParticleEffectHandler> Engine::ms_ParticleEffectHandlerScene;

std::string Engine::ms_Scene_Name;
int Engine::ms_GameSceneRequestCount = 0;
// While this routine runs, Scene_Load starts no second one.
RoutineHandle Engine::ms_SceneLoadRoutine;

// False until SetScreenSize has been called; until then ScreenSizeChangeProcess does nothing.
bool Engine::ms_ScreenSizeSetFlag = false;
int Engine::ms_ScreenWidth = 0;
int Engine::ms_ScreenHeight = 0;
float Engine::m_AspectRatioActual = 0.0f;
float Engine::m_AspectRatioActualRecip = 0.0f;
bool Engine::ms_NotchDetect_ValidFlag = false;
float Engine::ms_NotchDetect_XSizeFrac = 0.0f;
bool Engine::ms_NotchDetect_ThisDeviceHasNotchOnLeft = false;
// Empty means that the amount is unknown, which GetNativeRamSizeInMB answers as -1.
std::optional<int> Engine::ms_NativeRamSizeInMBOverride;
Engine::EInternetConnectionStateInternal Engine::ms_InternetConnectionState =
    Engine::EInternetConnectionStateInternal::eUninitialised;
// Holds the time at which a grace period ends, not the moment of the drop: it is set to the
// current time plus the grace length.
float Engine::ms_InternetConnectionDisconnectTime = 0.0f;

// --- Services and class state ---

void Engine::InstallServices(std::unique_ptr<EngineServices> services) {
    // Destroys the services installed before, so no reference from GetServices may be kept across
    // this call.
    ms_Services = std::move(services);
}

EngineServices& Engine::GetServices() {
    static EngineServices s_None;
    // Without installed services the answer is one shared default object, so callers need no null
    // check.
    return ms_Services ? *ms_Services : s_None;
}

void Engine::InstallPrefStore(std::unique_ptr<PrefStore> store) {
    ms_PrefStore = std::move(store);
}

PrefStore& Engine::GetPrefStore() {
    if (!ms_PrefStore) {
        // The stand-by store is made on the first request. A later InstallPrefStore destroys it
        // together with whatever was written to it, so the real store has to be installed before
        // the first write that matters.
        ms_PrefStore = std::make_unique<MemoryPrefStore>();
    }
    return *ms_PrefStore;
}

namespace {

// Shared by ResetClassState and OnDestroy. It empties the slots filled by creation but leaves the
// installed services, the preference store and the plain values such as times and screen size.
void ReleaseServiceSlots() {
    Engine::ms_AndroidNativeKeysDown.reset();
    Engine::ms_NativeKeys_KeysPressed.clear();
    Engine::ms_NativeKeys_KeysPressed_ThisFrame.clear();
    Engine::ms_Random.reset();
    Engine::ms_PersistentDataContainer.reset();
    Engine::ms_UserReview = nullptr;
    Engine::ms_JoypadManager.reset();
    Engine::ms_TouchScreen.reset();
    Engine::ms_ActivityMarker = nullptr;
    Engine::ms_ScreenTransitioner = nullptr;
    Engine::ms_ObjectPoolEngine = nullptr;
    Engine::ms_MeshPoolEngine = nullptr;
    Engine::ms_MaterialPoolEngine = nullptr;
    Engine::ms_Logger = nullptr;
    Engine::ms_MusicAnd2DSFX = nullptr;
    Engine::ms_DataCache.reset();
    Engine::ms_TextureCacheEngine.reset();
    Engine::ms_CameraMaxAnimationController = nullptr;
    Engine::ms_WalletAndInventory.reset();
    // Borrowers go before owners: ms_NetworkBase is cleared ahead of ms_NetworkZanth, so it does
    // not point at a destroyed link while the rest is taken down.
    Engine::ms_NetworkBase = nullptr;
    Engine::ms_NetworkZanthChainServerActive.reset();
    Engine::ms_NetworkZanthChainServers.clear();
    Engine::ms_NetworkZanth.reset();
    Engine::m_eNetworkType = Engine::NetworkTypes::None;
    Engine::ms_Achievements.reset();
    Engine::ms_Stats.reset();
    Engine::ms_CrashLogger.reset();
    Engine::ms_TextMeshWidthCalculator.reset();
    Engine::ms_NetworkWarningIcon = nullptr;
    Engine::ms_ScreenDarkener = nullptr;
    Engine::ms_MessagePopupHandler = nullptr;
    Engine::ms_ParticleEffectHandlerEngine = nullptr;
    Engine::ms_NetworkServerInfo.reset();
    Engine::ms_NetworkLobby = nullptr;
    Engine::ms_HelpSystemSpotlight = nullptr;
    Engine::ms_VirtualMouse = nullptr;
    Engine::ms_SmokeTests_GUISequencer = nullptr;
}

}  // namespace

// Puts the class back to its start-up values, which one process needs when it runs several root
// objects in turn. The installed services and preference store are kept, and the scene callbacks
// stay registered because they belong to an instance.
void Engine::ResetClassState() {
    ReleaseServiceSlots();
    ClearSceneCaches();
    // ClearSceneCaches leaves the material pool out, so a full reset clears it separately.
    ms_MaterialPoolScene.Clear();
    ms_Instance = nullptr;
    ms_CreationCount = 0;
    ms_CreationProblems.clear();
    ms_TimeUpdateStartTime = 0.0f;
    ms_TimeUpdateStartTimeReal = 0.0f;
    ms_TimeUpdateDeltaTime = 0.0f;
    ms_TimeAppActive = 0.0f;
    ms_MainPanelActiveOnMainMenu = ms_AchivementsActive = ms_ShopActive = ms_TicketsActive = false;
    ms_CoinsActive = ms_ChallengesActive = ms_SinglePlayerActive = ms_NameBuilderActive = false;
    ms_GameStartInfoData.reset();
    ms_ReturnFromGameInfoData.reset();
    ms_GUIControllerPersistentData.reset();
    m_SmokeTests_PathOfStopRequestFile.clear();
    m_SmokeTests_PathOfResultsFile.clear();
    m_SmokeTests_SmokeTestName.clear();
    ms_SmokeTests_FrontEndStartedOnce = false;
    ms_SmokeTests_Results.clear();
    ms_Scene_Name.clear();
    ms_GameSceneRequestCount = 0;
    ms_SceneLoadRoutine = {};
    ms_ScreenSizeSetFlag = false;
    ms_ScreenWidth = 0;
    ms_ScreenHeight = 0;
    m_AspectRatioActual = 0.0f;
    m_AspectRatioActualRecip = 0.0f;
    ms_NotchDetect_ValidFlag = false;
    ms_NotchDetect_XSizeFrac = 0.0f;
    ms_NotchDetect_ThisDeviceHasNotchOnLeft = false;
    ms_NativeRamSizeInMBOverride.reset();
    ms_InternetConnectionState = EInternetConnectionStateInternal::eUninitialised;
    ms_InternetConnectionDisconnectTime = 0.0f;
}

// --- Creation step ---

void Engine::Awake() {
    CreationStep();
}

void Engine::ReportMissing(std::string problem) {
    // The log text is built before the string is moved into the list; the other way round it would
    // be built from a moved-from string. Nothing is thrown, so creation goes on and the slot
    // concerned is simply not filled.
    Log::Error("Engine: creation: " + problem);
    ms_CreationProblems.push_back(std::move(problem));
}

// The member pointer names the services method that fills the slot; it answers false when the
// object lacks the component. A missing object and a missing component are reported with different
// texts, so the log shows which of the two to look for.
void Engine::TakeFromObject(std::string_view objectName, bool (EngineServices::*take)(SceneObject&),
                            std::string_view componentName) {
    SceneObject* object = GetWorld().FindObject(objectName);
    if (object == nullptr) {
        ReportMissing("no scene object \"" + std::string(objectName) + "\" (for its " +
                      std::string(componentName) + ")");
        return;
    }
    if (!(GetServices().*take)(*object)) {
        ReportMissing("scene object \"" + std::string(objectName) + "\" has no " +
                      std::string(componentName));
    }
}

// Serves the pools, whose components are found by type without going through the services. The
// caller stores the result either way, so after a reported problem the slot is null and its users
// must allow for that.
template <class T>
T* Engine::FindPoolComponent(std::string_view objectName, std::string_view componentName) {
    SceneObject* object = GetWorld().FindObject(objectName);
    if (object == nullptr) {
        ReportMissing("no scene object \"" + std::string(objectName) + "\" (for its " +
                      std::string(componentName) + ")");
        return nullptr;
    }
    T* component = object->GetComponent<T>();
    if (component == nullptr) {
        ReportMissing("scene object \"" + std::string(objectName) + "\" has no " +
                      std::string(componentName));
    }
    return component;
}

void Engine::CreationStep() {
    if (ms_Instance != nullptr && ms_Instance != this) {
        // Only the start-up component should make one; the newer takes over the class-wide slots.
        Log::Warning("Engine: a second root object was created on \"" + GetSceneObject().GetName() + "\"");
    }
    // From here on the earlier root object, if there was one, is no longer current, so its
    // OnDestroy leaves the class-wide slots alone.
    ms_Instance = this;
    // Not lowered in OnDestroy: it counts creations until ResetClassState sets it to zero.
    ++ms_CreationCount;
    ms_CreationProblems.clear();
    EngineServices& services = GetServices();
    SceneObject& engineObject = GetSceneObject();

    // 1. Native key input.
    services.CreateAndroidNativeKeysDown();
    ms_NativeKeys_KeysPressed.clear();
    ms_NativeKeys_KeysPressed_ThisFrame.clear();
    // 2. Notch detection, from scratch.
    ms_NotchDetect_ValidFlag = false;
    // The flag has to be false at this point, because NotchDetect returns at once while it is
    // true.
    NotchDetect();
    // 3. The main thread.
    Log::MarkMainThread();
    // 4. Enhanced touch: the headless platform's touches are always the enhanced kind.
    // 5. The initial scene name.
    Scene_Init(std::string(d_FrontEndSceneName));
    // 6. Feature switches.
    GlobalsGame::SetActiveFeaturesFromVersionNumber();
    // 7. Scene callbacks.
    if (SceneManager* scenes = GetWorld().GetSceneManager()) {
        // The callbacks capture this, so OnDestroy has to remove them before the object goes away.
        m_SceneLoadedCallback =
            scenes->AddSceneLoadedCallback([this](Scene&, SceneManager::ELoadMode) { OnSceneLoaded(); });
        m_SceneUnloadedCallback =
            scenes->AddSceneUnloadedCallback([this](const Scene&) { OnSceneUnloaded(); });
    } else {
        ReportMissing("no scene manager to report scene loads");
    }
    // 8. The screen never dims or sleeps.
    Screen::SetSleepTimeout(Screen::d_SleepTimeoutNeverSleep);
    // 9. The shared generator.
    ms_Random = std::make_unique<RandomSimple>();
    // 10. Survive scene loads.
    if (engineObject.GetParent() != nullptr || !GetWorld().MarkPersistent(engineObject)) {
        ReportMissing("the engine object \"" + engineObject.GetName() +
                      "\" cannot be kept across scene loads");
    }
    // 11. Frame rate from the display's refresh rate.
    Screen::SetVSyncCount(0);
    Screen::SetTargetFrameRate(CalcTargetFrameRate(Screen::GetRefreshRate()));
    // 12. The profile store with the root object's own keys.
    services.CreatePersistentDataContainer(d_EngineProfileKeys);
    // 13. Review prompt, joypad, touch screen.
    if (!services.TakeUserReview(engineObject)) {
        ReportMissing("the engine object has no UserReview");
    }
    services.CreateJoypadManager();
    // These getters store the display size on their first call unless SetScreenSize has already
    // given one, so a size chosen by the caller must be set before creation.
    services.CreateTouchScreen(static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()));
    // 14. Activity marker, screen transition, engine-wide pools; no log file.
    TakeFromObject(d_ActivityMarkerObjectName, &EngineServices::TakeActivityMarker, "ActivityMarker");
    TakeFromObject(d_ScreenTransitionObjectName, &EngineServices::TakeScreenTransitioner,
                   "ScreenTransition1");
    ms_ObjectPoolEngine = FindPoolComponent<ObjectPool>(d_ObjectPoolEngineObjectName, "ObjectPool");
    ms_MeshPoolEngine = FindPoolComponent<MeshPool>(d_EnginePoolsObjectName, "MeshPool");
    ms_MaterialPoolEngine = FindPoolComponent<MaterialPool>(d_EnginePoolsObjectName, "MaterialPool");
    ms_Logger = nullptr;
    // 15. Music and effects, with their once-only initialisation.
    TakeFromObject(d_MusicAnd2DSFXObjectName, &EngineServices::TakeMusicAnd2DSFX, "MusicAnd2DSFX");
    // 16. Caches; the camera animations only when their object exists.
    services.CreateDataCache();
    services.CreateTextureCacheEngine();
    // An absent object is accepted here without a report, unlike in TakeFromObject; an object that
    // is present but lacks the component is still a problem.
    if (SceneObject* cameraAnimation = GetWorld().FindObject(d_CameraMaxAnimationObjectName)) {
        if (!services.TakeCameraMaxAnimationController(*cameraAnimation)) {
            ReportMissing("scene object \"" + std::string(d_CameraMaxAnimationObjectName) +
                          "\" has no CameraMaxAnimationController");
        }
    }
    // 17. Wallet, the game-server link, the empty chain-server list, no service selected.
    services.CreateWalletAndInventory();
    services.CreateNetworkZanth();
    ms_NetworkZanthChainServers.clear();
    ms_NetworkZanthChainServerActive.reset();
    // With no link selected, ServiceStep ticks no main link until MakeNetworkService picks one.
    ms_NetworkBase = nullptr;
    m_eNetworkType = NetworkTypes::None;
    // 18. Date formats of the screens.
    services.CommonGUIOnceOnlyInit();
    // 19. Trophies, statistics (enabled), crash logger when switched on.
    services.CreateAchievements();
    services.CreateStats();
    if (GlobalsGame::d_CrashLogActiveFlag) {
        services.CreateCrashLogger();
    }
    // 20. Text widths, warning icon, darkener, pop-ups, the engine's particle effects.
    services.CreateTextMeshWidthCalculator();
    TakeFromObject(d_NetworkWarningIconObjectName, &EngineServices::TakeNetworkWarningIcon,
                   "NetworkWarningIcon");
    TakeFromObject(d_ScreenDarkenerObjectName, &EngineServices::TakeScreenDarkener, "ScreenDarkener");
    TakeFromObject(d_MessagePopUpHandlerObjectName, &EngineServices::TakeMessagePopupHandler, "MessagePopUp");
    if (!services.TakeParticleEffectHandlerEngine(engineObject)) {
        ReportMissing("the engine object has no ParticleEffectHandler");
    }
    // 21. Server information, the lobby, the help spotlight, the virtual mouse.
    services.CreateNetworkServerInfo();
    if (!services.TakeNetworkLobby(engineObject)) {
        ReportMissing("the engine object has no NetworkLobby");
    }
    if (!services.TakeHelpSystemSpotlight(engineObject)) {
        ReportMissing("no child of the engine object has a HelpSystemSpotlight");
    }
    TakeFromObject(d_VirtualMouseObjectName, &EngineServices::TakeVirtualMouse, "VirtualMouseComponent");
}

void Engine::Start() {
    // After a normal Awake this returns at once, because CreationStep has already made the
    // detection valid.
    NotchDetect();
}

// --- Service step ---

Runtime::HookId Engine::AttachFrameLoop(Runtime& runtime) {
    // The hook captures no root object but asks for the current one on each call. It therefore
    // outlives a replaced root object, serves just the newest, and does nothing while there is
    // none. Attach it once: a second hook would run ServiceStep twice a frame and count the app's
    // active time double.
    return runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] {
        if (Engine* engine = GetInstance()) {
            engine->ServiceStep();
        }
    });
}

// The order matters: the clock is refreshed before anything that may read it, and the links are
// ticked before the warning icon, so the icon shows the state after this frame's network work.
void Engine::ServiceStep() {
    EngineServices& services = GetServices();
    // 1. Frame clock.
    RefreshUpdateStartTimes();
    // 2. Screen size change.
    ScreenSizeChangeProcess();
    // 3. Frame delta and the averager.
    const float timeDelta = Time::GetDeltaTime();
    // The averager is optional; without one the step is skipped.
    if (m_FPSAverage) {
        m_FPSAverage->Tick(timeDelta);
    }
    // 4. Statistics queue.
    services.TickStats();
    // 5. Smoke test.
    if (GetSmokeTestActive()) {
        SmokeTests_Tick();
    }
    // 6. Server information.
    services.ProcessNetworkServerInfo();
    // 7. The current network service.
    if (ms_NetworkBase != nullptr) {
        services.TickNetworkLink(*ms_NetworkBase);
    }
    // 8. Every chain-server link, in list order.
    for (const auto& chainServer : ms_NetworkZanthChainServers) {
        // Empty entries and entries without a link are passed over. The loop walks the live list,
        // so a tick must not add or remove chain servers.
        if (chainServer && chainServer->m_NetworkBase) {
            services.TickNetworkLink(*chainServer->m_NetworkBase);
        }
    }
    // 9. Network warning icon: on while the fully connected link in use has lost its connection.
    NetworkBase* link = GetChainServer();
    if (link != nullptr &&
        services.GetLinkState(*link) == EngineServices::ELinkState::eFullyConnectedWithEncryption) {
        services.EnableNetworkWarningIcon(services.GetLinkConnectionLostFlag(*link));
    } else {
        // Switched off explicitly each frame, so the icon does not stay lit when the link is gone
        // or leaves the fully connected state.
        services.EnableNetworkWarningIcon(false);
    }
    // 10. to 12. Input.
    services.TickJoypadManager();
    services.TickVirtualMouse();
    services.TickTouchScreen(timeDelta);
    // 13. Global settings.
    if (GlobalsGame* globals = GlobalsGame::GetInstance()) {
        globals->Tick(timeDelta);
    }
    // 14. Achievement notifications.
    services.ProcessAchievements();
}

void Engine::RefreshUpdateStartTimes() {
    ms_TimeUpdateStartTime = Time::GetTime();
    ms_TimeUpdateStartTimeReal = Time::GetRealtimeSinceStartup();
    ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
    // Adds up, unlike the three values above, which are overwritten. A second call in the same
    // frame would count that frame twice.
    ms_TimeAppActive += Time::GetDeltaTime();
}

void Engine::ScreenSizeChangeProcess() {
    // A size that GetScreenWidth or GetScreenHeight picked up by themselves is not followed; the
    // watch begins with SetScreenSize.
    if (!ms_ScreenSizeSetFlag) {
        return;
    }
    bool changed = false;
    if (ms_ScreenWidth != Screen::GetWidth()) {
        ms_ScreenWidth = Screen::GetWidth();
        changed = true;
    }
    if (ms_ScreenHeight != Screen::GetHeight()) {
        ms_ScreenHeight = Screen::GetHeight();
        changed = true;
    }
    // Both sides are stored before the adjusters run, so a ratio they ask for does not mix an old
    // width with a new height. A change from 1920x1080 to 1280x720 gives one recalculation, not
    // two.
    if (changed) {
        MeshAspectRatioOrthoAdjuster::RecalcPostitionsAndScale();
        CameraAspectRatioOrthoAdjuster::RecalcPostitionsAndScale();
    }
}

int Engine::CalcTargetFrameRate(Screen::RefreshRate refreshRate) {
    // The 0.1 lifts rates that lie just under a whole number before the cut below: 60000/1001 is
    // about 59.94, becomes 60.04 and gives 60. It is not rounding: 59.5 becomes 59.6 and gives 59.
    const double rate =
        static_cast<double>(refreshRate.m_Numerator) / static_cast<double>(refreshRate.m_Denominator) + 0.1;
    // A zero denominator gives infinity or, with a zero numerator, not-a-number; both end here
    // instead of reaching the integer conversion.
    if (!std::isfinite(rate)) {
        return d_TargetFrameRateMin;
    }
    const double truncated = std::trunc(rate);
    // The limits are applied while the value is still a double, because converting a double
    // outside the int range is undefined.
    if (truncated < d_TargetFrameRateMin) {
        return d_TargetFrameRateMin;
    }
    if (truncated > d_TargetFrameRateMax) {
        return d_TargetFrameRateMax;
    }
    return static_cast<int>(truncated);
}

// --- Scene-loaded and scene-unloaded callbacks, quit, destruction ---

void Engine::ClearSceneCaches() {
    // Forgets the lookups without destroying anything; the next accessor searches by name again.
    // The material pool is not in the list and relies on the IsAlive check in GetSceneComponent.
    ms_ObjectPoolScene.Clear();
    ms_ParticleEffectHandlerScene.Clear();
    ms_MeshPoolScene.Clear();
    ms_TextureCacheScene.Clear();
}

void Engine::OnSceneLoaded() {
    // The new scene may hold objects with the same names as the old one, so lookups have to start
    // afresh.
    ClearSceneCaches();
    if (SceneManager* scenes = GetWorld().GetSceneManager()) {
        scenes->ReleaseUnusedAssets();
    }
}

void Engine::OnSceneUnloaded() {
    ClearSceneCaches();
}

void Engine::OnApplicationQuit() {
    EngineServices& services = GetServices();
    // Shuts the links down but keeps them in their slots; releasing them is left to OnDestroy.
    if (ms_NetworkBase != nullptr) {
        services.ShutdownLink(*ms_NetworkBase);
    }
    for (const auto& chainServer : ms_NetworkZanthChainServers) {
        if (chainServer && chainServer->m_NetworkBase) {
            services.ShutdownLink(*chainServer->m_NetworkBase);
        }
    }
}

void Engine::OnDestroy() {
    if (SceneManager* scenes = GetWorld().GetSceneManager()) {
        // Done even when a newer root object has taken over, since these two callbacks point at
        // this object and not at the current one.
        scenes->RemoveCallback(m_SceneLoadedCallback);
        scenes->RemoveCallback(m_SceneUnloadedCallback);
    }
    // A replaced root object that is destroyed late must not empty the slots its successor has
    // filled.
    if (ms_Instance == this) {
        // The services live as long as the root object; the smoke test's sequencer goes first.
        GetServices().DropSmokeTest();
        ReleaseServiceSlots();
        ClearSceneCaches();
        ms_MaterialPoolScene.Clear();
        ms_Instance = nullptr;
    }
}

// --- Scene-bound accessors ---

template <class T, class Lookup>
T* Engine::GetSceneComponent(SceneCache<T>& cache, std::string_view objectName, Lookup lookup) {
    // The component pointer cannot tell by itself whether it is still valid, so it is used just as
    // long as the handle says its object is alive.
    if (cache.m_Component != nullptr && cache.m_Object.IsAlive()) {
        return cache.m_Component;
    }
    // Cleared before the early returns below, so a dead entry is not left behind when the new
    // search finds nothing.
    cache.Clear();
    // Without a root object there is no world to search. Callers must be ready for null here, as
    // they must when the scene has no such object.
    if (ms_Instance == nullptr) {
        return nullptr;
    }
    SceneObject* object = ms_Instance->GetWorld().FindObject(objectName);
    if (object == nullptr) {
        return nullptr;
    }
    cache.m_Component = lookup(*object);
    // The object is remembered only together with a found component. A miss is therefore not
    // cached: the next call searches by name again and can find a pool that was added in the
    // meantime.
    if (cache.m_Component != nullptr) {
        cache.m_Object = object;
    }
    return cache.m_Component;
}

ObjectPool* Engine::GetObjectPoolScene() {
    return GetSceneComponent(ms_ObjectPoolScene, d_SceneObjectPoolObjectName,
                             [](SceneObject& object) { return object.GetComponent<ObjectPool>(); });
}

MeshPool* Engine::GetMeshPoolScene() {
    return GetSceneComponent(ms_MeshPoolScene, d_ScenePoolsObjectName,
                             [](SceneObject& object) { return object.GetComponent<MeshPool>(); });
}

MaterialPool* Engine::GetMaterialPoolScene() {
    // Lives on the same scene object as the mesh pool but has its own cache, so one of them can be
    // missing without affecting the other.
    return GetSceneComponent(ms_MaterialPoolScene, d_ScenePoolsObjectName,
                             [](SceneObject& object) { return object.GetComponent<MaterialPool>(); });
}

TextureCache* Engine::GetTextureCacheScene() {
    // The services do the lookup for this cache and for the particle handler below, so the answer
    // depends on which services are installed.
    return GetSceneComponent(ms_TextureCacheScene, d_SceneTextureCacheObjectName,
                             [](SceneObject& object) { return GetServices().FindSceneTextureCache(object); });
}

ParticleEffectHandler* Engine::GetParticleEffectHandlerScene() {
    return GetSceneComponent(
        ms_ParticleEffectHandlerScene, d_SceneParticleEffectHandlerObjectName,
        [](SceneObject& object) { return GetServices().FindParticleEffectHandler(object); });
}

// --- Scene flow ---

void Engine::Scene_Init(std::string defaultSceneName) {
    // Just notes the name: nothing is loaded, stored for the blank scene or counted.
    ms_Scene_Name = std::move(defaultSceneName);
}

void Engine::Scene_Load(const std::string& sceneName) {
    ms_Scene_Name = sceneName;
    // Matches by prefix, so a name that continues after d_GameSceneName counts too. The count
    // tells requests, not finished loads: it rises even when the request joins a change already
    // under way.
    if (sceneName.starts_with(d_GameSceneName)) {
        ++ms_GameSceneRequestCount;
    }
    // The blank scene reads the name from the store: a lost write would take it elsewhere.
    if (!GetPrefStore().SetString(d_NextSceneToLoadPrefKey, sceneName)) {
        // The change still goes ahead after a failed write; the warning is the trace of it.
        Log::Warning("Engine: next scene " + sceneName + " not stored: " + GetPrefStore().LastError());
    }
    // A change already on its way to the blank scene reads the name when the blank scene has
    // loaded, so it takes this one too; a second blank-scene load would only repeat the change.
    if (IsRoutineRunning(ms_SceneLoadRoutine)) {
        return;
    }
    // Runs on the root object, which is kept across scene loads, so the routine can see the change
    // through. If scene A and then scene B are requested in the same frame, the second call
    // overwrites the stored name and returns above, and a single blank-scene load leads to B.
    ms_SceneLoadRoutine = StartRoutine(Scene_Load_Routine());
}

Routine Engine::Scene_Load_Routine() {
    // The load begins a frame after the request, so the code that asked can finish its frame in
    // the old scene.
    co_await WaitForFrame{};
    SceneManager* scenes = GetWorld().GetSceneManager();
    if (scenes == nullptr) {
        co_return;
    }
    std::shared_ptr<SceneLoadOperation> load = scenes->LoadSceneAsync(d_BlankSceneName);
    // Waiting here keeps the routine running until the blank scene is loaded, and that is what
    // lets Scene_Load recognise a change under way. A null operation ends the routine at once.
    while (load && !load->IsDone()) {
        co_await WaitForFrame{};
    }
}

// --- Device facts ---

void Engine::SetScreenSize(int width, int height) {
    // The first call wins; later ones are ignored until ResetClassState. The given size lasts
    // until ScreenSizeChangeProcess compares it with the display: 800x600 given on a 1920x1080
    // display becomes 1920x1080 in the next service step.
    if (ms_ScreenSizeSetFlag) {
        return;
    }
    ms_ScreenWidth = width;
    ms_ScreenHeight = height;
    ms_ScreenSizeSetFlag = true;
}

int Engine::GetScreenWidth() {
    // Zero stands for not yet read, so the display is asked again on each call until it reports a
    // width. Afterwards the stored value is answered without looking at the display.
    if (ms_ScreenWidth == 0) {
        ms_ScreenWidth = Screen::GetWidth();
    }
    return ms_ScreenWidth;
}

int Engine::GetScreenHeight() {
    if (ms_ScreenHeight == 0) {
        ms_ScreenHeight = Screen::GetHeight();
    }
    return ms_ScreenHeight;
}

float Engine::GetAspectRatioActual() {
    // Looks at the stored sizes rather than calling the getters, so before either side is known
    // the answer is 1.77777, close to 16:9, and a zero height is not divided by. With 2400x1080
    // stored the result is about 2.22.
    if (ms_ScreenWidth == 0 || ms_ScreenHeight == 0) {
        m_AspectRatioActual = 1.77777f;
    } else {
        m_AspectRatioActual = static_cast<float>(ms_ScreenWidth) / static_cast<float>(ms_ScreenHeight);
    }
    return m_AspectRatioActual;
}

float Engine::GetAspectRatioActualRecip() {
    // The fallback for unknown sizes also keeps this divisor from being zero; it gives about
    // 0.5625.
    m_AspectRatioActualRecip = 1.0f / GetAspectRatioActual();
    return m_AspectRatioActualRecip;
}

float Engine::GetAspectRatioAdjustmentFrac() {
    // Gives 1 on a display with the ratio d_AspectRatio, more on a wider one and less on a
    // narrower one.
    return GetAspectRatioActual() / d_AspectRatio;
}

bool Engine::GetNotchedDetect_NotchOnLeft(float& notchXSizeFrac) {
    // Written whether or not there is a notch. NotchDetect must have run before the pair means
    // anything; on this platform it is 0 and false.
    notchXSizeFrac = ms_NotchDetect_XSizeFrac;
    return ms_NotchDetect_ThisDeviceHasNotchOnLeft;
}

void Engine::NotchDetect() {
    // The result is kept until CreationStep or ResetClassState drops the flag, so repeated calls
    // cost nothing.
    if (ms_NotchDetect_ValidFlag) {
        return;
    }
    ms_NotchDetect_XSizeFrac = 0.0f;
    ms_NotchDetect_ThisDeviceHasNotchOnLeft = false;
    // Only the Android plug-in measures a notch; a desktop display has none.
    ms_NotchDetect_ValidFlag = true;
}

float Engine::GetScreenDensity() {
    // A fixed answer, not a measurement. The two DPI getters below do the same, so physical sizes
    // cannot be worked out from them.
    return 1.0f;
}

float Engine::GetScreenXDPI() {
    return 1.0f;
}

int Engine::GetScreenDPI() {
    return 1;
}

int Engine::GetScreenWidthInPixels() {
    // Answers the stored width, so after a resize it changes when ScreenSizeChangeProcess has run,
    // not before.
    return GetScreenWidth();
}

int Engine::GetScreenHeightInPixels() {
    return GetScreenHeight();
}

bool Engine::DeviceSupportsTouch(bool& trackPadFlag) {
    // The out parameter is written on each call, so the caller need not set it beforehand. Both
    // answers are false on this platform.
    trackPadFlag = false;
    return d_RunningOniOS;
}

std::string Engine::GetDeviceTypeNameStr() {
    // Only on Android does the plug-in tell a TV, a Chromebook or a PC from a phone.
    return d_RunningOnAndroid ? "Android" : "Unknown";
}

int Engine::GetNativeRamSizeInMB() {
    return ms_NativeRamSizeInMBOverride.value_or(-1);
}

void Engine::SetNativeRamSizeInMBOverride(std::optional<int> megabytes) {
    ms_NativeRamSizeInMBOverride = megabytes;
}

bool Engine::GetLowNativeRamModeActive() {
    // The unsigned comparison makes an unknown amount count as plenty: -1 becomes 4294967295,
    // which is not below the threshold. Compared as signed numbers, -1 would switch the low-memory
    // mode on wherever the amount is unknown.
    return static_cast<unsigned int>(GetNativeRamSizeInMB()) <
           static_cast<unsigned int>(d_LowNativeRamThresholdInMB);
}

std::string Engine::GetMemoryUsageStr() {
    return "Engine.GetMemoryUsageStr() - ***** Not Supported on this platform *****";
}

void Engine::RateApp_Trigger() {
    // Only the Android activity plug-in can open the store's rating page.
    Log::Info("Engine: no app store to rate the game in on this platform; the review request goes nowhere");
}

bool Engine::AreWeOnTheMainThread() {
    // Relies on CreationStep having marked the main thread, so the root object must be awakened on
    // that thread.
    return Log::IsMainThread();
}

// A small state machine that moves at most one step per call and has no timer of its own: grace
// periods are checked when somebody asks. A connection lost long ago but first noticed now still
// gets its full grace from now on.
bool Engine::IsThereAnInternetConnection(EInternetConnectedCheckMode mode) {
    const bool reachable = NetworkReachability::Get() != NetworkReachability::EReachability::eNotReachable;
    const float now = Time::GetTime();
    using EState = EInternetConnectionStateInternal;
    switch (ms_InternetConnectionState) {
        case EState::eUninitialised:
            if (reachable) {
                ms_InternetConnectionState = EState::eConnected;
            } else {
                // The first connection gets a grace period of its own. Until it arrives both modes
                // answer false.
                ms_InternetConnectionState = EState::eWaitingForFirstConnection;
                ms_InternetConnectionDisconnectTime = now + d_InternetFirstConnectionGraceInSeconds;
            }
            break;
        // Both waits end the same way: reachable at any time means connected, and a call later
        // than the deadline means disconnected. A call exactly at the deadline still waits.
        case EState::eWaitingForFirstConnection:
        case EState::eConnectedWaitingForConnectionToReturn:
            if (reachable) {
                ms_InternetConnectionState = EState::eConnected;
            } else if (now > ms_InternetConnectionDisconnectTime) {
                ms_InternetConnectionState = EState::eDisconnected;
            }
            break;
        case EState::eConnected:
            if (!reachable) {
                // A drop seen at time 100 sets the deadline to 100 plus the return grace, so a
                // short break does not at once count as being offline.
                ms_InternetConnectionState = EState::eConnectedWaitingForConnectionToReturn;
                ms_InternetConnectionDisconnectTime = now + d_InternetReturnGraceInSeconds;
            }
            break;
        case EState::eDisconnected:
            // No grace on the way back: a single reachable reading is enough.
            if (reachable) {
                ms_InternetConnectionState = EState::eConnected;
            }
            break;
    }
    // In this mode a drop counts from the call that notices it, since the grace state is not
    // accepted.
    if (mode == EInternetConnectedCheckMode::eInstantaneous) {
        return ms_InternetConnectionState == EState::eConnected;
    }
    // Here a connection that may still return counts as present, while waiting for the very first
    // one does not.
    return ms_InternetConnectionState == EState::eConnected ||
           ms_InternetConnectionState == EState::eConnectedWaitingForConnectionToReturn;
}

std::string Engine::FormatLogLine(std::string_view message, bool onMainThread, int frameCount,
                                  double realTimeSinceStartup) {
    std::string line;
    // On the main thread, frame 42 at 3.5 seconds gives a line that begins with [42](3.5).
    if (onMainThread) {
        line = "[" + std::to_string(frameCount) + "](" +
               NumberText::FormatGeneral(static_cast<float>(realTimeSinceStartup)) + ") ";
    } else {
        // Other threads get a fixed placeholder, and the frame count and time passed in are
        // ignored.
        line = "[---](------) ";
    }
    line.append(message);
    return line;
}

void Engine::Print(std::string_view message, const SceneObject* sceneObject) {
    (void)sceneObject;  // the platform log has no per-object view to attach the line to
    const bool onMainThread = AreWeOnTheMainThread();
    // ms_Logger stays empty: no log file is written.
    if (message.empty()) {
        // The warning does not end the call: the empty message is still logged below, with its
        // prefix alone.
        Log::Warning("Engine.Print() - Zero length message");
    }
    // The constant is tested first, so the plug-in is not asked for on this platform and the line
    // goes to the log.
    if (d_RunningOnAndroid && NativePluginsComponent::GetZanthUtilsPlugin() != nullptr) {
        return;
    }
    // Frame facts are read on the main thread only: another thread would race the frame loop.
    Log::Info(FormatLogLine(message, onMainThread, onMainThread ? Time::GetFrameCount() : 0,
                            onMainThread ? Time::GetRealtimeSinceStartupAsDouble() : 0.0));
}

void Engine::PrintLogOnly(std::string_view message) {
    (void)message;  // only a debug build with a log writer writes it, and none is created
}

// --- Chain servers and the network service ---

NetworkBase* Engine::GetChainServer() {
    // An active chain server takes precedence even when its link is null; there is no falling back
    // to the game server's link in that case.
    if (ms_NetworkZanthChainServerActive) {
        return ms_NetworkZanthChainServerActive->m_NetworkBase.get();
    }
    return ms_NetworkBase;
}

Engine::EChainServerTypes Engine::GetChainServerType() {
    // Goes by the active entry alone, so it names the same choice that GetChainServer makes,
    // whether or not that entry has a link.
    return ms_NetworkZanthChainServerActive ? EChainServerTypes::eChainServer
                                            : EChainServerTypes::eGameServer;
}

void Engine::MakeNetworkService(NetworkTypes networkType) {
    // Choosing the current type again must not cut a working connection.
    if (networkType == m_eNetworkType) {
        return;
    }
    if (ms_NetworkBase != nullptr) {
        // The former link is disconnected while the slot still points at it, before a new one is
        // put in.
        GetServices().DisconnectLink(*ms_NetworkBase, EngineServices::ELinkDisconnectReason::eNotSet,
                                     "NetworkTypeChanging");
    }
    if (networkType == NetworkTypes::ZanthGameServer) {
        // A borrowed pointer: ms_NetworkZanth stays the owner. CreationStep must have filled that
        // slot first, or the selected link is null.
        ms_NetworkBase = ms_NetworkZanth.get();
    }
    m_eNetworkType = networkType;
}

namespace {

// The entry to keep is recognised by identity, not by its contents. A null keep spares nothing,
// because null entries are already skipped by the first test.
void DisconnectChainServers(const std::shared_ptr<Engine::ChainServerInfo>& keep, const std::string& text) {
    EngineServices& services = Engine::GetServices();
    for (const auto& chainServer : Engine::ms_NetworkZanthChainServers) {
        if (!chainServer || chainServer == keep || !chainServer->m_NetworkBase) {
            continue;
        }
        NetworkBase& link = *chainServer->m_NetworkBase;
        // Links that are already down are left alone, so repeated calls send no further
        // disconnects to them.
        if (services.GetLinkState(link) != EngineServices::ELinkState::eNotConnected) {
            services.DisconnectLink(link, EngineServices::ELinkDisconnectReason::eNormalDisconnect, text);
        }
    }
}

}  // namespace

void Engine::ChainServer_DisconnectAllExceptActive() {
    // With no active chain server the argument is null, and this then does the same work as
    // ChainServer_DisconnectAll.
    DisconnectChainServers(ms_NetworkZanthChainServerActive, "ChainServerThatsNotNeeded");
}

void Engine::ChainServer_DisconnectAll() {
    DisconnectChainServers(nullptr, "ChainServerDisconnectAll");
}

bool Engine::ChainServer_CheckAllDisconnected() {
    EngineServices& services = GetServices();
    for (const auto& chainServer : ms_NetworkZanthChainServers) {
        // Any state other than eNotConnected counts as still open, including a connection that is
        // only half made. An empty list, or one whose entries have no links, answers true.
        if (chainServer && chainServer->m_NetworkBase &&
            services.GetLinkState(*chainServer->m_NetworkBase) != EngineServices::ELinkState::eNotConnected) {
            return false;
        }
    }
    return true;
}

// --- Smoke test ---

bool Engine::GetSmokeTestActiveAndWeAreANetworkBot() {
    constexpr std::string_view suffix = "_Bots";
    const std::string& name = m_SmokeTests_SmokeTestName;
    // The length test has to come before the subtraction: for a shorter name the unsigned
    // difference would wrap to a huge position and compare would throw. Lobby_Bots has 10
    // characters, so the last 5 are compared from position 5 and match.
    return GetSmokeTestActive() && name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace zp
