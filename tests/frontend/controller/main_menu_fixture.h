// The menu scene as a person meets it, headless: the screen tests' real input (touches fed
// through the platform's event queue) and menu screens built in code under "Screens" (the consent
// screens and the main menu, each with its buttons, the main menu's with new-item badges), a
// recording top panel on "GUIMainPanel", the root object's pop-up handler whose OK and OK/Cancel
// boxes are real boxes with real buttons, the statistics recorder whose uploads are recorded, a
// profile on a real store file that can be closed and opened again as a new start, the review
// request and the server information; then GUIController on "FrontEnd", made by Start. Restores
// every root-object slot it fills.
#pragma once

#include "screens/framework/screen_fixture.h"
#include "frontend/controller/recording_main_panel.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"
#include "app/globals/GlobalsGameServices.h"
#include "app/root/Engine.h"
#include "app/root/EngineServices.h"
#include "frontend/controller/GUIController.h"
#include "online/http/NetworkServerInfo.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/base_TempDir.h"
#include "platform/net/NetworkReachability.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "profile/device/Stats.h"
#include "profile/progress/UserReview.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/buttons/MenuButtonNewMarker.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/popups/MessagePopUp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {

// The statistics upload as the recorder hands it on: every event is recorded.
class RecordingStatsUpload : public EngineServices {
public:
    struct Event {
        std::string m_Name;
        std::vector<StatEventParameter> m_Parameters;
    };
    explicit RecordingStatsUpload(std::vector<Event>& sent) : m_Sent(sent) {}
    void StatsSendHttp(const std::string& eventName, const std::vector<StatEventParameter>* parameters,
                       const StatSendCallback& sentCallback) override {
        m_Sent.push_back(
            {eventName, parameters != nullptr ? *parameters : std::vector<StatEventParameter>{}});
        if (sentCallback) {
            sentCallback(true);
        }
    }

private:
    std::vector<Event>& m_Sent;
};

// What the new-item counters count: the online competition list and the server's date.
class MenuCounterServices : public GlobalsGameServices {
public:
    std::optional<std::string> GetCachedDataText(const std::string& dataName) override {
        const auto found = m_CachedData.find(dataName);
        return found == m_CachedData.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::optional<std::chrono::sys_seconds> GetServerDate() override { return m_ServerDate; }
    std::optional<bool> GetProfileBool(std::string_view threadName, std::string_view name) override {
        const auto found = m_Seen.find(std::string(threadName) + "/" + std::string(name));
        return found == m_Seen.end() ? std::nullopt : std::optional<bool>(found->second);
    }

    std::map<std::string, std::string> m_CachedData;
    std::optional<std::chrono::sys_seconds> m_ServerDate;
    std::map<std::string, bool> m_Seen;
};

class MainMenuFixture : public ScreenFixture {
protected:
    using EStates = GUIController::EStates;
    using ESubStates = GUIController::ESubStates;
    using EPopUpTypes = MessagePopUpForm::EPopUpTypes;

    // Where the boxes' buttons and the screens' buttons sit on the 800 x 600 screen.
    static constexpr float d_PopUpOKX = 300.0f;
    static constexpr float d_PopUpCancelX = 500.0f;
    static constexpr float d_PopUpButtonY = 250.0f;

