/*
 * Connects the engine's abstract service calls to the real subsystems and builds the templates and
 * scene data those subsystems start from. RegisterGameScenes assembles the engine and controllers
 * templates and hands them to the start-up scenes. During creation, Create methods allocate
 * services while Take methods find components already on scene objects, and both publish them in
 * Engine's static slots. The tick, network and asset methods then read those slots, and where a
 * slot may be empty they skip the work or return a neutral value. Only the smoke test's sequencer
 * is owned by the instance itself.
 */
#include "game/EngineServiceBindings.h"
#include "game/GameSceneContent.h"

#include "game/PopUpPresentationBinding.h"

#include "app/globals/GameSettings.h"
#include "app/globals/GlobalsGame.h"
#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "app/root/DeviceKeyFile.h"
#include "app/root/Engine.h"
#include "app/root/StartUpScenes.h"
#include "frontend/controller/GUIController.h"
#include "input/AndroidNativeKeyDown.h"
#include "input/JoypadManager.h"
#include "input/TouchScreen.h"
#include "input/VirtualMouseComponent.h"
#include "online/http/NetworkServerInfo.h"
#include "online/link/NetworkBase.h"
#include "online/link/NetworkZanth.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/audio/AudioContent.h"
#include "platform/files/StoragePaths.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/particles/ParticleContent.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "presentation/camera/CameraMaxAnimationController.h"
#include "ui/effects/FireworksSFX.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "platform/render/Camera.h"
#include <filesystem>
#include <memory>
#include "game/FrontEndSceneContent.h"
#include "game/HelpSystemBinding.h"
#include "game/SceneFileComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "presentation/transitions/FullScreenOverlay.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "presentation/transitions/ScreenTransition1.h"
#include "profile/device/ANRHandler.h"
#include "profile/device/CrashLogger.h"
#include "profile/device/FilePaths.h"
#include "profile/device/Stats.h"
#include "profile/progress/Achievements.h"
#include "profile/progress/UserReview.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/DataCache.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/textures/TextureCache.h"
#include "profile/textures/TextureCacheComponent.h"
#include "ui/common/CommonGUI.h"
#include "sequencer/GUISequencer.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/help/HelpSystemSpotlight.h"
#include "ui/indicators/ActivityMarker.h"
#include "ui/indicators/ActivityMarkerSimple.h"
#include "ui/indicators/NetworkWarningIcon.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/text/CameraOnOffController.h"
#include "ui/text/TextMeshWidthCalculator.h"

