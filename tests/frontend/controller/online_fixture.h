// The online menus as a person meets them, headless: the going-online fixture's menu scene (real
// pop-ups pressed by taps, the profile on a store file, a game-server link that records what is sent
// through it and takes the server's control messages through its own pairing handling, the lobby fed
// the server's replies) with the online screens built in code under "Screens" (the online menu's,
// host-or-client and options buttons, the client's play button and a real numeric keyboard pressed
// key by key, that one screen under the persistent root) and the buddy-join and announcement boxes
// as real boxes. The pairing itself is the real pairing controller driven by those messages.
#pragma once

#include "frontend/controller/connect_fixture.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "online/http/ZanthServerLib.h"
#include "online/link/NetworkBase.h"
#include "online/pairing/OnlinePairingController.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "ui/keyboard/Keyboard.h"
#include "ui/selectors/MenuSelector.h"
#include "ui/tables/TableLineButtonPressedForm.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {

class OnlineFixture : public ConnectFixture {
protected:
    using EModes = GUIController::EFrontEndGameModes;

    static constexpr const char* d_OwnID = "424242";
    static constexpr const char* d_OwnName = "Big Red";
    static constexpr float d_KeyboardX = 400.0f;
    static constexpr float d_KeyboardY = 420.0f;
    static constexpr float d_KeyboardScale = 100.0f;

    OnlineFixture() {
        MakeBox(MessagePopUpForm::EPopUpTypes::eBuddyJoin, "BuddyJoinBox", {"PopupButtonCancel"});
        MakeBox(MessagePopUpForm::EPopUpTypes::eAnnounceOpponentsName, "AnnounceBox", {"PopupButtonOK"});
        BuildOnlineScreens();
    }
    ~OnlineFixture() override { Engine::ms_NetworkZanthChainServerActive.reset(); }

    // ---- The server's side ----
    // The lobby's verdict on the display name, with that many players connected.
    void DisplayNameVerdict(int verdict, int playersConnected = 5) {
        Reply("GetDisplayNameValid", {std::to_string(verdict), std::to_string(playersConnected)});
        FramesFor(0.1);
    }
    // The competition name this device pairs under (the last "WaitForGamePairing" sent).
    std::string PairingName() const {
        const auto sent = m_Link.SentOfType("WaitForGamePairing");
        return sent.empty() || sent.back().size() < 3 ? std::string() : sent.back()[2];
    }
    // The server pairs this device as host with the opponent, whose seed comes with it, and
    // confirms it over the game server.
    void PairedAsHost(const std::string& idThem, const std::string& nameThem, int rankThem, bool breakCueThem,
                      const std::string& sideThem, std::uint32_t seedW, std::uint32_t seedZ) {
        const std::string comp = PairingName();
        const std::string idUs = Engine::GetOnlineUniqueID();
        const std::string nameUs = EncipherName(Engine::GetPlayerName());
        m_Link.Receive({"WaitForGamePairing", "WaitingAsHost", idUs, nameUs, comp});
        m_Link.Receive({"PairedAsHost", idUs, nameUs, idThem, EncipherName(nameThem), std::to_string(rankThem),
                        breakCueThem ? "True" : "False", sideThem, comp, std::to_string(seedW),
                        std::to_string(seedZ)});
        FramesFor(0.1);
        m_Link.Receive({"WaitForGamePairingHostAckAck", "Success"});
        m_Link.Receive({"WaitForGamePairingHostUseGameServer", "True"});
        FramesFor(0.2);
    }
    // The server pairs this device as client with the host waiting under hostComp.
    void PairedAsClient(const std::string& idThem, const std::string& nameThem, int rankThem, bool breakCueThem,
                        const std::string& sideThem, const std::string& hostComp) {
        const std::string comp = PairingName();
        const std::string idUs = Engine::GetOnlineUniqueID();
        const std::string nameUs = EncipherName(Engine::GetPlayerName());
        m_Link.Receive({"WaitForGamePairing", "PairedAsClient", idUs, nameUs, idThem, EncipherName(nameThem),
                        std::to_string(rankThem), breakCueThem ? "True" : "False", sideThem, comp, hostComp, "None",
                        "0"});
        FramesFor(0.1);
        m_Link.Receive({"WaitForGamePairingClientAckAck", "Success"});
        FramesFor(0.2);
    }