    MainMenuFixture() {
        m_SavedReachability = std::nullopt;
        m_SavedNetworkBase = Engine::ms_NetworkBase;
        m_SavedNetworkType = Engine::m_eNetworkType;
        Log::MarkMainThread();
        GlobalsGame::SetActiveFeaturesFromVersionNumber();
        SetOnline(true);
        Engine::InstallServices(std::make_unique<RecordingStatsUpload>(m_StatsSent));
        auto counterServices = std::make_unique<MenuCounterServices>();
        m_CounterServices = counterServices.get();
        GlobalsGame::InstallServices(std::move(counterServices));

        EngineRoot();
        SceneObject& engineObject = World().CreateObject("Engine");
        Engine::ms_NetworkLobby = &engineObject.AddComponent<NetworkLobby>();
        Engine::ms_UserReview = &engineObject.AddComponent<UserReview>();
        Engine::ms_Stats = std::make_shared<Stats>();
        Engine::ms_Stats->SetEnabledStatus(Stats::EStatsStatus::eEnabled);
        Engine::ms_NetworkServerInfo = std::make_shared<NetworkServerInfo>();
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTimeReal = Engine::ms_TimeUpdateStartTime;
            Engine::ms_Stats->Tick();
        });
        MakePopUpHandler();
        OpenProfile();
        BuildScreens();
    }
    ~MainMenuFixture() override {
        World().DestroyAll();
        Engine::ms_MessagePopupHandler = nullptr;
        Engine::ms_NetworkLobby = nullptr;
        Engine::ms_UserReview = nullptr;
        Engine::ms_Stats.reset();
        Engine::ms_NetworkServerInfo.reset();
        // Going online makes the game-server link the current one.
        Engine::ms_NetworkBase = m_SavedNetworkBase;
        Engine::m_eNetworkType = m_SavedNetworkType;
        Engine::ms_PlayerIdentity = PlayerIdentity();
        Engine::ms_PersistentDataContainer.reset();
        m_Store.reset();
        Engine::InstallServices(nullptr);
        GlobalsGame::InstallServices(nullptr);
        GlobalsGame::ResetClassState();
        Engine::ms_MainPanelActiveOnMainMenu = Engine::ms_AchivementsActive = Engine::ms_ShopActive = false;
        Engine::ms_TicketsActive = Engine::ms_CoinsActive = Engine::ms_ChallengesActive = false;
        Engine::ms_SinglePlayerActive = Engine::ms_NameBuilderActive = false;
        NetworkReachability::SetOverride(std::nullopt);
    }

    static void SetOnline(bool online) {
        NetworkReachability::SetOverride(
            online ? NetworkReachability::EReachability::eReachableViaLocalAreaNetwork
                   : NetworkReachability::EReachability::eNotReachable);
    }

    // A new start of the profile: the store file is closed and opened again and checked.
    void OpenProfile() {
        Engine::ms_PlayerIdentity = PlayerIdentity();
        Engine::ms_PersistentDataContainer.reset();
        m_Store.reset();
        auto opened = SqlitePrefStore::Open(m_Dir.Path() / "profile.sqlite");
        ASSERT_TRUE(opened.m_Store) << opened.m_Error;
        m_Store = std::move(opened.m_Store);
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(*m_Store);
        Engine::ms_PersistentDataContainer->Init();
        Engine::ms_PlayerIdentity.Install(Engine::ms_PersistentDataContainer);
    }
    PersistentDataContainer& Profile() { return *Engine::ms_PersistentDataContainer; }

    // The controller, as the menu scene makes it; its first frame starts the menus.
    GUIController& Start() {
        m_ControllerObject = &World().CreateObject("FrontEnd");
        m_Controller = &m_ControllerObject->AddComponent<GUIController>();
        Frame();
        return *m_Controller;
    }
    // The controller on a profile whose consent and statistics were given: the main menu.
    GUIController& StartOnMainMenu() {
        EXPECT_TRUE(Profile().SetBool("Global", "Consent_Prime_Aquired", true));
        EXPECT_TRUE(Profile().SetBool("Global", "Consent_Prime_Stats", true));
        GUIController& controller = Start();
        FramesFor(0.5);
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
        return controller;
    }
    // The menu scene left: the controller goes with it.
    void DestroyController() {
        World().Destroy(*m_ControllerObject);
        Frame();
        m_Controller = nullptr;
        m_ControllerObject = nullptr;
    }
    GUIController& Controller() { return *m_Controller; }

    // A tap on a point of the screen, then frames for the press to be handled.
    void Tap(float x, float y) {
        Step({Down(0, x, y)});
        Step({Up(0, x, y)});
        FramesFor(0.3);
    }
    void TapButton(const MenuButtonMesh& button) {
        const Vector3 position = button.GetSceneObject().GetTransform().GetPosition();
        Tap(position.x, position.y);
    }
    void TapPopUpOK() { Tap(d_PopUpOKX, d_PopUpButtonY); }
    void TapPopUpCancel() { Tap(d_PopUpCancelX, d_PopUpButtonY); }

    // The modal box on screen, or null.
    const MessagePopUp::BoxState* ModalBox() const { return m_PopUps->GetActiveModalBox(); }
    std::string ModalText() const { return ModalBox() != nullptr ? ModalBox()->GetText() : std::string(); }

    // The events the recorder sent of that name.
    int StatsSentCount(const std::string& eventName) const {
        int count = 0;
        for (const RecordingStatsUpload::Event& event : m_StatsSent) {
            count += event.m_Name == eventName ? 1 : 0;
        }
        return count;
    }

    // The review question, once the request has matured, answered both ways on the menu the
    // controller is on: asked in that menu's sub-state, the menu stays, each answer is kept in the
    // profile and recorded; once reviewed, the profile is never asked again.
    void AnswerTheReviewQuestionBothWays(GUIController& controller, ESubStates eQuestionSubState) {
        struct Case {
            const char* m_Name;
            bool m_ReviewNow;
            const char* m_Event;
            bool m_DontAskAgainStored;
        };
        const Case cases[] = {
            {"maybe later", false, "Later", false},
            // Last: once reviewed the profile is never asked again.
            {"review now", true, "ReviewNow", true},
        };
        const EStates eMenu = controller.GetGameStateCurrent();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.m_Name);
            m_StatsSent.clear();
            Engine::ms_UserReview->TriggerReview(UserReview::EReviewType::eJustRatingIfPossible);
            FramesFor(1.0);
            ASSERT_EQ(controller.GetGameSubStateCurrent(), eQuestionSubState);
            EXPECT_EQ(controller.GetGameStateCurrent(), eMenu);
            EXPECT_NE(ModalText().find("would you mind taking a moment to review it?"), std::string::npos);
            EXPECT_EQ(ModalBox()->FindButton("PopupButtonOK")->m_Texts.at(0), "Review Now!");
            EXPECT_EQ(ModalBox()->FindButton("PopupButtonCancel")->m_Texts.at(0), "Maybe Later");
            if (c.m_ReviewNow) {
                TapPopUpOK();
            } else {
                TapPopUpCancel();
            }
            EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
            EXPECT_EQ(controller.GetGameStateCurrent(), eMenu);
            EXPECT_EQ(Profile().GetBool("Engine", "UserReview_DontAskAgain"), c.m_DontAskAgainStored);
            FramesFor(2.5);
            ASSERT_GE(m_StatsSent.size(), 2u);
            EXPECT_EQ(m_StatsSent[0].m_Name, "UserReview");
            EXPECT_EQ(m_StatsSent[0].m_Parameters.at(0).Value, "PopupTriggered");
            EXPECT_EQ(m_StatsSent[1].m_Parameters.at(0).Value, c.m_Event);
        }
        Engine::ms_UserReview->TriggerReview(UserReview::EReviewType::eJustRatingIfPossible);
        FramesFor(1.0);
        EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
    }

    MenuButtonMesh& MainMenuButton(const std::string& name) { return *m_MainMenuButtons.at(name); }
    int Badge(const std::string& buttonName) {
        return MainMenuButton(buttonName).m_ButtonNewMarker.Get()->GetNumCurrent();
    }

    ScopedTempDir m_Dir;
    std::unique_ptr<SqlitePrefStore> m_Store;
    std::vector<RecordingStatsUpload::Event> m_StatsSent;
    MenuCounterServices* m_CounterServices = nullptr;
    MessagePopUp* m_PopUps = nullptr;
    RecordingMainPanel* m_Panel = nullptr;
    std::map<std::string, MenuScreen*> m_Screens;
    std::map<std::string, MenuButtonMesh*> m_MainMenuButtons;
    MenuButtonMesh* m_ConsentOK = nullptr;
    MenuButtonMesh* m_PrivacyPolicyButton = nullptr;
    MenuButtonMesh* m_DeleteDataButton = nullptr;
    SceneObject* m_ControllerObject = nullptr;
    GUIController* m_Controller = nullptr;
    std::optional<NetworkReachability::EReachability> m_SavedReachability;

