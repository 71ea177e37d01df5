// The root object: the one component that outlives every scene. It creates every service in a
// fixed order when its object is made, runs their per-frame service step, changes scenes through
// the blank scene, answers the device facts and writes log lines. Nearly all of its state is
// class-wide; other code reads the service slots directly. Exactly one instance exists, made by
// the first scene's start-up component (SceneInitOnLoad) and kept across scene loads.
//
// The frame order, every frame, on the main thread, written here once for the whole system (the
// frame loop, Runtime::RunFrame, follows it):
//   1. input: the platform's event queue becomes touches, mouse, keys and gamepads, first, so
//      that every later step of the frame sees the same input;
//   2. the scene step: queued scene loads are applied (their loaded callbacks run);
//   3. the root object's service step (Engine::ServiceStep, below), run by the frame loop's
//      before-update hook (Engine::AttachFrameLoop) ahead of every component's own step;
//   4. the scene controller's state machine (GUIController or GameController);
//   5. widgets and effects with a per-frame step of their own, in creation order;
//   6. step routines (scene loads, web requests, fades, scripted waits);
//   7. animation;
//   8. late steps (followers such as PseudoChild);
//   9. destruction requested during the frame, drawing, then end-of-frame routines.
//
// Service step (Engine::ServiceStep), in this order:
//   frame clock; screen-size change (re-fit meshes and cameras); frame-rate averager; statistics
//   queue; smoke test; server information; the current network link; every chain-server link;
//   network warning icon; joypad; virtual mouse; touch screen; global settings' tick;
//   achievement notifications.
#pragma once

#include "app/root/EngineServices.h"
#include "app/root/PlayerIdentity.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/screen/Screen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

// Services of later subsystems, known here by name only (see EngineServices).
class AndroidNativeKeyDown;
class PersistentDataContainer;
class UserReview;
class JoypadManager;
class TouchScreen;
class ActivityMarker;
class ScreenTransition1;
class MusicAnd2DSFX;
class DataCache;
class TextureCache;
class CameraMaxAnimationController;
class WalletAndInventory;
class NetworkBase;
class Achievements;
class Stats;
class CrashLogger;
class TextMeshWidthCalculator;
class NetworkWarningIcon;
class ScreenDarkener;
class MessagePopUp;
class ParticleEffectHandler;
class NetworkServerInfo;
class NetworkLobby;
class HelpSystemSpotlight;
class VirtualMouseComponent;
class LogSimple;
class GUISequencer;
class GUIController;

class AverageFPS;
class MaterialPool;
class MeshPool;
class ObjectPool;
class PrefStore;
class RandomSimple;
class SceneObject;

class Engine : public CloneableComponent<Engine> {
public:
    enum class EInternetConnectionStateInternal {
        eUninitialised = 0,
        eWaitingForFirstConnection = 1,
        eConnected = 2,
        eConnectedWaitingForConnectionToReturn = 3,
        eDisconnected = 4,
    };
    enum class EInternetConnectedCheckMode { eAllowShortInterruptions = 0, eInstantaneous = 1 };
    enum class EHWReneringAbility { eVeryGood = 0, eGood = 1, eMedium = 2, ePoor = 3, eVeryPoor = 4 };
    enum class NetworkTypes { None = 0, BlueTooth = 1, ZanthGameServer = 2 };
    enum class EChainServerTypes { eGameServer = 0, eChainServer = 1 };
    enum class ESmokeTests_Results { eSuccess = 0, eFailure = 1, eAssert = 2 };

    // One chain server: its own link, address and port, and what it reported after connecting.
    struct ChainServerInfo {
        ChainServerInfo(std::shared_ptr<NetworkBase> networkBase, std::string ip, int port)
            : m_NetworkBase(std::move(networkBase)), m_IP(std::move(ip)), m_Port(port) {}

        std::shared_ptr<NetworkBase> m_NetworkBase;
        std::string m_IP;
        std::int32_t m_Port = 0;
        std::int32_t m_NumConnectedOnConnection = 0;
        std::int32_t m_PingInMSOnConnection = -1;
    };

