// The in-game settings fan-out: a background panel and three buttons that come on one after
// another out of the HUD's settings button and go off together; reports the first pressed button
// by name. A component on its own object under the HUD, which owns and drives it.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Color.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/text/TextureText2D3D.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class ComponentLoaderRegistry;

class MultiButtonSelector : public CloneableComponent<MultiButtonSelector> {
public:
    enum class EMyStates : std::int32_t { eOff = 0, eComingOn = 1, eOn = 2, eGoingOff = 3 };

    // The routines show and hide this many buttons.
    static constexpr int d_NumButtonsShown = 3;
    static constexpr float d_FirstButtonDelayInSeconds = 0.35f;
    static constexpr float d_NextButtonDelayInSeconds = 0.2f;
    static constexpr float d_ButtonsOffDelayInSeconds = 0.1f;

    MultiButtonSelector() = default;
    MultiButtonSelector(const MultiButtonSelector& other) = default;
    void RemapReferences(const CloneMap& map) override;

    // --- Editor data ---
    Handle<TextureText2D3D> m_PowerUpsBG;
    std::vector<Handle<MenuButtonMesh>> m_PowerUpItemButtons;

    // Opens the fan-out from eOff (ignored otherwise). With quantities, button i shows
    // quantitys[i] as its text 0; a list with fewer entries than there are buttons is refused
    // (false, logged, nothing changed) rather than read past its end.
    bool TriggerStart(const std::optional<std::vector<int>>& quantitys = std::nullopt);
    // Closes it; only in eOn, so a close during the fan-out leaves it open.
    void TriggerEnd();
    // The name of the first button in array order with a press waiting (read and cleared); the
    // presses of later buttons wait for the next call.
    std::optional<std::string> GetNameOfButtonPressed();
    void Pause(const std::string& requestersName, bool pauseFlag);
    void SetBGColour(const Color& colour);

    EMyStates GetState() const { return m_State; }

    // "MultiButtonSelector" for scene files: it needs its background and at least three buttons.
    static void RegisterLoader(ComponentLoaderRegistry& registry);

protected:
    void Awake() override;

private:
    Routine ComingOn();
    Routine GoingOff();
    MenuButtonMesh* ButtonAt(int index) const;
    // Texture 0 and text 0 of every button hidden while it is on.
    void HideFirstParts();

    EMyStates m_State = EMyStates::eOff;
};

}  // namespace zp
