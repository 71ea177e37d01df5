// The root object's reach into the subsystems built on top of it. Engine sits low in the layers
// (everything uses it) yet creates, ticks and shuts down services of later subsystems; it does
// so only through this interface, which the program's composition root implements with the real
// classes and tests implement with spies. Each operation names the step of the root object that
// calls it. The base answers as if nothing were there, so a partial implementation stays honest.
// Installed once with Engine::InstallServices; main thread only.
#pragma once

#include "app/utils/StatEventParameter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zp {

class GUIController;
class GUISequencer;
class NetworkBase;
class SceneObject;
class ParticleEffectHandler;
class TextureCache;

class EngineServices {
public:
    // The link states the root object acts on; the network link's own connected states.
    enum class ELinkState {
        eNotConnected = 0,
        ePartiallyConnected = 1,
        ePartiallyConnected_EstablishingEncrytedLink = 2,
        eFullyConnectedWithEncryption = 3,
    };
    // The disconnect reasons the root object gives a link.
    enum class ELinkDisconnectReason { eNotSet, eNormalDisconnect };
    // What a smoke-test tick reports.
    enum class ESequenceStatus { eInProgress, eFailed, eEndedSuccessfully };

    // One of the root object's own profile keys, registered when the profile store is made.
    struct PersistentKey {
        const char* m_ThreadName;
        const char* m_Name;
        const char* m_Type;
        const char* m_DefaultValue;
    };

    EngineServices() = default;
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;
    virtual ~EngineServices() = default;

    // Creation step. "Create" makes the service and fills its Engine slot; "Take" fills the slot
    // from the given object's component and answers false when the object has none.
    virtual void CreateAndroidNativeKeysDown() {}  // made, then initialised
    virtual void CreatePersistentDataContainer(std::span<const PersistentKey> engineKeys) {
        (void)engineKeys;
    }
    virtual bool TakeUserReview(SceneObject& engineObject) { return Absent(engineObject); }
    virtual void CreateJoypadManager() {}
    virtual void CreateTouchScreen(float widthInPixels, float heightInPixels) {
        (void)widthInPixels;
        (void)heightInPixels;
    }
    virtual bool TakeActivityMarker(SceneObject& object) { return Absent(object); }
    virtual bool TakeScreenTransitioner(SceneObject& object) { return Absent(object); }
    // Also runs the audio service's once-only initialisation.
    virtual bool TakeMusicAnd2DSFX(SceneObject& object) { return Absent(object); }
    virtual void CreateDataCache() {}
    virtual void CreateTextureCacheEngine() {}
    virtual bool TakeCameraMaxAnimationController(SceneObject& object) { return Absent(object); }
    virtual void CreateWalletAndInventory() {}
    virtual void CreateNetworkZanth() {}  // the game-server link, Diffie-Hellman + AES
    virtual void CommonGUIOnceOnlyInit() {}
    virtual void CreateAchievements() {}
    virtual void CreateStats() {}  // made, then enabled
    virtual void CreateCrashLogger() {}
    virtual void CreateTextMeshWidthCalculator() {}
    virtual bool TakeNetworkWarningIcon(SceneObject& object) { return Absent(object); }
    virtual bool TakeScreenDarkener(SceneObject& object) { return Absent(object); }
    virtual bool TakeMessagePopupHandler(SceneObject& object) { return Absent(object); }
    virtual bool TakeParticleEffectHandlerEngine(SceneObject& engineObject) { return Absent(engineObject); }
    virtual void CreateNetworkServerInfo() {}
    virtual bool TakeNetworkLobby(SceneObject& engineObject) { return Absent(engineObject); }
    // The first help spotlight among the engine object's children.
    virtual bool TakeHelpSystemSpotlight(SceneObject& engineObject) { return Absent(engineObject); }
    virtual bool TakeVirtualMouse(SceneObject& object) { return Absent(object); }

    // Scene-bound accessors: the component on the given scene object, or nullptr.
    virtual ParticleEffectHandler* FindParticleEffectHandler(SceneObject& object) {
        (void)object;
        return nullptr;
    }
    // The texture cache held by the object's texture-cache component.
    virtual TextureCache* FindSceneTextureCache(SceneObject& object) {
        (void)object;
        return nullptr;
    }

    // The intro scene's simple busy marker, on the given object: shown or hidden.
    virtual void SetActivityMarkerSimpleVisibility(SceneObject& markerObject, bool visible) {
        (void)markerObject;
        (void)visible;
    }