    // A three-way switch state for components that must tell "never switched" from "off"
    // (a first turn-off still switches their parts off).
    enum class EOnOff { eUnset = 0, eOff = 1, eOn = 2 };

    // Names of the scene objects the creation step and the scene accessors look up.
    static constexpr std::string_view d_ActivityMarkerObjectName = "ActivityMarker";
    static constexpr std::string_view d_ScreenTransitionObjectName = "ScreenTransition";
    static constexpr std::string_view d_ObjectPoolEngineObjectName = "ObjectPool";
    static constexpr std::string_view d_EnginePoolsObjectName = "EnginePools";
    static constexpr std::string_view d_MusicAnd2DSFXObjectName = "MusicAnd2DSFX";
    static constexpr std::string_view d_CameraMaxAnimationObjectName = "CameraMaxAnimation";
    static constexpr std::string_view d_NetworkWarningIconObjectName = "NetworkWarningIcon";
    static constexpr std::string_view d_ScreenDarkenerObjectName = "ScreenDarkener";
    static constexpr std::string_view d_MessagePopUpHandlerObjectName = "MessagePopUpHandler";
    static constexpr std::string_view d_VirtualMouseObjectName = "VirtualMouse";
    static constexpr std::string_view d_SceneObjectPoolObjectName = "SceneObjectPool";
    static constexpr std::string_view d_ScenePoolsObjectName = "ScenePools";
    static constexpr std::string_view d_SceneTextureCacheObjectName = "SceneTextureCache";
    static constexpr std::string_view d_SceneParticleEffectHandlerObjectName = "SceneParticleEffectHandler";

    // Scene flow.
    static constexpr std::string_view d_BlankSceneName = "BlankScene";
    static constexpr std::string_view d_FrontEndSceneName = "FrontEnd";
    static constexpr std::string_view d_GameSceneName = "Game";
    static constexpr std::string_view d_NextSceneToLoadPrefKey = "NextSceneToLoad";

    // Text constants shared by many components.
    static constexpr char d_CommaAsCharArray[1] = {','};
    static constexpr char d_ColonAsCharArray[1] = {':'};
    static constexpr char d_NewLineChar = '\n';
    static constexpr std::string_view d_NewLineAsString = "\n";
    static constexpr char d_NewLineAsCharArray[1] = {'\n'};
    static constexpr char d_NetworkStringSeperator = '\x01';
    static constexpr char d_CommaEscapeChar = '\x02';
    static constexpr char d_ColonEscapeChar = '\x03';
    static constexpr char d_NewlineEscapeChar = '#';
    static constexpr char d_NewlineEscapeAsCharArray[1] = {'#'};
    static constexpr std::string_view d_NewlineEscapeString = "#";
    static constexpr std::string_view d_NewlineX2EscapeString = "##";
    static constexpr std::string_view sEmpty = "";
    static constexpr float d_AspectRatio = 16.0f / 9.0f;
    static constexpr float d_AspectRatioRecip = 0.5625f;
    static constexpr float d_AspectRatioMeshScaleOneX = 4.0f / 3.0f;
    static constexpr float d_AspectRatioMeshScaleOneXRecip = 0.75f;
    static constexpr Vector3 d_Ortho1000CenterPos = Vector3(1000.0f, 0.0f, 0.0f);
    static constexpr float d_fScreenDarkenerAlpha = 0.14f;
    static constexpr float d_fGUIFadeInStep = 2.5f;
    static constexpr float d_fGUIFadeOutStep = 3.5f;
    static constexpr float d_fGUIDropInStep = 2.0f;
    static constexpr float d_fGUIDropOutStep = 3.0f;
    static constexpr float d_GUIHudDisplaySwappingStep = 8.0f;
    static constexpr float d_PIPFadeStep = 4.0f;
    static constexpr float d_WebRequestDefaultTimeoutInSeconds = 10.0f;
    static constexpr float d_WebRequestDefaultRetryTimeInSeconds = 5.0f;

