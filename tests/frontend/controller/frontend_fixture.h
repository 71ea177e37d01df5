// The front-end controller's test world: the screen fixture's headless frame loop with real input
// (touches fed through the platform's event queue), one real MenuScreen per screen the states turn
// on (each under the scene object "Screens", with a few real buttons at fixed screen points), a
// recording main panel on "GUIMainPanel" that the test can make report a press, the profile store
// in memory, a statistics recorder whose uploads the test reads (online, through a recording
// upload), and a recording network link.
// Every root-object slot it fills is restored afterwards.
#pragma once

#include "screens/framework/screen_fixture.h"
#include "frontend/controller/recording_main_panel.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/root/EngineServices.h"
#include "frontend/controller/GUIController.h"
#include "online/http/NetworkServerInfo.h"
#include "online/link/NetworkBase.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/net/NetworkReachability.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/device/Stats.h"
#include "profile/store/DataCache.h"
#include "profile/store/PersistentDataContainer.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {

// A game-server link that records its disconnects and reports the state the test gives it.
class RecordingLink : public NetworkBase {
public:
    void Disconnect(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg) override {
        m_Disconnects.push_back(std::string(GetDisconnectReasonName(eDisconnectReason)) + " " + reasonMsg);
    }
    EConnectedStates IsConnectedToServer() const override { return m_State; }
    bool IsConnectionInvalid() const override { return m_Invalid; }
    bool SendControlMessageToServer(const std::vector<std::string>& asMessage) override {
        m_Sent.push_back(asMessage);
        return m_State == EConnectedStates::eFullyConnectedWithEncryption;
    }

    std::vector<std::string> m_Disconnects;
    std::vector<std::vector<std::string>> m_Sent;
    EConnectedStates m_State = EConnectedStates::eNotConnected;
    bool m_Invalid = false;
};

// Statistics uploads as the lobby would send them: "name key=value ...".
class RecordingStatsServices : public EngineServices {
public:
    explicit RecordingStatsServices(std::vector<std::string>& events) : m_Events(events) {}
    void StatsSendHttp(const std::string& eventName, const std::vector<StatEventParameter>* parameters,
                       const StatSendCallback& sentCallback) override {
        std::string line = eventName;
        if (parameters != nullptr) {
            for (const StatEventParameter& parameter : *parameters) {
                line += " " + parameter.Name + "=" + parameter.Value;
            }
        }
        m_Events.push_back(line);
        if (sentCallback) {
            sentCallback(true);
        }
    }

private:
    std::vector<std::string>& m_Events;
};

class FrontEndFixture : public ScreenFixture {
protected:
    using EStates = GUIController::EStates;
    using ESubStates = GUIController::ESubStates;

    // Buttons of the screens the tests press on; every other screen has "Button01Any".
    static const std::map<std::string, std::vector<std::string>>& ScreenButtons() {
        static const std::map<std::string, std::vector<std::string>> buttons = {
            {"ConsentScreenGameStart", {"Button03OK", "Button04AllowCookies"}},
            {"ConsentScreenSettings", {"Button03DeleteData", "Button04AllowCookies"}},
            {"MainMenu", {"Button01SinglePlayer", "Button02MultiPlayer", "Button04Help"}},
            {"HelpScreenChooseLanguage",
             {"Button01English", "Button02French", "Button03German", "Button04Italian", "Button05Spanish",
              "Button06Portugese", "Button07Vietnamese", "Button08Hindi", "Button09Japanese", "Button10Russian",
              "Button11Chinese", "Button12Back"}},
            {"HelpScreen", {"Button01Back"}},
            {"Settings", {"Button01_ChangeLoginName", "Button02_ShowRestorePIN", "Button09_MouseMode"}},
            {"TrophyCabinet", {"Button01_D_ClearAchievements"}},
            {"SinglePlayer_MainMenu", {"Button01Challenges", "Button02Championship", "Button03Practice"}},
            {"MultiPlayer_MainMenu", {"Button01HandToHand"}},
            {"Online_TermsAndConditions", {"ButtonAgree", "ButtonViewPrivacyPolicy", "ButtonBack"}},
            {"Online_Buddy_ClientEnterID", {"Button00Play"}},
        };
        return buttons;
    }
    // Where the button of that place in its screen's list sits (screen pixels).
    static Vector3 ButtonPoint(std::size_t index) {
        return {70.0f + static_cast<float>(index % 6) * 120.0f, 60.0f + static_cast<float>(index / 6) * 70.0f, 0.0f};
    }