    // ---- The person's side ----
    // Known identity, online, on the online menu, with nothing recorded yet.
    GUIController& StartOnOnlineMenu() {
        Engine::SetLoginType(Engine::ELoginTypes::eNameBuilder);
        Engine::SetUniqueID(d_OwnID, "pepper");
        Engine::SetPasswordHash(std::string_view("0123456789abcdef0123456789abcdef"));
        Engine::SetPlayerName(d_OwnName);
        GUIController& controller = StartOnMainMenu();
        FramesFor(1.2);
        m_Link.m_State = EConnected::eFullyConnectedWithEncryption;
        controller.SetState(EStates::eOnline_MainMenu);
        FramesFor(0.5);
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eOnline_MainMenu);
        m_Link.m_Sent.clear();
        m_Link.m_Disconnects.clear();
        m_FrontEndLog.clear();
        return controller;
    }
    void TapOnlineButton(const std::string& name) {
        ASSERT_TRUE(m_OnlineButtons.contains(name)) << name;
        TapButton(*m_OnlineButtons.at(name));
        FramesFor(0.3);
    }
    // A line of the list screen on, as its table reports the press to the controller.
    void PressLine(const std::string& buttonName, const std::string& extraInfo = std::string()) {
        std::optional<TableLineButtonPressedForm> line(std::in_place, buttonName, 0, 0, std::string());
        if (!extraInfo.empty()) {
            line->m_ExtraInfo = extraInfo;
        }
        switch (m_Controller->GetGameStateCurrent()) {
            case EStates::eOnline_Friendly_GameTypeSelect:
                m_Controller->ProcessScreen_Online_Friendly_GameTypeSelect(line);
                break;
            case EStates::eOnline_Buddy_HostGameTypeSelect:
                m_Controller->ProcessScreen_Online_Buddy_GameTypeSelect(line);
                break;
            case EStates::eOnline_Buddy_HostLocationSelect:
                m_Controller->ProcessScreen_Online_Buddy_LocationSelect(line);
                break;
            default: FAIL() << "no list on " << StateName();
        }
        FramesFor(0.5);
    }
    // A tap on the key of the client screen's keyboard that reads that label.
    void TapKey(const std::string& label) {
        ASSERT_NE(m_Keyboard, nullptr);
        auto* key = dynamic_cast<MenuButtonMesh*>(m_Keyboard->GetButtonFromText(label));
        ASSERT_NE(key, nullptr) << label;
        const Vector3 at = key->GetSceneObject().GetTransform().GetPosition();
        Step({Down(0, at.x, at.y)});
        Step({Up(0, at.x, at.y)});
        FramesFor(0.1);
    }
    void TypeOnKeyboard(const std::string& text) {
        for (char c : text) {
            TapKey(std::string(1, c));
        }
    }
    // The main panel's Back, read by the controller in the next frame.
    void PressBack() {
        m_Panel->m_PendingPress = "ButtonBack";
        FramesFor(0.3);
    }
    // Text 0 and the colour of the client screen's play button.
    std::string PlayText() const { return m_PlayButton->GetText(0).value_or(""); }
    Color PlayColour() const {
        const SceneObject* picture = &m_PlayButton->GetSceneObject().GetTransform().Find("Texture0")->GetSceneObject();
        return picture->GetComponent<MeshRenderer>()->GetSharedMaterial()->m_Color;
    }
    // What the options screen's selector shows (the value's place in its list).
    void SetSelector(const std::string& name, const std::string& value) {
        MenuSelector& selector = *m_Selectors.at(name);
        const auto at = std::find(selector.m_SequenceList.begin(), selector.m_SequenceList.end(), value);
        ASSERT_NE(at, selector.m_SequenceList.end()) << value;
        selector.SetCurrentValueIndex(static_cast<int>(at - selector.m_SequenceList.begin()));
        ASSERT_EQ(selector.GetCurrentValue(), value);
    }
    // The options screen's toggle shown as On or Off (its text 1, or text 0 for the break swap).
    void SetToggle(const std::string& name, bool on) {
        const int textIndex = name == GUIController::d_StdOptions_BreakSwap ? 0 : 1;
        m_OptionsButtons.at(name)->SetText(on ? "On" : "Off", textIndex);
    }

    // Frames until the launch state is entered (at most that long); true when it was. The launch
    // releases the screens 0.6 s later, so a test leaves the controller at once after it.
    bool WaitForLaunch(double maxSeconds) {
        for (double waited = 0.0; waited < maxSeconds; waited += 0.05) {
            if (m_Controller->GetGameStateCurrent() == EStates::eGoingIntoGame_WaitingForFadeToFinish) {
                return true;
            }
            FramesFor(0.05);
        }
        return m_Controller->GetGameStateCurrent() == EStates::eGoingIntoGame_WaitingForFadeToFinish;
    }

    // The launched menus left: the controller goes, and the touch camera the launch removed is
    // there again, as the next menu scene brings its own.
    void LeaveTheLaunchedMenus() {
        DestroyController();
        Engine::ms_TouchScreen->TouchCameraAdd(m_Camera, 1 << d_ButtonLayer);
    }

    std::map<std::string, MenuButtonMesh*> m_OnlineButtons;
    std::map<std::string, MenuButtonMesh*> m_OptionsButtons;
    std::map<std::string, MenuSelector*> m_Selectors;
    MenuButtonMesh* m_PlayButton = nullptr;
    ui::Keyboard* m_Keyboard = nullptr;
    static inline const Color d_PlayNotFoundColour{0.4f, 0.4f, 0.4f, 1.0f};
    static inline const Color d_PlayFoundColour{0.2f, 0.6f, 0.3f, 1.0f};