namespace zp {

namespace {

// Looks for the component on the given object and writes the result straight into the slot, which
// is a plain pointer: the scene object keeps ownership. The slot is overwritten even when nothing
// is found, so a failed take leaves null there, not an earlier pointer, and the null checks in the
// tick methods still work.
template <class T>
bool Take(SceneObject& object, T*& slot) {
    slot = object.GetComponent<T>();
    return slot != nullptr;
}

}  // namespace

// --- Creation step ---

EngineServiceBindings::EngineServiceBindings() = default;

// The unique_ptr would free the sequencer by itself, but Engine::ms_SmokeTests_GUISequencer may
// still hold its address. Going through DropSmokeTest clears that pointer too.
EngineServiceBindings::~EngineServiceBindings() {
    DropSmokeTest();
}

// The object is placed in Engine's slot before Init runs, so code reached from Init can already
// find it there.
void EngineServiceBindings::CreateAndroidNativeKeysDown() {
    Engine::ms_AndroidNativeKeysDown = std::make_shared<AndroidNativeKeyDown>();
    Engine::ms_AndroidNativeKeysDown->Init();
}

// Must run before CreateWalletAndInventory, which dereferences the container made here. The steps
// build on each other: the container gets its version converter, then its field list, and only
// then is it handed to the player identity.
void EngineServiceBindings::CreatePersistentDataContainer(std::span<const PersistentKey> engineKeys) {
    Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(Engine::GetPrefStore());
    Engine::ms_PersistentDataContainer->SetVersionConverter(&GUIController::ConvertDataToNewVersion);
    std::vector<PersistentDataContainer::PersistentDataCheckSumEntry> entries;
    entries.reserve(engineKeys.size());
    for (const PersistentKey& key : engineKeys) {
        // One check-sum entry is made for each engine key, in the order given; the reserve above
        // makes room for them all, so the vector does not grow while it is filled.
        entries.emplace_back(key.m_ThreadName, key.m_Name, key.m_Type, key.m_DefaultValue, false);
    }
    Engine::ms_PersistentDataContainer->SetPersistentDataFields(entries);
    // A profile on disk keeps its secrets enciphered with the device key beside it; a profile in
    // memory leaves nothing at rest, so it needs none.
    std::optional<std::string> deviceKey;
    // The cast on a pointer gives null when the store is of another kind, so null here means the
    // profile is not the in-memory one. In the memory case deviceKey stays without a value, which
    // is different from holding an empty key.
    if (dynamic_cast<MemoryPrefStore*>(&Engine::GetPrefStore()) == nullptr) {
        deviceKey = DeviceKeyFile::ReadOrCreate(StoragePaths::PersistentDataPath() / DeviceKeyFile::d_FileName);
    }
    // The identity shares ownership of the container. Its event callback looks at Engine::ms_Stats
    // on each call instead of capturing it, so the identity can be installed before CreateStats
    // has run; events raised while there is no Stats object are dropped. The string views are
    // copied into strings for RecordEvent.
    Engine::ms_PlayerIdentity.Install(
        Engine::ms_PersistentDataContainer,
        [](std::string_view name, std::string_view key, std::string_view value) {
            if (Engine::ms_Stats) {
                Engine::ms_Stats->RecordEvent(std::string(name), std::string(key), std::string(value));
            }
        },
        {}, std::move(deviceKey));
}

bool EngineServiceBindings::TakeUserReview(SceneObject& engineObject) {
    return Take(engineObject, Engine::ms_UserReview);
}

void EngineServiceBindings::CreateJoypadManager() {
    Engine::ms_JoypadManager = std::make_shared<JoypadManager>();
}

void EngineServiceBindings::CreateTouchScreen(float widthInPixels, float heightInPixels) {
    Engine::ms_TouchScreen = std::make_shared<TouchScreen>(widthInPixels, heightInPixels);
}

bool EngineServiceBindings::TakeActivityMarker(SceneObject& object) {
    return Take(object, Engine::ms_ActivityMarker);
}

bool EngineServiceBindings::TakeScreenTransitioner(SceneObject& object) {
    return Take(object, Engine::ms_ScreenTransitioner);
}

// The one-time set-up runs only after the slot is filled; when the component is missing, the
// method returns false before reaching it.
bool EngineServiceBindings::TakeMusicAnd2DSFX(SceneObject& object) {
    if (!Take(object, Engine::ms_MusicAnd2DSFX)) {
        return false;
    }
    Engine::ms_MusicAnd2DSFX->OnceOnlyIntialisation();
    return true;
}

void EngineServiceBindings::CreateDataCache() {
    Engine::ms_DataCache = std::make_shared<DataCache>();
}

void EngineServiceBindings::CreateTextureCacheEngine() {
    Engine::ms_TextureCacheEngine = std::make_shared<TextureCache>();
}

bool EngineServiceBindings::TakeCameraMaxAnimationController(SceneObject& object) {
    return Take(object, Engine::ms_CameraMaxAnimationController);
}

// Dereferences the container without a check, so CreatePersistentDataContainer must have run
// first.
void EngineServiceBindings::CreateWalletAndInventory() {
    Engine::ms_WalletAndInventory = std::make_shared<WalletAndInventory>(*Engine::ms_PersistentDataContainer);
}

void EngineServiceBindings::CreateNetworkZanth() {
    Engine::ms_NetworkZanth =
        std::make_shared<NetworkZanth>(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
}

void EngineServiceBindings::CommonGUIOnceOnlyInit() {
    CommonGUI::OnceOnlyInit();
}

void EngineServiceBindings::CreateAchievements() {
    Engine::ms_Achievements = std::make_shared<Achievements>();
}

// Recording is switched on here, at creation. From then on TickStats and the identity's event
// callback find an object to work with; before that both do nothing.
void EngineServiceBindings::CreateStats() {
    Engine::ms_Stats = std::make_shared<Stats>();
    Engine::ms_Stats->SetEnabledStatus(Stats::EStatsStatus::eEnabled);
}

void EngineServiceBindings::CreateCrashLogger() {
    Engine::ms_CrashLogger = std::make_shared<CrashLogger>();
}

void EngineServiceBindings::CreateTextMeshWidthCalculator() {
    Engine::ms_TextMeshWidthCalculator = std::make_shared<TextMeshWidthCalculator>();
}

bool EngineServiceBindings::TakeNetworkWarningIcon(SceneObject& object) {
    return Take(object, Engine::ms_NetworkWarningIcon);
}

bool EngineServiceBindings::TakeScreenDarkener(SceneObject& object) {
    return Take(object, Engine::ms_ScreenDarkener);
}

// A found handler is also given the shared presentation binding, so a true result means that both
// the slot and the presentation are set.
bool EngineServiceBindings::TakeMessagePopupHandler(SceneObject& object) {
    if (!Take(object, Engine::ms_MessagePopupHandler)) {
        return false;
    }
    Engine::ms_MessagePopupHandler->SetPresentation(&PopUpPresentationBinding::Get());
    return true;
}

bool EngineServiceBindings::TakeParticleEffectHandlerEngine(SceneObject& engineObject) {
    return Take(engineObject, Engine::ms_ParticleEffectHandlerEngine);
}

void EngineServiceBindings::CreateNetworkServerInfo() {
    Engine::ms_NetworkServerInfo = std::make_shared<NetworkServerInfo>();
}

bool EngineServiceBindings::TakeNetworkLobby(SceneObject& engineObject) {
    return Take(engineObject, Engine::ms_NetworkLobby);
}

// Searches below each direct child in order and takes the first spotlight found; one on the root
// object itself would not be seen, since the loop starts at the children. Unlike the other Take
// methods, a failed search leaves the slot as it was.
bool EngineServiceBindings::TakeHelpSystemSpotlight(SceneObject& engineObject) {
    for (std::size_t i = 0; i < engineObject.GetChildCount(); ++i) {
        if (auto* spotlight = engineObject.GetChild(i).GetComponentInChildren<HelpSystemSpotlight>(true)) {
            Engine::ms_HelpSystemSpotlight = spotlight;
            return true;
        }
    }
    return false;
}

bool EngineServiceBindings::TakeVirtualMouse(SceneObject& object) {
    return Take(object, Engine::ms_VirtualMouse);
}

// --- Scene-bound accessors ---

ParticleEffectHandler* EngineServiceBindings::FindParticleEffectHandler(SceneObject& object) {
    return object.GetComponent<ParticleEffectHandler>();
}

// Returns the address of a member inside the component, so the pointer is good only while that
// component lives. Null means that the object carries no cache.
TextureCache* EngineServiceBindings::FindSceneTextureCache(SceneObject& object) {
    auto* component = object.GetComponent<TextureCacheComponent>();
    return component != nullptr ? &component->m_TextureCache : nullptr;
}

// An object without the simple marker is ignored silently, so callers need not check for it first.
void EngineServiceBindings::SetActivityMarkerSimpleVisibility(SceneObject& markerObject, bool visible) {
    if (auto* marker = markerObject.GetComponent<ActivityMarkerSimple>()) {
        marker->SetVisibility(visible);
    }
}

// --- Service step ---

void EngineServiceBindings::TickStats() {
    if (Engine::ms_Stats) {
        Engine::ms_Stats->Tick();
    }
}

// With no sequencer of its own the answer is "in progress", so an absent test is not mistaken for
// one that has finished.
EngineServices::ESequenceStatus EngineServiceBindings::TickSmokeTest(float deltaTimeInSeconds) {
    GUISequencer* sequencer = OwnSmokeTest();
    return sequencer != nullptr ? sequencer->Tick(deltaTimeInSeconds) : ESequenceStatus::eInProgress;
}

// --- Smoke test ---

GUISequencer* EngineServiceBindings::OwnSmokeTest() const {
    // Two conditions must hold: a sequencer was made here, and Engine's static pointer names that
    // same one. If Engine's pointer is null or names another sequencer, the result is null and the
    // smoke test methods built on this stay passive.
    GUISequencer* sequencer = m_SmokeTestSequencer.get();
    return sequencer != nullptr && sequencer == Engine::ms_SmokeTests_GUISequencer ? sequencer : nullptr;
}

// Any earlier sequencer is dropped first, so there is at most one per instance. The caller gets a
// plain pointer and must not delete it. This method does not itself assign
// Engine::ms_SmokeTests_GUISequencer; until that names the returned sequencer, OwnSmokeTest gives
// null and TickSmokeTest does not advance it.
GUISequencer* EngineServiceBindings::CreateSmokeTest(GUIController* guiController, const std::string& testName,
                                                     const std::vector<std::string>& lines) {
    DropSmokeTest();
    m_SmokeTestSequencer = std::make_unique<GUISequencer>(guiController, testName);
    m_SmokeTestSequencer->CreateSequenceSteps(guiController, lines);
    return m_SmokeTestSequencer.get();
}

// May be called repeatedly: with nothing owned it returns at once and leaves the static front-end
// references alone.
void EngineServiceBindings::DropSmokeTest() {
    if (m_SmokeTestSequencer == nullptr) {
        return;
    }
    // Engine's pointer is cleared before the object is destroyed, so it does not dangle. It is
    // compared first because it may name a sequencer made elsewhere, which must stay in place.
    if (Engine::ms_SmokeTests_GUISequencer == m_SmokeTestSequencer.get()) {
        Engine::ms_SmokeTests_GUISequencer = nullptr;
    }
    m_SmokeTestSequencer.reset();
    // No step is left to use the controller reference.
    GUISequencer::ReleaseFrontEndReferences();
}

// Gives 0 when this instance has no active sequencer.
int EngineServiceBindings::GetSmokeTestLineNumber() {
    const GUISequencer* sequencer = OwnSmokeTest();
    return sequencer != nullptr ? sequencer->GetParameterLineNumForCurrentStep() : 0;
}

std::string EngineServiceBindings::GetSmokeTestFailureText() {
    // The sequencer carries a failing step's own reason on.
    const GUISequencer* sequencer = OwnSmokeTest();
    return sequencer != nullptr ? sequencer->GetFailureText() : std::string();
}

// The references are static, shared by all sequencers, so they are released only while this
// instance's own sequencer is the active one. RestoreSmokeTestFrontEndReferences is the
// counterpart and applies the same test.
void EngineServiceBindings::ReleaseSmokeTestFrontEndReferences() {
    if (OwnSmokeTest() != nullptr) {
        GUISequencer::ReleaseFrontEndReferences();
    }
}

void EngineServiceBindings::RestoreSmokeTestFrontEndReferences(GUIController* guiController) {
    if (OwnSmokeTest() != nullptr) {
        GUISequencer::RestoreFrontEndReferences(guiController);
    }
}

std::optional<std::string> EngineServiceBindings::GetDocumentsPath() {
    return FilePaths::GetDocumentsPath();
}

void EngineServiceBindings::ProcessNetworkServerInfo() {
    if (Engine::ms_NetworkServerInfo) {
        Engine::ms_NetworkServerInfo->Process();
    }
}

void EngineServiceBindings::TickNetworkLink(NetworkBase& link) {
    link.Tick();
}

EngineServices::ELinkState EngineServiceBindings::GetLinkState(NetworkBase& link) {
    return link.IsConnectedToServer();
}

bool EngineServiceBindings::GetLinkConnectionLostFlag(NetworkBase& link) {
    return link.GetConnectionLostFlag();
}

// Without an icon the request is dropped and not remembered; one taken later does not receive it.
void EngineServiceBindings::EnableNetworkWarningIcon(bool enable) {
    if (Engine::ms_NetworkWarningIcon != nullptr) {
        Engine::ms_NetworkWarningIcon->Enable(enable);
    }
}

void EngineServiceBindings::TickJoypadManager() {
    if (Engine::ms_JoypadManager) {
        Engine::ms_JoypadManager->Tick();
    }
}

void EngineServiceBindings::TickVirtualMouse() {
    if (Engine::ms_VirtualMouse != nullptr) {
        Engine::ms_VirtualMouse->Tick();
    }
}

void EngineServiceBindings::TickHelpSystem() {
    if (GlobalsGame::ms_HelpSystem) {
        GlobalsGame::ms_HelpSystem->Tick();
    }
}

void EngineServiceBindings::TickTouchScreen(float deltaTimeInSeconds) {
    if (Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->Tick(deltaTimeInSeconds);
    }
}

void EngineServiceBindings::ProcessAchievements() {
    if (Engine::ms_Achievements) {
        Engine::ms_Achievements->Process();
    }
}

// --- Network links ---

bool EngineServiceBindings::IsLinkConnectionInvalid(NetworkBase& link) {
    return link.IsConnectionInvalid();
}

// Only a normal disconnect keeps its meaning on the link's side; every other reason is passed on
// as eNotSet. The text goes along in both cases, so it is what can still tell the other reasons
// apart.
void EngineServiceBindings::DisconnectLink(NetworkBase& link, ELinkDisconnectReason reason,
                                           const std::string& text) {
    link.Disconnect(reason == ELinkDisconnectReason::eNormalDisconnect
                        ? NetworkBase::EDisconnectReasons::eNormalDisconnect
                        : NetworkBase::EDisconnectReasons::eNotSet,
                    text);
}

void EngineServiceBindings::SendControlMessageToServer(NetworkBase& link,
                                                       const std::vector<std::string>& fields) {
    link.SendControlMessageToServer(fields);
}

void EngineServiceBindings::ShutdownLink(NetworkBase& link) {
    link.Shutdown();
}

// Without a lobby the event is dropped and sentCallback is not called, so a caller must not depend
// on the callback to continue.
void EngineServiceBindings::StatsSendHttp(const std::string& eventName,
                                          const std::vector<StatEventParameter>* parameters,
                                          const StatSendCallback& sentCallback) {
    if (Engine::ms_NetworkLobby != nullptr) {
        Engine::ms_NetworkLobby->StatsSendHttp(eventName, parameters, sentCallback);
    }
}

// The asset methods below convert between the two enums with a plain static_cast, which is right
// only while the numbers agree. These checks turn a mismatch into a build error; a value added to
// both enums needs a check of its own.
static_assert(static_cast<int>(EngineServices::EAssetType::eTexture) ==
              static_cast<int>(AssetServerRequestInfo::EAssetType::eTexture));
static_assert(static_cast<int>(EngineServices::EAssetType::eData) ==
              static_cast<int>(AssetServerRequestInfo::EAssetType::eData));
static_assert(static_cast<int>(EngineServices::EAssetType::eMovie) ==
              static_cast<int>(AssetServerRequestInfo::EAssetType::eMovie));

// True means that the request was handed to the lobby, not that the data arrived. False means
// there was no lobby, and the callback is then destroyed without being called.
bool EngineServiceBindings::AssetServerRequestData(const std::string& gameName, const std::string& serverPath,
                                                   const std::string& serverFilename, EAssetType assetType,
                                                   AssetDataCallback callback, bool checkLockFile,
                                                   const std::string& groupName) {
    if (Engine::ms_NetworkLobby == nullptr) {
        return false;
    }
    Engine::ms_NetworkLobby->AssetServerRequestData(
        gameName, serverPath, serverFilename, static_cast<AssetServerRequestInfo::EAssetType>(assetType),
        std::move(callback), checkLockFile, groupName);
    return true;
}

void EngineServiceBindings::AssetServerCancelDataRequest(const std::string& gameName,
                                                         const std::string& serverPath,
                                                         const std::string& serverFilename) {
    if (Engine::ms_NetworkLobby != nullptr) {
        Engine::ms_NetworkLobby->AssetServerCancelDataRequest(gameName, serverPath, serverFilename);
    }
}

std::string EngineServiceBindings::AssetServerGetLastFailure(const std::string& serverPath,
                                                             const std::string& serverFilename) {
    if (Engine::ms_NetworkLobby == nullptr) {
        return {};
    }
    return Engine::ms_NetworkLobby->AssetServerGetLastFailure(serverPath, serverFilename);
}

// A result of 0 can mean either that nothing is pending or that there is no lobby to ask.
int EngineServiceBindings::AssetServerGetNumPending(EAssetType assetType) {
    if (Engine::ms_NetworkLobby == nullptr) {
        return 0;
    }
    return Engine::ms_NetworkLobby->AssetServerGetNumPending(
        static_cast<AssetServerRequestInfo::EAssetType>(assetType));
}

// True says only that a lobby was there to take the text. The null passed along means that no
// completion is reported back.
bool EngineServiceBindings::CrashLogSendHttp(const std::string& text) {
    if (Engine::ms_NetworkLobby == nullptr) {
        return false;
    }
    // No internet: the lobby drops the upload, and nothing is held back for later.
    Engine::ms_NetworkLobby->CrashLogSendHttp(text, nullptr);
    return true;
}

// --- Scene data ---

void EngineServiceBindings::AddShippedParticleEffects(World& world, ParticleEffectHandler& handler,
                                                      ObjectPool& pool) {
    // Set before the load, outside the try block, so the handler has its pool even when the effect
    // files turn out to be broken.
    handler.m_ObjectPoolToUse = Handle<ObjectPool>(&pool);
    // Broken content: no effects, and every start gives -1 as for an unknown name.
    try {
        const ParticleContent content = ParticleContent::Load(GameSettings::ShippedDataFolder());
        for (const auto& [name, effect] : content.GetEffects()) {
            // The template gets a prefixed name while the handler's list keeps the bare one: an
            // effect called "Spark" is built as "PreSpark" but is listed, and so looked up, as
            // "Spark".
            SceneObject& effectTemplate = ParticleContent::BuildTemplate(world, "Pre" + name, effect);
            // Only effects described with fireworks get the sound component; it goes on the
            // template before the template is listed for premaking.
            if (effect.m_HasFireworks) {
                FireworksSFX& sounds = effectTemplate.AddComponent<FireworksSFX>();
                sounds.m_ShootSounds = effect.m_Fireworks.m_ShootSounds;
                sounds.m_ExplosionSounds = effect.m_Fireworks.m_ExplosionSounds;
                sounds.m_CrackleSounds = effect.m_Fireworks.m_CrackleSounds;
            }
            handler.m_ParticleEffectsToPremake.push_back({name, Handle<SceneObject>(&effectTemplate),
                                                          effect.m_NumParticleTemplatesToMake,
                                                          effect.m_SFXName, effect.m_SFXVolume});
        }
    } catch (const ContentError& e) {
        Log::Error(std::string("the particle effects could not be loaded: ") + e.what());
    }
}

void EngineServiceBindings::AddShippedPopUpBoxes(World& world, MessagePopUp& popUps) {
    // Each kind's box is the template file named after the kind ("PopUp" and the kind's name
    // without its "e"); a kind whose file is missing or broken keeps its undrawn box.
    constexpr int d_LastKind = 39;
    // Covers the values 0 to 39, which is 40 kinds. A kind numbered above d_LastKind is not
    // visited, so the constant must grow with the enum.
    for (int value = 0; value <= d_LastKind; ++value) {
        const auto type = static_cast<MessagePopUpForm::EPopUpTypes>(value);
        const std::string typeName = MessagePopUpForm::GetPopUpTypeName(type);
        const MessagePopUp::BoxTemplate* known = popUps.GetTemplate(type);
        // The empty-name test must come before the file name is built, because substr(1) on an
        // empty string throws std::out_of_range, which the handler below does not catch. A kind
        // without a known template has nothing to copy the other settings from.
        if (typeName.empty() || known == nullptr) {
            continue;
        }
        // The first character of the kind's name is cut off whatever it is: "eQuit" would give
        // "PopUpQuit" followed by the template suffix.
        const std::filesystem::path file =
            GameSettings::ShippedDataFolder() / "templates" / ("PopUp" + typeName.substr(1) + SceneFile::d_TemplateSuffix);
        // A missing file is skipped without a log entry; only a file that exists but cannot be
        // loaded is reported.
        if (!std::filesystem::exists(file)) {
            continue;
        }
        // The try block is inside the loop, so one broken file costs only its own kind and the
        // remaining boxes still load.
        try {
            const SceneFile templateFile(file, GameSettings::ShippedDataFolder());
            // Works on a copy, so every setting but the scene template carries over, and a failure
            // while building leaves the registered box untouched until SetTemplate replaces it.
            MessagePopUp::BoxTemplate drawn = *known;
            // The address is kept after templateFile is destroyed at the end of this pass, so the
            // built template must belong to the world and not to the file object.
            drawn.m_SceneTemplate = &templateFile.BuildTemplate(world, SceneFileComponents::Get());
            popUps.SetTemplate(type, std::move(drawn));
        } catch (const ContentError& e) {
            Log::Error(std::string("the pop-up box of ") + typeName + " could not be loaded: " + e.what());
        }
    }
}

// Order matters throughout: objects are made before the components that point at them, and
// registration comes last, once the scene data is complete. The content loaders log a ContentError
// and carry on, so damaged effects, boxes or sounds do not stop the scenes from being registered.
void EngineServiceBindings::RegisterGameScenes(SceneManager& scenes, EFrontEnd frontEnd) {
    World& world = scenes.GetWorld();

    // The engine template: Engine and its own components on the root, the engine-wide objects
    // as children, and a child carrying the help spotlight.
    SceneObject& engine = world.CreateTemplate(d_EngineTemplateName);
    engine.AddComponent<UserReview>();
    // Where the frame watchdog's not-responding reports arrive.
    engine.AddComponent<ANRHandler>();
    // The reference is kept because the effects can be added only once the engine pool exists,
    // further down.
    ParticleEffectHandler& particles = engine.AddComponent<ParticleEffectHandler>();
    // This sits on the root, like UserReview and the particle handler, because their Take methods
    // look only on the engine object they are given and not on its children.
    engine.AddComponent<NetworkLobby>();
    // Makes a template object and hangs it under the engine root. The references it captures are
    // to locals of this method, so it must not be stored beyond it.
    auto child = [&world, &engine](const char* name) -> SceneObject& {
        SceneObject& object = world.CreateTemplate(name);
        object.GetTransform().SetParent(&engine.GetTransform(), false);
        return object;
    };
    child("ActivityMarker").AddComponent<ActivityMarker>();
    {
        // The wipe: a black cover whose alpha is its "_FadeFrac", over every other camera.
        SceneObject& wipeObject = child("ScreenTransition");
        Camera& wipeCamera = FullScreenOverlay::Build(world, wipeObject, FullScreenOverlay::d_WipeLayer,
                                                      FullScreenOverlay::d_WipeCameraDepth,
                                                      FullScreenOverlay::MakeMaterial("Wipe", 0, 0, 0, 1));
        // The transition is given its camera by address, so the camera has to be built first; the
        // darkener below is wired the same way.
        wipeObject.AddComponent<ScreenTransition1>().m_Camera = &wipeCamera;
    }
    // The pool must exist before the next call, which stores a handle to it in the particle
    // handler.
    ObjectPool& enginePool = child("ObjectPool").AddComponent<ObjectPool>();
    AddShippedParticleEffects(world, particles, enginePool);
    SceneObject& pools = child("EnginePools");
    pools.AddComponent<MeshPool>();
    pools.AddComponent<MaterialPool>();
    child("MusicAnd2DSFX").AddComponent<MusicAnd2DSFX>();
    child("CameraMaxAnimation").AddComponent<CameraMaxAnimationController>();
    child("NetworkWarningIcon").AddComponent<NetworkWarningIcon>();
    {
        // The tint: black, its alpha the darkener's; drawn over the table and under the boxes.
        SceneObject& tintObject = child("ScreenDarkener");
        Camera& tintCamera = FullScreenOverlay::Build(world, tintObject, FullScreenOverlay::d_DarkenerLayer,
                                                      FullScreenOverlay::d_DarkenerCameraDepth,
                                                      FullScreenOverlay::MakeMaterial("Tint", 0, 0, 0, 1));
        tintObject.AddComponent<ScreenDarkener>().m_CameraToEnableAndDisable = &tintCamera;
    }
    {
        // The boxes' camera: one unit of half-height, so a box placed by screen fractions lands
        // there whatever the screen's shape; drawn over the darkener's tint.
        SceneObject& handler = child("MessagePopUpHandler");
        // The layer must match the single bit in the camera's culling mask below; with layer 5,
        // for example, the mask would be 32 and objects on other layers would not be drawn by this
        // camera.
        handler.SetLayer(MessagePopUp::d_PopUpLayer);
        SceneObject& cameraObject = world.CreateTemplate("MessagePopUpCamera");
        cameraObject.GetTransform().SetParent(&handler.GetTransform(), false);
        // The camera stands back from the handler by the camera distance, and the far plane is
        // twice that. With a distance of 10 the visible depth runs from 0.1 to 20, and the
        // handler's own plane lies at 10, in the middle, leaving room on both sides.
        cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -MessagePopUp::d_PopUpCameraDistance});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetNearClipPlane(0.1f);
        camera.SetFarClipPlane(2.0f * MessagePopUp::d_PopUpCameraDistance);
        camera.SetDepth(MessagePopUp::d_PopUpCameraDepth);
        camera.SetCullingMask(1 << MessagePopUp::d_PopUpLayer);
        // Clearing only depth keeps the picture already drawn by the lower cameras, so the table
        // and its tint remain visible around a box.
        camera.SetClearFlags(Camera::EClearFlags::eDepth);
        MessagePopUp& popUps = handler.AddComponent<MessagePopUp>();
        popUps.m_CameraOnOffController = &cameraObject.AddComponent<CameraOnOffController>();
        // Called after the component is added, since it replaces the scene template in boxes the
        // component already knows and skips the kinds it does not.
        AddShippedPopUpBoxes(world, popUps);
    }
    child("VirtualMouse").AddComponent<VirtualMouseComponent>();
    // The spotlight has to end up below a child of the engine object, because
    // TakeHelpSystemSpotlight does not look at the root.
    HelpSystemBinding::AddSpotlight(world, engine);
    // Engine last, so that its creation step finds everything above already copied.
    engine.AddComponent<Engine>();