    // Target frame rate limits and the internet watch's grace times.
    static constexpr int d_TargetFrameRateMin = 30;
    static constexpr int d_TargetFrameRateMax = 120;
    static constexpr float d_InternetFirstConnectionGraceInSeconds = 8.0f;
    static constexpr float d_InternetReturnGraceInSeconds = 15.0f;
    static constexpr int d_LowNativeRamThresholdInMB = 1536;

    // The root object's own profile keys, registered when the profile store is made.
    static const std::array<EngineServices::PersistentKey, 14> d_EngineProfileKeys;

    Engine() = default;
    Engine(const Engine& other) = default;

    // --- Services (class-wide slots; see the creation step for how each is filled) ---
    static std::shared_ptr<AndroidNativeKeyDown> ms_AndroidNativeKeysDown;
    static std::vector<std::int32_t> ms_NativeKeys_KeysPressed;
    static std::vector<std::int32_t> ms_NativeKeys_KeysPressed_ThisFrame;
    static std::unique_ptr<RandomSimple> ms_Random;
    static std::shared_ptr<PersistentDataContainer> ms_PersistentDataContainer;
    static UserReview* ms_UserReview;
    static std::shared_ptr<JoypadManager> ms_JoypadManager;
    static std::shared_ptr<TouchScreen> ms_TouchScreen;
    static ActivityMarker* ms_ActivityMarker;
    static ScreenTransition1* ms_ScreenTransitioner;
    static ObjectPool* ms_ObjectPoolEngine;
    static MeshPool* ms_MeshPoolEngine;
    static MaterialPool* ms_MaterialPoolEngine;
    static LogSimple* ms_Logger;
    static MusicAnd2DSFX* ms_MusicAnd2DSFX;
    static std::shared_ptr<DataCache> ms_DataCache;
    static std::shared_ptr<TextureCache> ms_TextureCacheEngine;
    static CameraMaxAnimationController* ms_CameraMaxAnimationController;
    static std::shared_ptr<WalletAndInventory> ms_WalletAndInventory;
    static std::shared_ptr<NetworkBase> ms_NetworkZanth;
    static std::vector<std::shared_ptr<ChainServerInfo>> ms_NetworkZanthChainServers;
    static std::shared_ptr<ChainServerInfo> ms_NetworkZanthChainServerActive;
    static NetworkBase* ms_NetworkBase;
    static NetworkTypes m_eNetworkType;
    static std::shared_ptr<Achievements> ms_Achievements;
    static std::shared_ptr<Stats> ms_Stats;
    static std::shared_ptr<CrashLogger> ms_CrashLogger;
    static std::shared_ptr<TextMeshWidthCalculator> ms_TextMeshWidthCalculator;
    static NetworkWarningIcon* ms_NetworkWarningIcon;
    static ScreenDarkener* ms_ScreenDarkener;
    static MessagePopUp* ms_MessagePopupHandler;
    static ParticleEffectHandler* ms_ParticleEffectHandlerEngine;
    static std::shared_ptr<NetworkServerInfo> ms_NetworkServerInfo;
    static NetworkLobby* ms_NetworkLobby;
    static HelpSystemSpotlight* ms_HelpSystemSpotlight;
    static VirtualMouseComponent* ms_VirtualMouse;

    // --- Frame clock, sampled at the start of every service step ---
    static float ms_TimeUpdateStartTime;
    static float ms_TimeUpdateStartTimeReal;
    static float ms_TimeUpdateDeltaTime;
    static float ms_TimeAppActive;

    // --- Feature switches (set by the global settings from the version number) ---
    static bool ms_MainPanelActiveOnMainMenu;
    static bool ms_AchivementsActive;
    static bool ms_ShopActive;
    static bool ms_TicketsActive;
    static bool ms_CoinsActive;
    static bool ms_ChallengesActive;
    static bool ms_SinglePlayerActive;
    static bool ms_NameBuilderActive;

