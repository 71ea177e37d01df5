// The controller's creation, per-frame step, start-up, application pause, front-end ambience and
// armed network disconnects.
#include "frontend/controller/GUIController.h"

#include "app/root/Engine.h"
#include "online/lobby/NetworkLobby.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "input/VirtualMouseComponent.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/audio/AmbienceController_Base.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "profile/device/Stats.h"
#include "profile/store/PersistentDataCheckSumEntry.h"
#include "profile/store/PersistentDataContainer.h"
#include "screens/framework/MenuScreen.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/indicators/ActivityMarker.h"


namespace zp {

// Screens by the name of their scene object. The pointers are not owned: Awake fills the table
// from the world and OnDestroy empties it. Being static, it is shared by all controllers, so the
// Awake of a second one replaces the entries of the first.
std::map<std::string, IScreenView*> GUIController::ms_MenuScreensNameToIScreenViewTable;
IScreenView* GUIController::ms_CurrentScreenView = nullptr;
std::string GUIController::ms_CurrentScreenName;

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text has to leave here, since substr with npos as its start would throw. Otherwise "
    // 9Ball\n" gives first 1 and last 5, and so the 5 characters "9Ball".
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Without a profile the answer is false, which makes ProcessStartingUp choose the consent screen.
bool StoredBool(std::string_view threadName, std::string_view name) {
    return Engine::ms_PersistentDataContainer != nullptr &&
           Engine::ms_PersistentDataContainer->GetBool(threadName, name, -1);
}

}  // namespace

// ---- Creation ----

void GUIController::Awake() {
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->LoadSFXAudioClips(m_FrontEndSpecificAudio);
        // The setting is a percentage and the audio call takes a fraction: the 80 used when there
        // is no profile becomes 0.8.
        const int volumeSfx = Engine::ms_PersistentDataContainer != nullptr
                                  ? Engine::ms_PersistentDataContainer->GetInt("Engine", "Settings_Slider_VolumeSFX", -1)
                                  : 80;
        Engine::ms_MusicAnd2DSFX->SetSFXVolume(static_cast<float>(volumeSfx) * 0.01f);
    }

    // Written directly: no entry action runs and no times are stamped.
    m_eStateCurrent = GetWorld().FindObject("Screens", true) != nullptr ? EStates::eStartingUp
                                                                        : EStates::eGameStartupStandalone;
    Log::Info(std::string("frontend: state ") + GetStateName(m_eStateCurrent));

    // These two are static and can still hold values from an earlier controller, so they are reset
    // along with the members.
    ms_CurrentScreenView = nullptr;
    ms_CurrentScreenName.clear();
    m_MainPanelOnOff = false;
    m_eSubStateCurrent = ESubStates::eNone;
    m_StatePopupHandle = -1;
    m_SubStatePopupHandle = -1;
    m_ApplicationPausedRealTime = -1.0f;
    // Clearing the flags is enough to disarm both disconnects; their times, reasons and messages
    // are read only while the flag is set.
    m_NetworkDisconnectWhenAllMessagesSentFlag = false;
    m_ChainServerDisconnectWhenAllMessagesSentFlag = false;

    ChampionshipPersistentDataCreate();
    GlobalsGame::SetDebugPersistentData();

    if (SceneObject* wysiwyg = GetWorld().FindObject("WYSIWYG", true)) {
        wysiwyg->SetActive(false);
    }
    m_MainPanel = nullptr;
    if (SceneObject* panelObject = GetWorld().FindObject("GUIMainPanel", true)) {
        // Stays null when the world has no "GUIMainPanel" object, so users of the panel have to
        // allow for that.
        m_MainPanel = panelObject->GetComponent<IMainPanelView>();
    }
    ms_MenuScreensNameToIScreenViewTable.clear();
    for (MenuScreen* screen : GetWorld().FindComponents<MenuScreen>(true)) {
        // Two screens whose objects share a name leave one entry, the one found last, and only
        // that one is reached by the loop in ProcessStartingUp.
        ms_MenuScreensNameToIScreenViewTable[screen->GetSceneObject().GetName()] = screen;
    }
}