    SceneObject& controllers = world.CreateTemplate(d_ControllersTemplateName);
    GlobalsGame& globals = controllers.AddComponent<GlobalsGame>();
    // Fills the two lists of the template's own component in place, so they are ready before the
    // template is handed to the scene data.
    GlobalsGame::ReadShippedChallPacks(
        GameSettings::ShippedDataFolder() / GlobalsGame::d_ChallPacksFolderName,
        globals.m_ChallPacksListLocal, globals.m_ChallPacksDataLocal);
    // Every sound is synthesised here from its description, so nothing recorded ships; the
    // global clip set is what the settings holder registers. Broken content: a silent game.
    try {
        // The clip set is assigned last, so a failure while loading or registering leaves the
        // component's clips as they were.
        const AudioContent audio = AudioContent::Load(GameSettings::ShippedDataFolder());
        audio.RegisterClips();
        globals.m_GameSpecificAudioClips = audio.GetClipSet("Global");
    } catch (const ContentError& e) {
        Log::Error(std::string("the game's sounds could not be loaded: ") + e.what());
    }

    StartUpScenes::SceneData data;
    data.m_GameEngineCommonTemplate = engine;
    data.m_GameControllersTemplate = controllers;
    data.m_IntroMovie = std::make_shared<const VideoClip>(
        VideoClip{"IntroMovie", StartUpScenes::d_IntroMovieLengthInSeconds});
    // Neither this callback nor the next captures anything, so both stay valid after this method
    // returns.
    data.m_AddActivityMarkerSimple = [](SceneObject& object) { object.AddComponent<ActivityMarkerSimple>(); };
    data.m_BuildGameScene = [](World& gameWorld) { GameSceneContent::Build(gameWorld); };
    // For eBare the front-end builder is left unset, and the menu content object is not created at
    // all.
    if (frontEnd == EFrontEnd::eMenu) {
        // Read and built at the first entry into the menu, then copied at every entry.
        auto menu = std::make_shared<FrontEndSceneContent>(GameSettings::ShippedDataFolder());
        // The callback holds the content through a shared pointer, which keeps it alive after this
        // method returns. Copies of the callback share the one object, so what the first entry has
        // read is there for later entries.
        data.m_BuildFrontEndScene = [menu](World& menuWorld) { menu->Build(menuWorld); };
    }
    // The data is moved away here, so every field must be filled in before this call and none may
    // be read after it.
    StartUpScenes::Register(scenes, std::move(data));
}

}  // namespace zp