    // --- Hand-off records between the front end and the game scene (never stored) ---
    static std::optional<std::vector<std::uint8_t>> ms_GameStartInfoData;
    static std::optional<std::vector<std::uint8_t>> ms_ReturnFromGameInfoData;
    static std::optional<std::vector<std::uint8_t>> ms_GUIControllerPersistentData;

    // --- Smoke test (set up by SmokeTests_Init; the sequencer itself is owned by the services) ---
    static GUISequencer* ms_SmokeTests_GUISequencer;
    static std::string m_SmokeTests_PathOfStopRequestFile;  // empty for on-device scripts
    static std::string m_SmokeTests_PathOfResultsFile;      // empty for on-device scripts
    static std::string m_SmokeTests_SmokeTestName;
    // Set by the front end's first start in this process, which alone sets a test up.
    static bool ms_SmokeTests_FrontEndStartedOnce;

    // One script shipped with the front-end scene: its asset name (an include's file name without
    // its extension) and its text.
    struct SmokeTestTextAsset {
        std::string m_Name;
        std::string m_Text;
    };
    using SmokeTestTextAssets = std::vector<SmokeTestTextAsset>;
    // One result entry as written, for whoever runs the test (the program's run command).
    struct SmokeTestResult {
        ESmokeTests_Results m_Result = ESmokeTests_Results::eSuccess;
        int m_LineNumber = 0;
    };

    // The smoke-test files, under the documents path.
    static constexpr std::string_view d_SmokeTestsFolderName = "SmokeTests";
    static constexpr std::string_view d_SmokeTestIncludesFolderName = "Includes";
    static constexpr std::string_view d_SmokeTestActiveFileName = "SmokeTest_Active.txt";
    static constexpr std::string_view d_SmokeTestStopRequestFileName = "SmokeTest_StopRequest.txt";
    static constexpr std::string_view d_SmokeTestResultFileSuffix = "_Result.txt";
    static constexpr std::string_view d_SmokeTestIncludeMarker = "<INCLUDE>";
    static constexpr std::string_view d_SmokeTestResultSeparator = "\n-----------------\n\n";

    // The frame-rate averager that only scene data supplies; absent by default.
    std::shared_ptr<AverageFPS> m_FPSAverage;

    // --- Frame loop ---
    // Runs the instance's service step from the loop's before-update hook, every frame in which
    // an instance lives. Called once by whoever owns the frame loop.
    static Runtime::HookId AttachFrameLoop(Runtime& runtime);
    // The per-frame service step (see the order above).
    void ServiceStep();

    // --- The services of later subsystems ---
    // Installs the composition root's services; nullptr restores the empty default.
    static void InstallServices(std::unique_ptr<EngineServices> services);
    static EngineServices& GetServices();
    // The platform's preference store (the one "NextSceneToLoad" lives in, and the profile's
    // base). An in-memory store until the program installs the file-backed one.
    static void InstallPrefStore(std::unique_ptr<PrefStore> store);
    static PrefStore& GetPrefStore();

    // --- Life cycle facts ---
    // The instance, while it lives.
    static Engine* GetInstance() { return ms_Instance; }
    // How many times the creation step has run in this process.
    static int GetCreationCount() { return ms_CreationCount; }
    // What the last creation step could not find (empty when it found everything).
    static const std::vector<std::string>& GetCreationProblems() { return ms_CreationProblems; }
    // Clears every class-wide value (tests, and a second run in one process).
    static void ResetClassState();

