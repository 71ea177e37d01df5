// Connects the game's help set to the match of the game scene: once the match controller has its
// head-up display, the display's help requests go to GlobalsGame::ms_HelpSystem, the help set sees
// the display through this link (its shooting mode, and table points turned into display space
// through the main and display cameras) and pauses the match while a help shows. A component beside
// the match controller on the game scene's "GameController" object; it lets go when the match does.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/help/IHelpSystemHudView.h"

namespace zp {

class GameController;
class Hud;

class HelpSystemMatchLink : public CloneableComponent<HelpSystemMatchLink>, public IHelpSystemHudView {
public:
    static constexpr const char* d_HudCameraObjectName = "CameraHud";

    HelpSystemMatchLink() = default;
    HelpSystemMatchLink(const HelpSystemMatchLink&) : HelpSystemMatchLink() {}

    bool IsLinked() const { return m_LinkedHud != nullptr; }

    // --- IHelpSystemHudView ---
    bool IsHudModeUserShooting() const override;
    Vector3 ConvertWorldPosToOrthoHudSpace(const Vector3& worldSpacePos) const override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Link(GameController& controller, Hud* hud);

    Hud* m_LinkedHud = nullptr;
    Handle<GameController> m_Controller;
};

}  // namespace zp
