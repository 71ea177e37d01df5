// Going online as a person meets it, headless: the main-menu fixture's menu scene (real pop-ups
// pressed by taps, the profile on a store file, the statistics recorder), a game-server link whose
// connection state the test sets and which records what is sent through it and the disconnects it
// is asked for, the server information as a reply of the page leaves it, and the lobby fed the
// server's replies through its dispatch, as the link hands them on.
#pragma once

#include "frontend/controller/connect_link.h"
#include "frontend/controller/main_menu_fixture.h"

#include "online/http/ZanthServerLib.h"
#include "online/link/NetworkBase.h"
#include "profile/device/CrashLogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {

// The statistics uploads as the main-menu fixture records them, and the crash-log uploads.
class ConnectServices : public RecordingStatsUpload {
public:
    ConnectServices(std::vector<Event>& sent, std::vector<std::string>& crashLogs)
        : RecordingStatsUpload(sent), m_CrashLogs(crashLogs) {}
    bool CrashLogSendHttp(const std::string& text) override {
        m_CrashLogs.push_back(text);
        return true;
    }

private:
    std::vector<std::string>& m_CrashLogs;
};

class ConnectFixture : public MainMenuFixture {
protected:
    using EStatus = NetworkBase::EServerRequestStatus;
    using EConnected = NetworkBase::EConnectedStates;

    ConnectFixture() {
        m_SavedLink = Engine::ms_NetworkBase;
        m_SavedType = Engine::m_eNetworkType;
        Engine::ms_NetworkBase = &m_Link;
        Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
        Engine::InstallServices(std::make_unique<ConnectServices>(m_StatsSent, m_CrashLogs));
        ServerInfoReplied("online");
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::eWarning) {
                m_Warnings.emplace_back(line);
            }
            if (std::string_view(line).starts_with("frontend: ")) {
                m_FrontEndLog.emplace_back(line);
            }
        });
    }
    ~ConnectFixture() override {
        Engine::ms_NetworkBase = m_SavedLink;
        Engine::m_eNetworkType = m_SavedType;
        Engine::ms_CrashLogger.reset();
    }

    // A reply of the server, handed to the lobby as the link hands it on.
    static void Reply(const std::string& type, const std::vector<std::string>& fields) {
        Engine::ms_NetworkLobby->MessageInFromNetwork(type, fields, {});
    }
    static std::string EncipherName(const std::string& name) {
        return ZanthServerLib::EncryptDecrypt::EncryptBase64(name, GlobalsGame::GetServerKeys().d_DisplayNameKey)
            .value_or("");
    }

    // An identity as an earlier going online left it.
    static void StoreKnownIdentity(Engine::ELoginTypes eLoginType = Engine::ELoginTypes::eNameBuilder) {
        Engine::SetLoginType(eLoginType);
        Engine::SetUniqueID("424242", "pepper");
        Engine::SetPasswordHash(std::string_view("0123456789abcdef0123456789abcdef"));
        Engine::SetPasswordEncrypted("enciphered");
        Engine::SetOnlineRestorePIN("654321");
        Engine::SetPlayerName("Big Red");
    }

    // On the main menu, once the disconnect its entry arms has passed, with nothing recorded yet.
    GUIController& StartOnMainMenuSettled() {
        GUIController& controller = StartOnMainMenu();
        FramesFor(1.2);
        m_Link.m_Disconnects.clear();
        m_Link.m_Sent.clear();
        m_StatsSent.clear();
        return controller;
    }
    // A tap on a button of the box on screen, wherever the box's size put it.
    void TapBoxButton(const std::string& buttonName) {
        FramesFor(0.5);  // the box takes presses once it is on
        const MessagePopUp::BoxState* box = ModalBox();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->m_SceneObject.Get(), nullptr);
        Transform& boxTransform = box->m_SceneObject.Get()->GetTransform();
        const Transform* button = boxTransform.Find(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        // A sized box lays its button out for the real screen; the box is moved so that the
        // button sits on this test screen, and the button itself is tapped.
        const Vector3 offset = Vector3{d_PopUpOKX, d_PopUpButtonY, 0.0f} - button->GetPosition();
        boxTransform.SetPosition(boxTransform.GetPosition() + offset);
        const Vector3 position = button->GetPosition();
        Tap(position.x, position.y);
    }
    void TapModalOK() { TapBoxButton("PopupButtonOK"); }

    // The main menu's online button with the terms accepted: going online for the online menu.
    void GoOnlineFromMainMenu() {
        EXPECT_TRUE(Profile().SetBool("Engine", "OnlineTermsAccepted", true));
        // The page answered just now (the lobby's start asked for it).
        Engine::ms_NetworkServerInfo = std::make_shared<NetworkServerInfo>();
        ServerInfoReplied("online");
        TapButton(MainMenuButton("Button03Online"));
    }
    // The link comes up fully encrypted and the controller sees it.
    void LinkComesUp() {
        m_Link.m_State = EConnected::eFullyConnectedWithEncryption;
        Frame();
        Frame();
    }
    // The known identity's replies up to the online-status request: user info, pending trophies,
    // the display-name verdict.
    void KnownIdentityRepliesUpToTheVerdict(int verdict) {
        Reply("SendUserInfo", {"Success"});
        Reply("GetAchievementsPending", {""});
        Frame();
        Frame();
        Reply("GetDisplayNameValid", {std::to_string(verdict), "5"});
        Frame();
        Frame();
    }

    bool Logged(const std::string& line) const {
        return std::find(m_FrontEndLog.begin(), m_FrontEndLog.end(), line) != m_FrontEndLog.end();
    }
    // The events the recorder sent of that name, each as "name key=value ...".
    std::vector<std::string> StatsEvents(const std::string& eventName) const {
        std::vector<std::string> lines;
        for (const RecordingStatsUpload::Event& event : m_StatsSent) {
            if (event.m_Name != eventName) {
                continue;
            }
            std::string line = event.m_Name;
            for (const StatEventParameter& parameter : event.m_Parameters) {
                line += " " + parameter.Name + "=" + parameter.Value;
            }
            lines.push_back(line);
        }
        return lines;
    }
    std::string SubStateName() const { return GUIController::GetSubStateName(m_Controller->GetGameSubStateCurrent()); }
    std::string StateName() const { return GUIController::GetStateName(m_Controller->GetGameStateCurrent()); }

    ConnectLink m_Link;
    std::vector<std::string> m_FrontEndLog;
    std::vector<std::string> m_CrashLogs;

private:
    NetworkBase* m_SavedLink = nullptr;
    Engine::NetworkTypes m_SavedType = Engine::NetworkTypes::None;
};

}  // namespace zp::test