    // The smoke test's sequencer, which lives in a layer above the root object: these make it (from
    // the script's lines after the name line), own it, tick it, answer for it and drop it. Each
    // acts only on the sequencer it made while that is the one in Engine::ms_SmokeTests_GUISequencer,
    // so a stand-in placed there is never used or freed. The defaults make none (no test is set up).
    virtual GUISequencer* CreateSmokeTest(GUIController* guiController, const std::string& testName,
                                          const std::vector<std::string>& lines) {
        (void)guiController;
        (void)testName;
        (void)lines;
        return nullptr;
    }
    virtual void DropSmokeTest() {}
    // The script line of the current step (for the result entry); 0 without a sequencer.
    virtual int GetSmokeTestLineNumber() { return 0; }
    // Why the test failed, when known (the failing step's or the sequencer's own reason).
    virtual std::string GetSmokeTestFailureText() { return {}; }
    virtual void ReleaseSmokeTestFrontEndReferences() {}
    virtual void RestoreSmokeTestFrontEndReferences(GUIController* guiController) { (void)guiController; }
    // The documents folder ending in "/", where scripts and results live; nullopt without one
    // (no test is set up from a folder then).
    virtual std::optional<std::string> GetDocumentsPath() { return std::nullopt; }

    // Service step, in the order the root object calls them.
    virtual void TickStats() {}
    virtual ESequenceStatus TickSmokeTest(float deltaTimeInSeconds) {
        (void)deltaTimeInSeconds;
        return ESequenceStatus::eInProgress;
    }
    virtual void ProcessNetworkServerInfo() {}
    virtual void TickNetworkLink(NetworkBase& link) { (void)link; }
    virtual ELinkState GetLinkState(NetworkBase& link) {
        (void)link;
        return ELinkState::eNotConnected;
    }
    virtual bool GetLinkConnectionLostFlag(NetworkBase& link) {
        (void)link;
        return false;
    }
    virtual void EnableNetworkWarningIcon(bool enable) { (void)enable; }
    virtual void TickJoypadManager() {}
    virtual void TickVirtualMouse() {}
    virtual void TickTouchScreen(float deltaTimeInSeconds) { (void)deltaTimeInSeconds; }
    virtual void TickHelpSystem() {}  // from the global settings' tick
    virtual void ProcessAchievements() {}

    // Network links: the chain-server operations, the pause report and the quit step.
    virtual bool IsLinkConnectionInvalid(NetworkBase& link) {
        (void)link;
        return false;
    }
    virtual void DisconnectLink(NetworkBase& link, ELinkDisconnectReason reason, const std::string& text) {
        (void)link;
        (void)reason;
        (void)text;
    }
    virtual void SendControlMessageToServer(NetworkBase& link, const std::vector<std::string>& fields) {
        (void)link;
        (void)fields;
    }
    virtual void ShutdownLink(NetworkBase& link) { (void)link; }

    // The lobby's statistics upload (the statistics recorder sends through it). Without a lobby
    // nothing is sent and no callback comes, as when the device is offline.
    virtual void StatsSendHttp(const std::string& eventName,
                               const std::vector<StatEventParameter>* parameters,
                               const StatSendCallback& sentCallback) {
        (void)eventName;
        (void)parameters;
        (void)sentCallback;
    }

    // The lobby's asset-server downloads (the texture cache fetches pictures through them). The
    // callback gets the path, the file name, the bytes (nothing once the retries are spent) and the
    // group. Without a lobby nothing is queued (false) and no callback comes.
    enum class EAssetType { eTexture = 0, eData = 1, eMovie = 2 };
    using AssetDataCallback = std::function<void(
        const std::string& serverPath, const std::string& serverFilename,
        const std::optional<std::vector<std::uint8_t>>& bytes, const std::string& groupName)>;
    virtual bool AssetServerRequestData(const std::string& gameName, const std::string& serverPath,
                                        const std::string& serverFilename, EAssetType assetType,
                                        AssetDataCallback callback, bool checkLockFile,
                                        const std::string& groupName) {
        (void)gameName;
        (void)serverPath;
        (void)serverFilename;
        (void)assetType;
        (void)callback;
        (void)checkLockFile;
        (void)groupName;
        return false;
    }
    virtual void AssetServerCancelDataRequest(const std::string& gameName, const std::string& serverPath,
                                              const std::string& serverFilename) {
        (void)gameName;
        (void)serverPath;
        (void)serverFilename;
    }
    // Why the queued download's last try failed, in words; empty when none has, when nothing is
    // queued under that name or without a lobby. Asked while it is queued, its callback included.
    virtual std::string AssetServerGetLastFailure(const std::string& serverPath,
                                                  const std::string& serverFilename) {
        (void)serverPath;
        (void)serverFilename;
        return {};
    }
    // Downloads of that type still queued at the lobby (0 without a lobby).
    virtual int AssetServerGetNumPending(EAssetType assetType) {
        (void)assetType;
        return 0;
    }
    // The lobby's crash-log upload (crash logs and not-responding reports). False when there is no
    // lobby, and nothing is sent.
    virtual bool CrashLogSendHttp(const std::string& text) {
        (void)text;
        return false;
    }

private:
    static bool Absent(SceneObject& object) {
        (void)object;
        return false;
    }
};

}  // namespace zp