// Derives one championship per game type from the single stored card list: it finds where the game
// type sits in a card, swaps it throughout the list, and stores the result with a progress value
// of "0" beside it. Awake calls it, and it does nothing without a profile.
void GUIController::ChampionshipPersistentDataCreate() {
    PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get();
    if (store == nullptr) {
        return;
    }
    const std::vector<std::string> fields = SplitAtCommas(store->GetString("SinglePlayer", "Chall_Championship", -1));
    // The game type is the second field of every card; the distance between two of them is the
    // card stride. A list with fewer than two cards has no stride and gives no lists.
    std::size_t first = fields.size();
    // With the fields "A,9Ball,x,y,B,9Ball,x,y" the first match is at 1 and the second at 5, so
    // the stride is 4. The starting value of first, the field count, means that no match has been
    // found yet.
    std::size_t stride = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Trimmed for the comparison only; the fields themselves keep their spaces when they are
        // joined again.
        if (Trimmed(fields[i]) == "9Ball") {
            if (first == fields.size()) {
                first = i;
            } else {
                stride = i - first;
                break;
            }
        }
    }
    // Also guards the replacing loop below: with a single match, stepping by 0 would never end.
    if (stride == 0) {
        Log::Warning("frontend: the championship card list has fewer than two cards");
        return;
    }
    const std::array<GlobalsGame::EGameTypes, 5> gameTypes{
        GlobalsGame::EGameTypes::e8Ball, GlobalsGame::EGameTypes::e8Ball_UPA, GlobalsGame::EGameTypes::e8BallBattle,
        GlobalsGame::EGameTypes::e9Ball, GlobalsGame::EGameTypes::e10Ball};
    for (GlobalsGame::EGameTypes eGameType : gameTypes) {
        // Each game type starts from a fresh copy of the stored fields, so no replacement carries
        // over from the type before.
        std::vector<std::string> cards = fields;
        // In the example above this rewrites fields 1 and 5 and leaves the rest as they were. Only
        // the first two matches are looked at to find the stride, so all cards must have the same
        // number of fields.
        for (std::size_t i = first; i < cards.size(); i += stride) {
            cards[i] = GlobalsGame::ConvertGameTypeToGameTypeStr(eGameType);
        }
        std::string joined;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // The comma goes before every field but the first, which gives back the layout that
            // SplitAtCommas took apart.
            joined += (i == 0 ? "" : ",") + cards[i];
        }
        // The enum name goes into the key, while the text from ConvertGameTypeToGameTypeStr goes
        // into the cards; the two come from different functions and need not be equal.
        const std::string name = std::string("Chall_Championship_") + GetGameTypeEnumName(eGameType);
        store->SetPersistentDataFieldPostInit(
            PersistentDataCheckSumEntry("SinglePlayer", name, std::string(PersistentDataCheckSumEntry::d_TypeString),
                                        joined, true));
        store->SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
            "SinglePlayer", name + "_Progress", std::string(PersistentDataCheckSumEntry::d_TypeInt), "0", false));
    }
}

// ---- Per-frame step ----

void GUIController::Update() {
    // The chalk-boost reminder comes with the shop flow.
    ProcessArmedDisconnects();
    if (m_AmbienceControllerFE != nullptr) {
        m_AmbienceControllerFE->Tick();
    }
    ProcessScreenSpecific();
    ProcessScreenButtonPresses();
}

// Carries out the disconnects armed by DisconnectFromGameServer and
// DisconnectFromChainServerDelayed once their time has passed. Despite the names of the fields, no
// message queue is asked: the delay alone gives the last messages time to leave.
void GUIController::ProcessArmedDisconnects() {
    const float now = Engine::ms_TimeUpdateStartTime;
    if (m_NetworkDisconnectWhenAllMessagesSentFlag && m_NetworkDisconnectWhenAllMessagesSentTime < now) {
        // Disarmed before the calls below, so one arming leads to one disconnect and anything
        // armed during them is not wiped afterwards.
        m_NetworkDisconnectWhenAllMessagesSentFlag = false;
        // The lobby service is stopped while the link it may still use is up.
        if (Engine::ms_NetworkLobby != nullptr) {
            Engine::ms_NetworkLobby->StopLobbyService();
        }
        if (Engine::ms_NetworkBase != nullptr) {
            Engine::ms_NetworkBase->Disconnect(m_NetworkDisconnectWhenAllMessagesSentError,
                                               m_NetworkDisconnectWhenAllMessagesSentErrorReasonMsg);
        }
    }
    if (m_ChainServerDisconnectWhenAllMessagesSentFlag && m_ChainServerDisconnectWhenAllMessagesSentTime < now) {
        m_ChainServerDisconnectWhenAllMessagesSentFlag = false;
        if (Engine::ms_NetworkZanthChainServerActive != nullptr &&
            Engine::ms_NetworkZanthChainServerActive->m_NetworkBase != nullptr) {
            Engine::ms_NetworkZanthChainServerActive->m_NetworkBase->Disconnect(
                m_ChainServerDisconnectWhenAllMessagesSentError,
                m_ChainServerDisconnectWhenAllMessagesSentErrorReasonMsg);
        }
        // The holder is released even when it has no link to disconnect, and only after its last
        // use above.
        Engine::ms_NetworkZanthChainServerActive.reset();
        Engine::ChainServer_DisconnectAll();
    }
}

