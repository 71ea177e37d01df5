// The HUD's manual aimer: two side panels that slide in, each with a slow button (one fine step of
// the aim per press) and a fast button (turning while held). The HUD shows and hides it and reads
// its four requests every frame; a component on its own object under the HUD.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

#include <cstdint>
#include <string>

namespace zp {

class AnimatorController;
class ComponentLoaderRegistry;

class ManualAim : public CloneableComponent<ManualAim> {
public:
    enum class EMyStates : std::int32_t { eOff = 0, eComingOn = 1, eOn = 2, eGoingOff = 3 };

    static constexpr const char* d_ComeOnTrigger = "ComeOn";
    static constexpr const char* d_GoOffTrigger = "GoOff";
    // The state the left panel's animator reaches once the panels are in.
    static constexpr const char* d_OnStateName = "HudManualAimerOn";
    // On a device with the notch on the left the buttons sit lower and the panels are shorter.
    static constexpr float d_NotchButtonLocalY = 0.23f;
    static constexpr float d_NotchBGLocalScaleY = 0.21f;

    ManualAim() = default;
    ManualAim(const ManualAim& other) = default;
    void RemapReferences(const CloneMap& map) override;

    // --- Editor data ---
    Handle<AnimatorControllerSimple> m_LeftSideAnimatorController;
    Handle<AnimatorControllerSimple> m_RightSideAnimatorController;
    Handle<TextureText2D3D> m_LeftSideBG;
    Handle<TextureText2D3D> m_RightSideBG;
    Handle<MenuButtonMesh> m_ButtonLeftSlow;
    Handle<MenuButtonMesh> m_ButtonLeftFast;
    Handle<MenuButtonMesh> m_ButtonRightSlow;
    Handle<MenuButtonMesh> m_ButtonRightFast;

    // Slides the panels in after the delay; ignored while coming on or on. Of a Trigger and a Stop
    // made while the other's routine still runs, the later one decides how the aimer ends.
    void Trigger(float delayToStartInSeconds);
    // Slides them out; ignored while off or going off.
    void Stop();
    void SetVisible(bool visibleFlag);
    bool GetVisible() const { return m_VisibleFlag; }
    // A slow button was pressed (once per press).
    bool FineControlLeftRequest();
    bool FineControlRightRequest();
    // A fast button is held (every frame of the hold).
    bool SpinControlLeftRequest() const;
    bool SpinControlRightRequest() const;
    void Pause(const std::string& requestersName, bool pauseFlag);

    // The layout of a device with the screen notch on the left (applied at creation when the
    // root object reports one): the buttons lower, the panels shorter.
    void ApplyNotchOnLeftLayout();

    EMyStates GetState() const { return m_State; }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }

    // Whether a panel's animator controller has the state the aimer waits for on its first layer:
    // without it the aimer would stay coming on for ever and ignore every later Trigger.
    static bool HasOnState(const AnimatorController& controller);
    // "ManualAim" for scene files; a panel whose animator lacks that state is a content error.
    static void RegisterLoader(ComponentLoaderRegistry& registry);

protected:
    void Awake() override;

private:
    // Each routine carries the number of the request that started it and ends without its final
    // step once a later request has been made.
    Routine ComingOn(float delayToStartInSeconds, std::uint32_t requestNumber);
    Routine GoingOff(std::uint32_t requestNumber);
    void TurnPartsOnOff(bool bOn);

    EMyStates m_State = EMyStates::eOff;
    std::uint32_t m_RequestNumber = 0;
    bool m_VisibleFlag = false;
    PauseController m_PauseController;
};

}  // namespace zp
