/*
 * Keeps the game-wide switches and screen names in statics, and tells the server in use when the
 * application is paused or resumed. The pause callback only stores the new state. The report
 * itself runs from there and again from each tick, and compares that state with what was last sent
 * and to which server type. The feature setup is static and works without an instance.
 */
#include "app/GlobalsGame.h"

#include "app/EngineServices.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace zp {

std::string GlobalsGame::ms_ScreenName_MainMenu;
std::string GlobalsGame::ms_ScreenName_Online_MainMenu;
bool GlobalsGame::ms_ChalkBoostsActive = false;
GlobalsGame* GlobalsGame::ms_Instance = nullptr;

// Until this has run, both screen names are empty strings and the chalk boost field is false.
void GlobalsGame::SetActiveFeaturesFromVersionNumber() {
    Engine::ms_MainPanelActiveOnMainMenu = true;
    Engine::ms_AchivementsActive = true;
    Engine::ms_ShopActive = true;
    Engine::ms_TicketsActive = true;
    Engine::ms_CoinsActive = true;
    Engine::ms_ChallengesActive = true;
    Engine::ms_SinglePlayerActive = true;
    Engine::ms_NameBuilderActive = true;
    ms_ChalkBoostsActive = true;
    ms_ScreenName_MainMenu = "MainMenu";
    ms_ScreenName_Online_MainMenu = "Online_MainMenu";
}

void GlobalsGame::Awake() {
    ms_Instance = this;
    m_NetworkPauseStateServerSentTo = Engine::EChainServerTypes::eGameServer;
    m_ApplicationPausedFlag = false;
    m_NetworkPauseStatusFlag = false;
    SceneObject& root = GetTransform().GetRoot().GetSceneObject();
    // A root already in the persistent scene is left alone, so it is not marked twice.
    if (root.GetParent() == nullptr && &root.GetScene() != &GetWorld().GetPersistentScene()) {
        GetWorld().MarkPersistent(root);
    }
}

void GlobalsGame::OnDestroy() {
    // If a later instance has taken over the pointer, destroying the older one must not clear it.
    if (ms_Instance == this) {
        ms_Instance = nullptr;
    }
}

void GlobalsGame::OnApplicationPause(bool pausedFlag) {
    m_ApplicationPausedFlag = pausedFlag;
    NetworkPauseStatusProcess();
}

void GlobalsGame::Tick(float timeDeltaInSeconds) {
    (void)timeDeltaInSeconds;
    NetworkPauseStatusProcess();
    Engine::GetServices().TickHelpSystem();
}

void GlobalsGame::NetworkPauseStatusProcess() {
    if (Engine::ms_NetworkBase == nullptr) {
        return;
    }
    const Engine::EChainServerTypes serverType = Engine::GetChainServerType();
    // Both the state and the recipient must match to skip sending. If a pause went to the game
    // server and the server type then changes, the flags still agree but the types differ, so the
    // new server is told too. The values set in Awake mean that a running game on the game server
    // sends nothing at first.
    if (m_ApplicationPausedFlag == m_NetworkPauseStatusFlag &&
        m_NetworkPauseStateServerSentTo == serverType) {
        return;
    }
    NetworkBase* link = Engine::GetChainServer();
    EngineServices& services = Engine::GetServices();
    if (link == nullptr ||
        services.GetLinkState(*link) != EngineServices::ELinkState::eFullyConnectedWithEncryption ||
        services.IsLinkConnectionInvalid(*link)) {
        return;
    }
    services.SendControlMessageToServer(
        *link, {"PeerWentIntoBackground", m_ApplicationPausedFlag ? "True" : "False", "False"});
    // Recorded only after sending. The early returns above leave both fields untouched, so the
    // difference remains for the next tick to find.
    m_NetworkPauseStatusFlag = m_ApplicationPausedFlag;
    m_NetworkPauseStateServerSentTo = serverType;
}

}  // namespace zp