    // --- Accessors of the engine-wide and scene-bound pools and caches ---
    static ObjectPool* GetObjectPoolEngine() { return ms_ObjectPoolEngine; }
    static MeshPool* GetMeshPoolEngine() { return ms_MeshPoolEngine; }
    static MaterialPool* GetMaterialPoolEngine() { return ms_MaterialPoolEngine; }
    static TextureCache* GetTextureCacheEngine() { return ms_TextureCacheEngine.get(); }
    static ParticleEffectHandler* GetParticleEffectHandlerEngine() { return ms_ParticleEffectHandlerEngine; }
    static ObjectPool* GetObjectPoolScene();
    static MeshPool* GetMeshPoolScene();
    static MaterialPool* GetMaterialPoolScene();
    static TextureCache* GetTextureCacheScene();
    static ParticleEffectHandler* GetParticleEffectHandlerScene();
    static void RefreshUpdateStartTimes();

    // Display refresh (numerator / denominator) + 0.1, truncated, clamped to 30..120; a quotient
    // that is not finite (a zero denominator) gives 30.
    static int CalcTargetFrameRate(Screen::RefreshRate refreshRate);

    // --- Scene flow ---
    static void Scene_Init(std::string defaultSceneName);
    // Stores the name in "NextSceneToLoad" and loads the blank scene, which then loads it. Calls
    // in the frames before the blank scene has loaded start no second load: the last name wins.
    void Scene_Load(const std::string& sceneName);
    static const std::string& Scene_GetSceneName() { return ms_Scene_Name; }
    // How many loads of a scene whose name starts with "Game" have been asked for: a watcher that
    // looks less often than a short match lasts can still tell that a match was played.
    static int GetGameSceneRequestCount() { return ms_GameSceneRequestCount; }

    // --- Device facts ---
    static void SetScreenSize(int width, int height);
    static int GetScreenWidth();
    static int GetScreenHeight();
    static float GetAspectRatioActual();
    static float GetAspectRatioActualRecip();
    static float GetAspectRatioAdjustmentFrac();
    static bool GetNotchedDetect_NotchOnLeft(float& notchXSizeFrac);
    static void NotchDetect();
    static float GetScreenDensity();
    static float GetScreenXDPI();
    static int GetScreenDPI();
    static int GetScreenWidthInPixels();
    static int GetScreenHeightInPixels();
    static bool DeviceSupportsTouch(bool& trackPadFlag);
    static std::string GetDeviceTypeNameStr();
    static int GetNativeRamSizeInMB();
    // The RAM size a headless run or a test reports in place of the platform's (which has no
    // answer off Android); nullopt restores the platform's.
    static void SetNativeRamSizeInMBOverride(std::optional<int> megabytes);
    static bool GetLowNativeRamModeActive();
    static std::string GetMemoryUsageStr();
    static EHWReneringAbility GetHWReneringAbility() { return EHWReneringAbility::ePoor; }
    static void RateApp_Trigger();
    static bool AreWeOnTheMainThread();
    static bool IsThereAnInternetConnection(EInternetConnectedCheckMode mode);
    static EInternetConnectionStateInternal GetInternetConnectionState() {
        return ms_InternetConnectionState;
    }
    // A log line "[frame](real time) message" ("[---](------) message" off the main thread).
    // Any thread.
    static void Print(std::string_view message, const SceneObject* sceneObject = nullptr);
    static void PrintLogOnly(std::string_view message);
    // The line Print writes, for the given facts.
    static std::string FormatLogLine(std::string_view message, bool onMainThread, int frameCount,
                                     double realTimeSinceStartup);
    static const std::vector<std::int32_t>& NativeKeys_GetPressed() { return ms_NativeKeys_KeysPressed; }
    static const std::vector<std::int32_t>& NativeKeys_GetPressed_ThisFrame() {
        return ms_NativeKeys_KeysPressed_ThisFrame;
    }

    // --- Chain servers and the network service ---
    static NetworkBase* GetChainServer();
    static EChainServerTypes GetChainServerType();
    static void MakeNetworkService(NetworkTypes networkType);
    static NetworkTypes GetNetworkType() { return m_eNetworkType; }
    static void ChainServer_DisconnectAllExceptActive();
    static void ChainServer_DisconnectAll();
    static bool ChainServer_CheckAllDisconnected();