    FrontEndFixture() {
        m_SavedProfile = Engine::ms_PersistentDataContainer;
        m_Profile = std::make_shared<PersistentDataContainer>(m_PrefStore);
        m_Profile->Init();
        Engine::ms_PersistentDataContainer = m_Profile;

        m_SavedStats = Engine::ms_Stats;
        // Statistics are sent at once from the main thread with an internet connection.
        Log::MarkMainThread();
        NetworkReachability::SetOverride(NetworkReachability::EReachability::eReachableViaLocalAreaNetwork);
        Engine::InstallServices(std::make_unique<RecordingStatsServices>(m_StatsEvents));
        Engine::ms_Stats = std::make_shared<Stats>();
        Engine::ms_Stats->SetEnabledStatus(Stats::EStatsStatus::eEnabled);
        Engine::ms_Stats->StartStats();
        m_SavedLobby = Engine::ms_NetworkLobby;
        Engine::ms_NetworkLobby = &World().CreateObject("Lobby").AddComponent<NetworkLobby>();

        m_SavedServerInfo = Engine::ms_NetworkServerInfo;
        Engine::ms_NetworkServerInfo.reset();
        m_SavedDataCache = Engine::ms_DataCache;
        Engine::ms_DataCache.reset();
        m_SavedNetworkBase = Engine::ms_NetworkBase;
        m_SavedNetworkType = Engine::m_eNetworkType;
        Engine::ms_NetworkBase = nullptr;
        Engine::m_eNetworkType = Engine::NetworkTypes::None;
        m_SavedChainActive = Engine::ms_NetworkZanthChainServerActive;
        Engine::ms_NetworkZanthChainServerActive.reset();
        m_SavedMainPanelSwitch = Engine::ms_MainPanelActiveOnMainMenu;
        m_SavedAchievementsSwitch = Engine::ms_AchivementsActive;
        m_SavedChallengesSwitch = Engine::ms_ChallengesActive;
        Engine::ms_MainPanelActiveOnMainMenu = true;
        Engine::ms_AchivementsActive = true;
        Engine::ms_ChallengesActive = true;
        m_SavedStartTimeReal = Engine::ms_TimeUpdateStartTimeReal;
        m_SavedMainMenuScreenName = GlobalsGame::ms_ScreenName_MainMenu;
        m_SavedOnlineMainMenuScreenName = GlobalsGame::ms_ScreenName_Online_MainMenu;
        GlobalsGame::ms_ScreenName_MainMenu = "MainMenu";
        GlobalsGame::ms_ScreenName_Online_MainMenu = "Online_MainMenu";
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate,
                          [] { Engine::ms_TimeUpdateStartTimeReal = Engine::ms_TimeUpdateStartTime; });

        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::eWarning) {
                m_Warnings.emplace_back(line);
            }
            const std::string text(line);
            if (text.rfind("frontend: ", 0) == 0) {
                m_FrontEndLog.push_back(text);
            }
        });
    }
    ~FrontEndFixture() override {
        World().DestroyAll();
        GUIController::ms_MenuScreensNameToIScreenViewTable.clear();
        GUIController::ms_CurrentScreenView = nullptr;
        GUIController::ms_CurrentScreenName.clear();
        Engine::ms_PersistentDataContainer = m_SavedProfile;
        Engine::InstallServices(nullptr);
        NetworkReachability::SetOverride(std::nullopt);
        Engine::ms_Stats = m_SavedStats;
        Engine::ms_NetworkLobby = m_SavedLobby;
        Engine::ms_NetworkServerInfo = m_SavedServerInfo;
        Engine::ms_DataCache = m_SavedDataCache;
        Engine::ms_NetworkBase = m_SavedNetworkBase;
        Engine::m_eNetworkType = m_SavedNetworkType;
        Engine::ms_NetworkZanthChainServerActive = m_SavedChainActive;
        Engine::ms_MainPanelActiveOnMainMenu = m_SavedMainPanelSwitch;
        Engine::ms_AchivementsActive = m_SavedAchievementsSwitch;
        Engine::ms_ChallengesActive = m_SavedChallengesSwitch;
        Engine::ms_TimeUpdateStartTimeReal = m_SavedStartTimeReal;
        GlobalsGame::ms_ScreenName_MainMenu = m_SavedMainMenuScreenName;
        GlobalsGame::ms_ScreenName_Online_MainMenu = m_SavedOnlineMainMenuScreenName;
        Engine::ms_ReturnFromGameInfoData.reset();
    }

    // Every screen a state turns on, each with its buttons, under "Screens" (none with
    // withScreens false: the scene of a stand-alone match), the panel, then the controller.
    GUIController& BuildFrontEnd(bool withScreens = true, bool withPanel = true) {
        if (withScreens) {
            SceneObject& screensRoot = World().CreateObject("Screens");
            std::vector<std::string> names{GUIController::d_BlankScreenName, GUIController::d_StdOptionsScreenName};
            for (int i = 0; i < GUIController::d_NumStates; ++i) {
                names.push_back(std::string(GUIController::GetStateName(static_cast<EStates>(i))).substr(1));
            }
            for (const std::string& name : names) {
                SceneObject& root = World().CreateObject(name, &screensRoot.GetTransform());
                root.SetActive(false);
                root.SetLayer(d_ButtonLayer);
                const auto listed = ScreenButtons().find(name);
                const std::vector<std::string> buttons =
                    listed != ScreenButtons().end() ? listed->second : std::vector<std::string>{"Button01Any"};
                for (std::size_t i = 0; i < buttons.size(); ++i) {
                    const Vector3 point = ButtonPoint(i);
                    m_Buttons[name][buttons[i]] = &MakeButton(buttons[i], point.x, point.y, {}, &root.GetTransform());
                }
                AddRecorder(name + ".rec", root);
                m_Screens[name] = &root.AddComponent<MenuScreen>();
                root.SetActive(true);
            }
        }
        if (withPanel) {
            m_Panel = &World().CreateObject("GUIMainPanel").AddComponent<RecordingMainPanel>();
        }
        m_Controller = &World().CreateObject("GUIController").AddComponent<GUIController>();
        return *m_Controller;
    }

    // Builds the front end and runs the start-up frame and the screen's fade-in. The player has
    // allowed statistics unless told otherwise: without that consent nothing is sent.
    GUIController& StartFrontEnd(bool consentGiven = true, bool statsAllowed = true) {
        (void)m_Profile->SetBool("Global", "Consent_Prime_Aquired", consentGiven);
        (void)m_Profile->SetBool("Global", "Consent_Prime_Stats", statsAllowed);
        GUIController& controller = BuildFrontEnd();
        Step();
        FramesFor(0.5);
        return controller;
    }

    // Enters the state and lets its screen fade in.
    void EnterState(EStates eState, const std::optional<std::string>& parameters = std::nullopt) {
        m_Controller->SetState(eState, true, parameters);
        FramesFor(0.5);
    }

    // A tap on the current screen's button of that name, as a person makes it.
    void PressScreenButton(const std::string& buttonName) {
        const std::string& screenName = GUIController::ms_CurrentScreenName;
        ASSERT_TRUE(m_Buttons.contains(screenName)) << screenName;
        ASSERT_TRUE(m_Buttons[screenName].contains(buttonName)) << screenName << " has no " << buttonName;
        const Vector3 point = m_Buttons[screenName][buttonName]->GetSceneObject().GetTransform().GetPosition();
        Step({Down(0, point.x, point.y)});
        Step();
        Step({Up(0, point.x, point.y)});
        FramesFor(0.3);
        FramesFor(0.5);
    }

    // A press of the panel's button, read by the controller in the next frame.
    void PressPanelButton(const std::string& buttonName) {
        m_Panel->m_PendingPress = buttonName;
        Step();
        FramesFor(0.5);
    }

    // The screens turned on since m_Calls was last cleared, in order (each screen's recorder logs
    // "<screen>.rec on <parameters>").
    std::vector<std::string> ScreensTurnedOn() const {
        std::vector<std::string> on;
        for (const std::string& call : m_Calls) {
            const auto at = call.find(".rec on ");
            if (at != std::string::npos) {
                on.push_back(call.substr(0, at));
            }
        }
        return on;
    }
    std::string ParametersOfLastTurnOn(const std::string& screenName) const {
        const std::string prefix = screenName + ".rec on ";
        for (auto it = m_Calls.rbegin(); it != m_Calls.rend(); ++it) {
            if (it->rfind(prefix, 0) == 0) {
                return it->substr(prefix.size());
            }
        }
        return "<not turned on>";
    }

    // The name of the state the controller is in.
    std::string StateName() const { return GUIController::GetStateName(m_Controller->GetGameStateCurrent()); }

    MemoryPrefStore m_PrefStore;
    std::shared_ptr<PersistentDataContainer> m_Profile;
    std::vector<std::string> m_StatsEvents;
    std::vector<std::string> m_FrontEndLog;
    std::map<std::string, MenuScreen*> m_Screens;
    std::map<std::string, std::map<std::string, MenuButtonMesh*>> m_Buttons;
    RecordingMainPanel* m_Panel = nullptr;
    GUIController* m_Controller = nullptr;

private:
    std::shared_ptr<PersistentDataContainer> m_SavedProfile;
    std::shared_ptr<Stats> m_SavedStats;
    NetworkLobby* m_SavedLobby = nullptr;
    std::shared_ptr<NetworkServerInfo> m_SavedServerInfo;
    std::shared_ptr<DataCache> m_SavedDataCache;
    NetworkBase* m_SavedNetworkBase = nullptr;
    Engine::NetworkTypes m_SavedNetworkType = Engine::NetworkTypes::None;
    std::shared_ptr<Engine::ChainServerInfo> m_SavedChainActive;
    bool m_SavedMainPanelSwitch = true;
    bool m_SavedAchievementsSwitch = true;
    bool m_SavedChallengesSwitch = true;
    float m_SavedStartTimeReal = 0.0f;
    std::string m_SavedMainMenuScreenName;
    std::string m_SavedOnlineMainMenuScreenName;
};

}  // namespace zp::test