// ---- Start-up ----

void GUIController::ProcessStartingUp() {
    if (Engine::ms_VirtualMouse != nullptr) {
        Engine::ms_VirtualMouse->TurnOnOffManually(true);
    }
    if (Engine::ms_ActivityMarker != nullptr) {
        Engine::ms_ActivityMarker->Enable(false, ActivityMarker::EBackgroundClearModes::eDontClear, false);
    }
    if (Engine::ms_ScreenDarkener != nullptr) {
        Engine::ms_ScreenDarkener->End(0.5f, true);
    }
    FrontEndAmbience_Start();

    // Every known screen is switched off with the start-up argument before a state is chosen, so
    // the state entered below begins with none showing.
    for (const auto& [screenName, screen] : ms_MenuScreensNameToIScreenViewTable) {
        (void)screenName;
        screen->TurnOn(false, "StartingUp=1");
    }

    // Coming back from a match takes its own path and skips everything below: the persistent data
    // is not reset, the stats are not started again, and no consent or main-menu state is chosen
    // here.
    if (Engine::ms_ReturnFromGameInfoData.has_value()) {
        ProcessStartingUp_ReturnFromMatch();
        return;
    }

    m_PersistentData = PersistentData();
    SetStatsDisabledByConsentOverride(StoredBool("Global", "Consent_Prime_Stats"));
    if (Engine::ms_Stats != nullptr) {
        Engine::ms_Stats->StartStats();
    }
    HelpSystemPool::SetFrontEndMode();
    // A scripted test is set up once in the process, at the front end's first start: the test
    // lives on across matches and later starts of the front end.
    if (!Engine::ms_SmokeTests_FrontEndStartedOnce) {
        // Set before the call, so the set-up is not entered twice even if it leads back here.
        Engine::ms_SmokeTests_FrontEndStartedOnce = true;
        // The file list is passed only when the scene switched the on-device test on; otherwise
        // the call gets null.
        Engine::SmokeTests_Init(this, m_OnDeviceSmokeTestActive ? &m_OnDeviceSmokeTextFiles : nullptr);
    }
    // False for a missing profile as well as for a consent not yet given, so both lead to the
    // consent screen.
    if (StoredBool("Global", "Consent_Prime_Aquired")) {
        // No screen is on yet, so none is turned off.
        SetState(EStates::eMainMenu, false, std::nullopt);
    } else {
        SetState(EStates::eConsentScreenGameStart, true, std::nullopt);
    }
}

void GUIController::OnDestroy() {
    // The static table and pointer would otherwise outlive the screens they point to.
    ms_MenuScreensNameToIScreenViewTable.clear();
    ms_CurrentScreenView = nullptr;
    ms_CurrentScreenName.clear();
}

// ---- Application pause ----

void GUIController::OnApplicationPause(bool pausedFlag) {
    // Comes first because both uses below read the refreshed clocks: the pause time, and the
    // deadline set by DisconnectFromGameServer. With a clock from before a long suspension that
    // deadline could already have passed.
    Engine::RefreshUpdateStartTimes();
    if (pausedFlag) {
        m_ApplicationPausedRealTime = Engine::ms_TimeUpdateStartTimeReal;
    }
    NetworkBase* link = Engine::ms_NetworkBase;
    // Checked on pausing and on resuming alike. The null test must stay first, and the call below
    // only arms the disconnect, which Update carries out later.
    if (link != nullptr &&
        link->IsConnectedToServer() == NetworkBase::EConnectedStates::eFullyConnectedWithEncryption &&
        link->IsConnectionInvalid()) {
        DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eNetworkError,
                                 "ApplicationPause-ConnectionInvalid");
    }
}