    // --- Player identity and the profile's damage check ---
    // PlayerIdentity holds the algorithms; the composition root installs it over the profile store
    // when it makes the store. Before that, reads answer 0 or the empty text and writes are dropped.
    using ELoginTypes = PlayerIdentity::ELoginTypes;
    static inline PlayerIdentity ms_PlayerIdentity;
    static std::string GetPlayerName() { return ms_PlayerIdentity.GetPlayerName(); }
    static std::string GetPlayerNameFormatted() { return ms_PlayerIdentity.GetPlayerNameFormatted(); }
    static std::string FormatNameBuilderPlayerName(std::string_view playerName) {
        return PlayerIdentity::FormatNameBuilderPlayerName(playerName);
    }
    static void SetPlayerName(std::string_view name) { ms_PlayerIdentity.SetPlayerName(name); }
    static ELoginTypes GetLoginType() { return ms_PlayerIdentity.GetLoginType(); }
    static void SetLoginType(ELoginTypes loginType) { ms_PlayerIdentity.SetLoginType(loginType); }
    static void SetUniqueID(std::string_view uniqueID, std::string_view salt) {
        ms_PlayerIdentity.SetUniqueID(uniqueID, salt);
    }
    static std::string GetOnlineUniqueID() { return ms_PlayerIdentity.GetOnlineUniqueID(); }
    static std::string GetPasswordSalt() { return ms_PlayerIdentity.GetPasswordSalt(); }
    static void SetPasswordEncrypted(std::string_view encryptedPassword) {
        ms_PlayerIdentity.SetPasswordEncrypted(encryptedPassword);
    }
    static void SetPasswordHash(std::optional<std::string_view> passwordHash) {
        ms_PlayerIdentity.SetPasswordHash(passwordHash);
    }
    static std::string GetPasswordHash() { return ms_PlayerIdentity.GetPasswordHash(); }
    static std::string GetOnlineRestorePIN() { return ms_PlayerIdentity.GetOnlineRestorePIN(); }
    static void SetOnlineRestorePIN(std::string_view pin) { ms_PlayerIdentity.SetOnlineRestorePIN(pin); }
    static int32_t GetRank() { return ms_PlayerIdentity.GetRank(); }
    static void SetRank(int32_t rankToSet) { ms_PlayerIdentity.SetRank(rankToSet); }
    static bool IncrementRank(int32_t maxRank, int32_t& newRank) {
        return ms_PlayerIdentity.IncrementRank(maxRank, newRank);
    }
    // Called by the front end at every change of its state.
    static bool ValidatePersistentData() { return ms_PlayerIdentity.ValidatePersistentData(); }

