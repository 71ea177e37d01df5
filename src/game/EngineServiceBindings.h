// The program's composition root for the root object: the EngineServices that make, find, tick
// and shut down the real services of the later subsystems, and the scene data of the engine
// template and the controllers template (built in code until scene files exist). Used by the
// commands that run the game.
#pragma once

#include "app/root/EngineServices.h"

#include <memory>

namespace zp {

class GUISequencer;
class MessagePopUp;
class ObjectPool;
class ParticleEffectHandler;
class SceneManager;
class World;

class EngineServiceBindings : public EngineServices {
public:
    // The names of the two templates RegisterGameScenes builds in the template store.
    static constexpr const char* d_EngineTemplateName = "GameEngineCommon";
    static constexpr const char* d_ControllersTemplateName = "GameControllers";

    EngineServiceBindings();
    ~EngineServiceBindings() override;

    void CreateAndroidNativeKeysDown() override;
    void CreatePersistentDataContainer(std::span<const PersistentKey> engineKeys) override;
    bool TakeUserReview(SceneObject& engineObject) override;
    void CreateJoypadManager() override;
    void CreateTouchScreen(float widthInPixels, float heightInPixels) override;
    bool TakeActivityMarker(SceneObject& object) override;
    bool TakeScreenTransitioner(SceneObject& object) override;
    bool TakeMusicAnd2DSFX(SceneObject& object) override;
    void CreateDataCache() override;
    void CreateTextureCacheEngine() override;
    bool TakeCameraMaxAnimationController(SceneObject& object) override;
    void CreateWalletAndInventory() override;
    void CreateNetworkZanth() override;
    void CommonGUIOnceOnlyInit() override;
    void CreateAchievements() override;
    void CreateStats() override;
    void CreateCrashLogger() override;
    void CreateTextMeshWidthCalculator() override;
    bool TakeNetworkWarningIcon(SceneObject& object) override;
    bool TakeScreenDarkener(SceneObject& object) override;
    bool TakeMessagePopupHandler(SceneObject& object) override;
    bool TakeParticleEffectHandlerEngine(SceneObject& engineObject) override;
    void CreateNetworkServerInfo() override;
    bool TakeNetworkLobby(SceneObject& engineObject) override;
    bool TakeHelpSystemSpotlight(SceneObject& engineObject) override;
    bool TakeVirtualMouse(SceneObject& object) override;

    ParticleEffectHandler* FindParticleEffectHandler(SceneObject& object) override;
    TextureCache* FindSceneTextureCache(SceneObject& object) override;
    void SetActivityMarkerSimpleVisibility(SceneObject& markerObject, bool visible) override;

    // The smoke test's sequencer: made, owned and dropped here (see EngineServices).
    GUISequencer* CreateSmokeTest(GUIController* guiController, const std::string& testName,
                                  const std::vector<std::string>& lines) override;
    void DropSmokeTest() override;
    int GetSmokeTestLineNumber() override;
    std::string GetSmokeTestFailureText() override;
    void ReleaseSmokeTestFrontEndReferences() override;
    void RestoreSmokeTestFrontEndReferences(GUIController* guiController) override;
    // FilePaths::GetDocumentsPath (under --profile-dir: DIR/documents/).
    std::optional<std::string> GetDocumentsPath() override;

    void TickStats() override;
    ESequenceStatus TickSmokeTest(float deltaTimeInSeconds) override;
    void ProcessNetworkServerInfo() override;
    void TickNetworkLink(NetworkBase& link) override;
    ELinkState GetLinkState(NetworkBase& link) override;
    bool GetLinkConnectionLostFlag(NetworkBase& link) override;
    void EnableNetworkWarningIcon(bool enable) override;
    void TickJoypadManager() override;
    void TickVirtualMouse() override;
    void TickTouchScreen(float deltaTimeInSeconds) override;
    void TickHelpSystem() override;
    void ProcessAchievements() override;

    bool IsLinkConnectionInvalid(NetworkBase& link) override;
    void DisconnectLink(NetworkBase& link, ELinkDisconnectReason reason, const std::string& text) override;
    void SendControlMessageToServer(NetworkBase& link, const std::vector<std::string>& fields) override;
    void ShutdownLink(NetworkBase& link) override;

    void StatsSendHttp(const std::string& eventName, const std::vector<StatEventParameter>* parameters,
                       const StatSendCallback& sentCallback) override;
    bool AssetServerRequestData(const std::string& gameName, const std::string& serverPath,
                                const std::string& serverFilename, EAssetType assetType,
                                AssetDataCallback callback, bool checkLockFile,
                                const std::string& groupName) override;
    void AssetServerCancelDataRequest(const std::string& gameName, const std::string& serverPath,
                                      const std::string& serverFilename) override;
    std::string AssetServerGetLastFailure(const std::string& serverPath,
                                          const std::string& serverFilename) override;
    int AssetServerGetNumPending(EAssetType assetType) override;
    bool CrashLogSendHttp(const std::string& text) override;

    // What the "FrontEnd" scene holds: the menu (its scene file's screens, panel and controller),
    // or only its start-up component, for a harness that loads the game from it itself.
    enum class EFrontEnd { eMenu, eBare };

    // Builds the engine and controllers templates in the world's template store and registers
    // the build's scenes with them.
    static void RegisterGameScenes(SceneManager& scenes, EFrontEnd frontEnd = EFrontEnd::eMenu);
    // The engine handler's effects, from the shipped effect files, premade into the engine pool.
    static void AddShippedParticleEffects(World& world, ParticleEffectHandler& handler, ObjectPool& pool);
    // The drawn box of every pop-up kind, from the shipped template files.
    static void AddShippedPopUpBoxes(World& world, MessagePopUp& popUps);

private:
    // The one this made, while it is the one Engine::ms_SmokeTests_GUISequencer names.
    GUISequencer* OwnSmokeTest() const;

    std::unique_ptr<GUISequencer> m_SmokeTestSequencer;
};

}  // namespace zp