private:
    NetworkBase* m_SavedNetworkBase = nullptr;
    Engine::NetworkTypes m_SavedNetworkType = Engine::NetworkTypes::None;

    // The OK box and the OK/Cancel box are real boxes copied from templates; the other kinds are
    // kept as state only.
    void MakePopUpHandler() {
        SceneObject& handler = World().CreateObject("MessagePopUpHandler");
        handler.SetLayer(d_ButtonLayer);
        m_PopUps = &handler.AddComponent<MessagePopUp>();
        m_PopUps->SetTemplate(
            EPopUpTypes::eWithOKButton,
            MessagePopUp::BoxTemplate{
                "m_MessageBoxOKTemplate", {"PopupButtonOK"}, {}, {}, &MakeBoxTemplate("OKBox", false)});
        m_PopUps->SetTemplate(EPopUpTypes::eWithOkAndCancelButtons,
                              MessagePopUp::BoxTemplate{"m_MessageBoxOKCancelTemplate",
                                                        {"PopupButtonOK", "PopupButtonCancel"},
                                                        {},
                                                        {},
                                                        &MakeBoxTemplate("OKCancelBox", true)});
        Engine::ms_MessagePopupHandler = m_PopUps;
    }
    SceneObject& MakeBoxTemplate(const std::string& name, bool withCancel) {
        SceneObject& boxTemplate = World().CreateObject(name);
        boxTemplate.SetActive(false);
        MakeButton("PopupButtonOK", d_PopUpOKX, d_PopUpButtonY, {}, &boxTemplate.GetTransform());
        if (withCancel) {
            MakeButton("PopupButtonCancel", d_PopUpCancelX, d_PopUpButtonY, {}, &boxTemplate.GetTransform());
        }
        boxTemplate.AddComponent<MenuMessageBox>();
        return boxTemplate;
    }

    void BuildScreens() {
        SceneObject& screens = World().CreateObject("Screens");
        SceneObject& consent = MakeScreenRoot("ConsentScreenGameStart");
        consent.GetTransform().SetParent(&screens.GetTransform(), false);
        m_ConsentOK = &AddButton("Button03OK", consent, 400.0f, 450.0f);
        AddButton("Button04AllowCookies", consent, 400.0f, 550.0f);
        m_Screens["ConsentScreenGameStart"] = &Open(consent);

        SceneObject& privacy = MakeScreenRoot("ConsentScreenSettings");
        privacy.GetTransform().SetParent(&screens.GetTransform(), false);
        m_PrivacyPolicyButton = &AddButton("Button02ViewPrivacyPolicy", privacy, 200.0f, 450.0f);
        m_DeleteDataButton = &AddButton("Button03DeleteData", privacy, 600.0f, 450.0f);
        AddButton("Button04AllowCookies", privacy, 400.0f, 550.0f);
        m_Screens["ConsentScreenSettings"] = &Open(privacy);

        SceneObject& mainMenu = MakeScreenRoot("MainMenu");
        mainMenu.GetTransform().SetParent(&screens.GetTransform(), false);
        const std::vector<std::pair<const char*, Vector2>> buttons{
            {"Button01SinglePlayer", {100.0f, 450.0f}}, {"Button02MultiPlayer", {300.0f, 450.0f}},
            {"Button02Practice_V1", {500.0f, 450.0f}},  {"Button03Online", {700.0f, 450.0f}},
            {"Button04Help", {200.0f, 550.0f}},         {"Button05Earn", {600.0f, 550.0f}},
        };
        for (const auto& entry : buttons) {
            m_MainMenuButtons[entry.first] =
                &MakeButton(entry.first, entry.second.x, entry.second.y, AddBadge, &mainMenu.GetTransform());
        }
        m_Screens["MainMenu"] = &Open(mainMenu);

        SceneObject& panel = World().CreateObject("GUIMainPanel");
        m_Panel = &panel.AddComponent<RecordingMainPanel>();
    }
    static void AddBadge(SceneObject& object, MenuButtonMesh& button) {
        SceneObject& badge = object.GetWorld().CreateObject("NewBadge", &object.GetTransform());
        button.m_ButtonNewMarker = Handle<MenuButtonNewMarker>(&badge.AddComponent<MenuButtonNewMarker>());
    }
};

}  // namespace zp::test
