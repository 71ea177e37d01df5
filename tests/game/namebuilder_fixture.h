// The name builder on the shipped menu scene at 1280 x 720: the scene's "NameBuilder" screen with its
// three name-part tables, the root object's lobby over a recording game-server link (the lobby's
// replies are fed through its message entry, as the link hands them on), the shipped pop-up boxes,
// and the player's identity over the profile. The screen's buttons are tapped at their pixels; a
// pop-up's button is pressed through the scheduler as a touch on it would be. Restores every
// root-object slot it fills.
#pragma once

#include "game/shipped_frontend_fixture.h"
#include "online/lobby/recording_link.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "game/EngineServiceBindings.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/render/Camera.h"
#include "profile/progress/Achievements.h"
#include "screens/framework/IScreenView.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/popups/MessagePopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {

class NameBuilderFixture : public ShippedFrontEndFixture {
protected:
    using EStates = GUIController::EStates;
    using ESubStates = GUIController::ESubStates;
    using ELoginTypes = Engine::ELoginTypes;
    using EServerRequestStatus = NetworkBase::EServerRequestStatus;

    void SetUp() override {
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(*m_Store);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(Profile());
        Profile().Init();
        ASSERT_TRUE(Profile().SetBool("Global", "Consent_Prime_Aquired", true));
        Engine::ms_PlayerIdentity.Install(Engine::ms_PersistentDataContainer);
        Engine::SetUniqueID("4242", "salt-of-4242");
        Engine::SetPasswordHash("hash-of-4242");
        Engine::SetPlayerName("Player 4242");
        Engine::SetLoginType(ELoginTypes::eDefaultName);
        Engine::SetRank(1);
        Engine::ms_Achievements = std::make_shared<Achievements>(Profile());

        SceneObject& engine = m_Runtime.GetWorld().CreateObject("Engine");
        Engine::ms_NetworkLobby = &engine.AddComponent<NetworkLobby>();
        // The pop-up handler lives under the engine object, as the program's does: its boxes and their
        // keypads' keys come from the engine's pool.
        SceneObject& engineObject = m_Runtime.GetWorld().CreateObject("GameEngine");
        m_SavedEnginePool = Engine::ms_ObjectPoolEngine;
        Engine::ms_ObjectPoolEngine = &engineObject.AddComponent<ObjectPool>();
        SceneObject& handler = m_Runtime.GetWorld().CreateObject("MessagePopUpHandler", &engineObject.GetTransform());
        handler.SetLayer(MessagePopUp::d_PopUpLayer);
        m_PopUps = &handler.AddComponent<MessagePopUp>();
        EngineServiceBindings::AddShippedPopUpBoxes(m_Runtime.GetWorld(), *m_PopUps);
        Engine::ms_MessagePopupHandler = m_PopUps;
        Engine::ms_NetworkBase = &m_Link;
        Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
        BuildMenus();
    }
    void TearDown() override {
        m_Runtime.GetWorld().DestroyAll();
        Engine::ms_MessagePopupHandler = nullptr;
        Engine::ms_NetworkLobby = nullptr;
        Engine::ms_NetworkBase = nullptr;
        Engine::m_eNetworkType = Engine::NetworkTypes::None;
        Engine::ms_PlayerIdentity = PlayerIdentity();
        Engine::ms_Achievements.reset();
        Engine::ms_ObjectPoolEngine = m_SavedEnginePool;
    }

    // The name builder entered as the connect flow enters it, its lists shown.
    void EnterNameBuilder() {
        // The main menu's entry disconnects the link a second later; the name builder is entered
        // over a link connected afresh, as the connect flow leaves it.
        FramesFor(1.2);
        m_Link.m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
        m_Link.m_Disconnects.clear();
        m_Link.m_Sent.clear();
        m_Controller->SetState(EStates::eNameBuilder);
        FramesFor(1.0);
        ASSERT_EQ(m_Controller->GetGameStateCurrent(), EStates::eNameBuilder);
    }

    SceneObject& Part(const std::string& path) {
        SceneObject* object = m_Runtime.GetWorld().FindObject(path, true);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    MenuButtonMesh& Button(const std::string& name) {
        return *Part("Screens/NameBuilder/" + name).GetComponent<MenuButtonMesh>();
    }
    std::string ConfirmText() { return Button("ButtonConfirm").GetText(0).value_or("<none>"); }
    // A tap on the screen's button where a person sees it.
    void TapButton(const std::string& name) {
        Camera* camera = Part("MenuCamera").GetComponent<Camera>();
        const Vector3 pixel = camera->WorldToScreenPoint(Part("Screens/NameBuilder/" + name).GetTransform().GetPosition());
        Tap(pixel.x, pixel.y);
        FramesFor(0.6);
    }
    void PressPopUp(const std::string& buttonName) {
        ASSERT_TRUE(m_PopUps->PressButtonOnActiveModalPopUp(buttonName)) << buttonName << " on " << ModalText();
        FramesFor(0.6);
    }
    std::string ModalText() const {
        const MessagePopUp::BoxState* box = m_PopUps->GetActiveModalBox();
        return box != nullptr ? box->GetText() : std::string("<no pop-up>");
    }

    // A reply of the lobby, as the link hands it on.
    void Reply(const std::string& type, const std::vector<std::string>& fields) {
        Engine::ms_NetworkLobby->MessageInFromNetwork(type, fields, {});
        FramesFor(0.3);
    }
    // The last request of that type the lobby sent, or none.
    std::optional<std::vector<std::string>> Sent(const std::string& type) const {
        for (auto it = m_Link.m_Sent.rbegin(); it != m_Link.m_Sent.rend(); ++it) {
            if (!it->empty() && it->front() == type) {
                return *it;
            }
        }
        return std::nullopt;
    }
    // The flows here wait on the lobby's answers: without the lobby's requests there is nothing to
    // answer, and the case cannot run.
    bool LobbySends(const std::string& type) const { return Sent(type).has_value(); }

    ESubStates SubState() const { return m_Controller->GetGameSubStateCurrent(); }

    RecordingLink m_Link;
    MessagePopUp* m_PopUps = nullptr;
    ObjectPool* m_SavedEnginePool = nullptr;
};

}  // namespace zp::test