// ---- Front-end ambience ----

void GUIController::FrontEndAmbience_Start() {
    // Created and initialised at the first start, then kept, so later starts reuse the same
    // controller.
    if (m_AmbienceControllerFE == nullptr) {
        m_AmbienceControllerFE = std::make_shared<AmbienceController_Base>("AmbienceController_Germany");
        m_AmbienceControllerFE->OnceOnlyInitialisation();
    }
    // Ambience that is already playing is left alone, including its volume; the stored music
    // volume is read only when playing starts.
    if (!m_AmbienceControllerFE->GetIsAmbiencePlayingFlag()) {
        const int volumeMusic = Engine::ms_PersistentDataContainer != nullptr
                                    ? Engine::ms_PersistentDataContainer->GetInt("Engine", "Settings_Slider_VolumeMusic", -1)
                                    : 80;
        m_AmbienceControllerFE->SetBGAmbience("FE_Ambience", static_cast<float>(volumeMusic) * 0.01f);
        m_AmbienceControllerFE->StartAmbience();
    }
}

// Begins the stop and returns. The controller is kept and Update goes on ticking it, while
// front-end sound effects are stopped by a separate call.
void GUIController::FrontEndAmbience_StartFadeToStop() {
    if (m_AmbienceControllerFE != nullptr) {
        m_AmbienceControllerFE->PrepareForAmbienceStop();
    }
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->StopSFX(0.7f);
    }
}

// Stops the ambience without a fade step here and keeps the controller for the next
// FrontEndAmbience_Start.
void GUIController::FrontEndAmbience_Stop() {
    if (m_AmbienceControllerFE != nullptr) {
        m_AmbienceControllerFE->StopAmbience();
    }
}

// ---- Network ----

void GUIController::DisconnectFromGameServer(NetworkBase::EDisconnectReasons eReason, const std::string& reasonMsg) {
    // Nothing is armed outside a game-server session or without a link, so callers need not test
    // for either.
    if (Engine::GetNetworkType() != Engine::NetworkTypes::ZanthGameServer || Engine::ms_NetworkBase == nullptr) {
        return;
    }
    if (Engine::ms_ActivityMarker != nullptr) {
        Engine::ms_ActivityMarker->Enable(false, ActivityMarker::EBackgroundClearModes::eDontClear, false);
    }
    m_NetworkDisconnectWhenAllMessagesSentFlag = true;
    // A second call before the deadline starts the wait again and replaces the reason and message
    // of the first.
    m_NetworkDisconnectWhenAllMessagesSentTime = Engine::ms_TimeUpdateStartTime + d_DisconnectDelayInSeconds;
    m_NetworkDisconnectWhenAllMessagesSentError = eReason;
    m_NetworkDisconnectWhenAllMessagesSentErrorReasonMsg = reasonMsg;
    // The chain server is told of a normal disconnect whatever eReason was; only the message is
    // shared. Both deadlines come from the same clock value, so they fall due in the same Update,
    // the game server's first.
    DisconnectFromChainServerDelayed(NetworkBase::EDisconnectReasons::eNormalDisconnect, reasonMsg);
}

void GUIController::DisconnectFromChainServerDelayed(NetworkBase::EDisconnectReasons eReason,
                                                     const std::string& reasonMsg) {
    // Without an active chain server this leaves the flag as it was, so the game server's
    // disconnect goes ahead alone.
    if (Engine::ms_NetworkZanthChainServerActive == nullptr ||
        Engine::GetNetworkType() != Engine::NetworkTypes::ZanthGameServer) {
        return;
    }
    m_ChainServerDisconnectWhenAllMessagesSentFlag = true;
    m_ChainServerDisconnectWhenAllMessagesSentTime = Engine::ms_TimeUpdateStartTime + d_DisconnectDelayInSeconds;
    m_ChainServerDisconnectWhenAllMessagesSentError = eReason;
    m_ChainServerDisconnectWhenAllMessagesSentErrorReasonMsg = reasonMsg;
}


}  // namespace zp
