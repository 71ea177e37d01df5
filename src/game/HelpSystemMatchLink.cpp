/*
 * Ties the help system to whichever display the match controller currently has, and unties it when
 * that display or this component goes. Update watches for a change of display and Link does the
 * connecting; the two view methods then answer the help system's questions about the display.
 */
#include "game/HelpSystemMatchLink.h"

#include "app/globals/GlobalsGame.h"
#include "match/GameController.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/hud/Hud.h"
#include "ui/help/HelpSystemPool.h"

namespace zp {

void HelpSystemMatchLink::Update() {
    GameController* controller = GetComponent<GameController>();
    Hud* hud = controller != nullptr ? controller->GetHud() : nullptr;
    // The display may appear later than the controller, so it is polled; comparing with the linked
    // one makes Link run on a change only, including a change back to null.
    if (controller != nullptr && hud != m_LinkedHud) {
        Link(*controller, hud);
    }
}

void HelpSystemMatchLink::Link(GameController& controller, Hud* hud) {
    m_LinkedHud = hud;
    m_Controller = &controller;
    if (hud == nullptr) {
        HelpSystemPool::Release();
        return;
    }
    hud->SetHelpSystem(GlobalsGame::ms_HelpSystem.get());
    // The match starts with no help waiting from an earlier one.
    if (GlobalsGame::ms_HelpSystem) {
        GlobalsGame::ms_HelpSystem->Clear();
    }
    // The callback captures a handle by value, so a pause request that arrives after the
    // controller is gone does nothing.
    Handle<GameController> handle = m_Controller;
    HelpSystemPool::SetGameMode(this, [handle](const std::string& requester, bool pauseFlag) {
        if (GameController* match = handle.Get()) {
            match->PauseGame(requester, pauseFlag);
        }
    });
}

void HelpSystemMatchLink::OnDestroy() {
    // Another link may have registered itself in the meantime; its registration must not be
    // released from here.
    if (m_LinkedHud != nullptr && HelpSystemPool::GetGameHud() == this) {
        HelpSystemPool::Release();
    }
    m_LinkedHud = nullptr;
}

bool HelpSystemMatchLink::IsHudModeUserShooting() const {
    return m_LinkedHud != nullptr && m_LinkedHud->GetHudMode() == Hud::EHudMode::eHud_User_Shooting;
}

Vector3 HelpSystemMatchLink::ConvertWorldPosToOrthoHudSpace(const Vector3& worldSpacePos) const {
    World& world = GetWorld();
    SceneObject* mainObject = world.FindObject(GameController::d_CameraObjectName);
    SceneObject* hudObject = world.FindObject(d_HudCameraObjectName);
    const Camera* main = mainObject != nullptr ? mainObject->GetComponent<Camera>() : nullptr;
    const Camera* hudCamera = hudObject != nullptr ? hudObject->GetComponent<Camera>() : nullptr;
    if (main == nullptr || hudCamera == nullptr) {
        return Vector3(Hud::d_HudCentreX, 0.0f, 0.0f);
    }
    const Vector3 screen = main->WorldToScreenPoint(worldSpacePos);
    // The screen point is unprojected at depth 1, then z is set to 0 to put the result on the
    // display's plane.
    Vector3 hudSpace = hudCamera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 1.0f));
    hudSpace.z = 0.0f;
    return hudSpace;
}

}  // namespace zp
