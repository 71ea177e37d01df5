// A flashing indicator (the head-up display's ball-in-hand icon): on, its widgets show and its
// animator starts "Start"; off, they go and "Stop" follows 0.3 s later. A component on the
// icon's object; it is enabled only while on or while the stop is pending.
#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "ui/text/ISwitchable.h"

#include <string>
#include <vector>

namespace zp {

class Animator;
class TextureText2D3D;

class HudFlashingIcon : public CloneableComponent<HudFlashingIcon>, public ISwitchable {
public:
    static constexpr const char* d_TypeName = "HudFlashingIcon";
    static constexpr float d_StopDelayInSeconds = 0.3f;
    static constexpr const char* d_StartTrigger = "Start";
    static constexpr const char* d_StopTrigger = "Stop";

    HudFlashingIcon() = default;
    HudFlashingIcon(const HudFlashingIcon& other) : CloneableComponent(other) {}

    void TurnOnOffManually(bool bOn);
    // From the icon's screen; the parameter string is not read.
    void TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) override;
    void SetVisible(bool visibleFlag);

    bool IsOn() const { return m_OnFlag; }
    // Off, with "Stop" still to be sent.
    bool IsStopPending() const { return m_StopRoutine.IsValid() && IsRoutineRunning(m_StopRoutine); }
    const std::vector<TextureText2D3D*>& GetTextureTexts() const { return m_TextureTexts; }
    Animator* GetAnimator() const { return m_Animator; }

protected:
    void Awake() override;
    // Disables the icon once it is off and its stop has been sent.
    void Update() override;

private:
    Routine GoingOffRoutine();

    std::vector<TextureText2D3D*> m_TextureTexts;
    Animator* m_Animator = nullptr;
    bool m_OnFlag = false;
    RoutineHandle m_StopRoutine;
};

}  // namespace zp