private:
    void MakeBox(MessagePopUpForm::EPopUpTypes eType, const std::string& name, const std::vector<std::string>& buttons) {
        SceneObject& boxTemplate = World().CreateObject(name);
        boxTemplate.SetActive(false);
        float x = d_PopUpOKX;
        for (const std::string& button : buttons) {
            MakeButton(button, x, d_PopUpButtonY, {}, &boxTemplate.GetTransform());
            x += 200.0f;
        }
        boxTemplate.AddComponent<MenuMessageBox>();
        m_PopUps->SetTemplate(eType, MessagePopUp::BoxTemplate{name, buttons, {}, {}, &boxTemplate});
    }

    SceneObject& ScreenUnderScreens(const std::string& name) {
        SceneObject& root = MakeScreenRoot(name);
        root.GetTransform().SetParent(&World().FindObject("Screens")->GetTransform(), false);
        return root;
    }
    static void AddSecondText(SceneObject& object, MenuButtonMesh& button) {
        (void)button;
        AddText(object, "Text1", "Off", Color(1.0f, 1.0f, 1.0f, 1.0f));
    }

    SceneObject& MakeKeyTemplate(const std::string& name, const std::string& label) {
        SceneObject& key = World().CreateTemplate(name);
        key.SetLayer(d_ButtonLayer);
        key.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(0.3f, 0.3f, 0.0f));
        AddPicture(key, "Texture0", Color(0.8f, 0.6f, 0.4f, 1.0f));
        AddText(key, "Text0", label, Color(1.0f, 1.0f, 1.0f, 1.0f));
        key.AddComponent<MenuButtonMesh>();
        return key;
    }

    void BuildOnlineScreens() {
        for (const char* name : {GUIController::d_BlankScreenName, "Online_Friendly_GameTypeSelect",
                                 "Online_Buddy_HostGameTypeSelect", "Online_Buddy_HostLocationSelect",
                                 "Online_Leag_Comp_CompetitionSelect"}) {
            m_Screens[name] = &Open(ScreenUnderScreens(name));
        }

        SceneObject& online = ScreenUnderScreens("Online_MainMenu");
        float x = 150.0f;
        for (const char* name : {"Button01Competitions", "Button02Friendly", "Button03Buddy"}) {
            m_OnlineButtons[name] = &MakeButton(
                name, x, 450.0f,
                [](SceneObject& object, MenuButtonMesh& button) {
                    SceneObject& badge = object.GetWorld().CreateObject("NewBadge", &object.GetTransform());
                    button.m_ButtonNewMarker = Handle<MenuButtonNewMarker>(&badge.AddComponent<MenuButtonNewMarker>());
                },
                &online.GetTransform());
            x += 250.0f;
        }
        m_Screens["Online_MainMenu"] = &Open(online);

        SceneObject& hostOrClient = ScreenUnderScreens("Online_Buddy_HostOrClient");
        m_OnlineButtons["Button01Host"] = &AddButton("Button01Host", hostOrClient, 250.0f, 450.0f);
        m_OnlineButtons["Button02Client"] = &AddButton("Button02Client", hostOrClient, 550.0f, 450.0f);
        m_Screens["Online_Buddy_HostOrClient"] = &Open(hostOrClient);

        SceneObject& options = ScreenUnderScreens(GUIController::d_StdOptionsScreenName);
        float optionX = 100.0f;
        for (const char* name : {GUIController::d_StdOptions_BreakSwap, GUIController::d_StdOptions_Lag,
                                 GUIController::d_StdOptions_ThreeFouls8Ball,
                                 GUIController::d_StdOptions_ThreeFouls9And10Ball,
                                 GUIController::d_StdOptions_ThreePoints9And10Ball}) {
            m_OptionsButtons[name] = &MakeButton(name, optionX, 450.0f, AddSecondText, &options.GetTransform());
            optionX += 150.0f;
        }
        // The two selectors show what the test sets (their arrows are the selector tests' own).
        for (const auto& [name, values] :
             {std::pair<const char*, std::vector<std::string>>{GUIController::d_StdOptions_FirstToFrames,
                                                               {"1 ", "2 ", "3 ", "5 ", "7 ", "10", "15"}},
              std::pair<const char*, std::vector<std::string>>{GUIController::d_StdOptions_ShotClock,
                                                               {"Off", "15", "25", "30", "60"}}}) {
            SceneObject& object = World().CreateObject(name, &options.GetTransform());
            auto& selector = object.AddComponent<MenuSelector>();
            selector.m_SequenceList = values;
            m_Selectors[name] = &selector;
        }
        m_OptionsButtons[GUIController::d_StdOptions_Play] =
            &AddButton(GUIController::d_StdOptions_Play, options, 400.0f, 550.0f);
        m_OnlineButtons[GUIController::d_StdOptions_Play] = m_OptionsButtons[GUIController::d_StdOptions_Play];
        m_Screens[GUIController::d_StdOptionsScreenName] = &Open(options);

        // The client's screen sits under the persistent root, so that its keyboard's keys come
        // from the engine-wide pool (this test world has no root object to lend a scene pool);
        // the controller finds its screens wherever they are.
        SceneObject& client = MakeScreenRoot("Online_Buddy_ClientEnterID");
        client.GetTransform().SetParent(&EngineRoot(), false);
        m_PlayButton = &MakeButton(
            "Button00Play", 400.0f, 120.0f,
            [](SceneObject&, MenuButtonMesh& button) {
                button.m_SetColourTable = {d_PlayNotFoundColour, d_PlayFoundColour};
            },
            &client.GetTransform());
        m_OnlineButtons["Button00Play"] = m_PlayButton;
        SceneObject& keyboardObject = World().CreateObject("Keyboard", &client.GetTransform());
        keyboardObject.SetActive(false);
        keyboardObject.SetLayer(d_ButtonLayer);
        keyboardObject.GetTransform().SetPosition({d_KeyboardX, d_KeyboardY, 0.0f});
        keyboardObject.GetTransform().SetLocalScale({d_KeyboardScale, d_KeyboardScale, 1.0f});
        m_Keyboard = &keyboardObject.AddComponent<ui::Keyboard>();
        m_Keyboard->m_Numeric = true;
        m_Keyboard->m_PreKeyLetter = &MakeKeyTemplate("PreKeyLetter", "A");
        m_Keyboard->m_PreKeyEnter = &MakeKeyTemplate("PreKeyEnter", "ENTER");
        m_Keyboard->m_PreKeySpace = &MakeKeyTemplate("PreKeySpace", "SPACE");
        m_Keyboard->m_PreKeyShift = &MakeKeyTemplate("PreKeyShift", "");
        m_Keyboard->m_PreKeyDelete = &MakeKeyTemplate("PreKeyDelete", "");
        m_Keyboard->m_MaxNumberOfCharacters.assign(1, 8);
        m_Keyboard->m_MinNumberOfCharacters.assign(1, 1);
        m_Keyboard->m_MaxCharactersPerWord.assign(1, 8);
        SceneObject& field = World().CreateObject("Field0", &keyboardObject.GetTransform());
        field.AddComponent<MeshFilter>();
        field.AddComponent<MeshRenderer>();
        field.AddComponent<TextMesh>();
        m_Keyboard->m_TextBeingEnteredTT.emplace_back(&field.AddComponent<TextureText2D3D>());
        keyboardObject.SetActive(true);
        m_Screens["Online_Buddy_ClientEnterID"] = &Open(client);
    }

};

}  // namespace zp::test