    // --- Smoke test ---
    static bool GetSmokeTestActive() { return ms_SmokeTests_GUISequencer != nullptr; }
    static bool GetSmokeTestActiveAndWeAreANetworkBot();
    // Drops any active test and sets one up: from the on-device list when one is given, else from
    // the documents folder ("SmokeTests/SmokeTest_Active.txt", deleting an old stop request and
    // an old result file). Line 1 names the test (its extension removed). No script, an empty
    // list or an include that cannot be found: no test (the last is logged).
    static void SmokeTests_Init(GUIController* guiController, const SmokeTestTextAssets* onDeviceList);
    // The active script's lines with includes expanded, or nullopt (see SmokeTests_Init).
    static std::optional<std::vector<std::string>> LoadSmokeTest(const SmokeTestTextAssets* onDeviceList);
    // Each "<INCLUDE>name" line replaced by the include's lines, each as "<INCLUDE n >line" (n from
    // 1); documents mode reads "Includes/name" beside the active script, list mode the asset named
    // name without its extension. nullopt when an include cannot be found.
    static std::optional<std::vector<std::string>> SmokeTests_GetExpandedSmokeTest(
        const std::vector<std::string>& lines, const std::optional<std::string>& pathOfActiveScript,
        const SmokeTestTextAssets* onDeviceList);
    // The per-frame step, while a test is active: the stop request, the sequencer's tick, its
    // result (a failure quits the application; a success keeps it running with the test active).
    static void SmokeTests_Tick();
    // Writes "SUCCESS |FAILED |ASSERT Name:name Line:n\n", then the additional text and "\n".
    static void SmokeTests_OutputTestResult(ESmokeTests_Results result,
                                            const std::optional<std::string>& additionalText);
    // Adds the entry to the result file (after the old text and the separator); nothing without a
    // result path. The name is not used.
    static void SmokeTests_WriteResultsToOutput(const std::string& entryText, const std::string& testName);
    // The assert hook: in a debug build, SmokeTests_Assert.
    static void Assert(std::string_view message, const SceneObject* sceneObject = nullptr);
    // With a test active: the result eAssert with the call stack (not the message), the test
    // dropped, the application asked to quit.
    static void SmokeTests_Assert(std::string_view message);
    // Forward to the active test's sequencer; nothing without a test.
    static void SmokeTests_ReleaseFrontEndReferences();
    static void SmokeTests_RestoreFrontEndReferences(GUIController* guiController);
    // Every result entry written since the process started (or the class state was reset).
    static const std::vector<SmokeTestResult>& SmokeTests_GetResults() { return ms_SmokeTests_Results; }

protected:
    void Awake() override;  // the creation step
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // A scene-bound slot: the component and the scene object it was found on, so that the slot
    // can tell when its object has gone with its scene.
    template <class T>
    struct SceneCache {
        Handle<SceneObject> m_Object;
        T* m_Component = nullptr;
        void Clear() {
            m_Object.Reset();
            m_Component = nullptr;
        }
    };

    void CreationStep();
    // Finds the named object and hands it to the service's Take; reports what is missing.
    void TakeFromObject(std::string_view objectName, bool (EngineServices::*take)(SceneObject&),
                        std::string_view componentName);
    template <class T>
    T* FindPoolComponent(std::string_view objectName, std::string_view componentName);
    void ReportMissing(std::string problem);
    void ScreenSizeChangeProcess();
    void OnSceneLoaded();
    void OnSceneUnloaded();
    Routine Scene_Load_Routine();

    template <class T, class Lookup>
    static T* GetSceneComponent(SceneCache<T>& cache, std::string_view objectName, Lookup lookup);
    static void ClearSceneCaches();

    static Engine* ms_Instance;
    static int ms_CreationCount;
    static std::vector<std::string> ms_CreationProblems;
    static std::unique_ptr<EngineServices> ms_Services;

    static std::unique_ptr<PrefStore> ms_PrefStore;
    static SceneCache<ObjectPool> ms_ObjectPoolScene;
    static SceneCache<MeshPool> ms_MeshPoolScene;
    static SceneCache<MaterialPool> ms_MaterialPoolScene;
    static SceneCache<TextureCache> ms_TextureCacheScene;
    static SceneCache<ParticleEffectHandler> ms_ParticleEffectHandlerScene;

    static std::string ms_Scene_Name;
    static int ms_GameSceneRequestCount;
    static RoutineHandle ms_SceneLoadRoutine;

    static void SmokeTests_DropActive();
    static void SmokeTests_RequestQuit();
    static std::vector<SmokeTestResult> ms_SmokeTests_Results;

    static bool ms_ScreenSizeSetFlag;
    static int ms_ScreenWidth;
    static int ms_ScreenHeight;
    static float m_AspectRatioActual;
    static float m_AspectRatioActualRecip;
    static bool ms_NotchDetect_ValidFlag;
    static float ms_NotchDetect_XSizeFrac;
    static bool ms_NotchDetect_ThisDeviceHasNotchOnLeft;
    static std::optional<int> ms_NativeRamSizeInMBOverride;
    static EInternetConnectionStateInternal ms_InternetConnectionState;
    static float ms_InternetConnectionDisconnectTime;

    std::uint64_t m_SceneLoadedCallback = 0;
    std::uint64_t m_SceneUnloadedCallback = 0;
};

}  // namespace zp
