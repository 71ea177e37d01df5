// The ghost ball at the manual aim's aim point: shown after a start delay, optionally flashing a
// number of times (0.2 s on, 0.2 s off, ending shown) and stopping itself after a duration. A
// component on its object with its elements below; the head-up display owns it and drives it.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "presentation/hud/HudTextureTexts.h"

namespace zp {

class HudGhostBall : public CloneableComponent<HudGhostBall> {
public:
    static constexpr float d_FlashToggleTimeInSeconds = 0.2f;

    HudGhostBall() = default;
    HudGhostBall(const HudGhostBall& other) : CloneableComponent<HudGhostBall>(other) {}

    void SetPosition(const Vector3& position);
    // durationInSeconds <= 0: no time limit; numFlashes < 0: no flashing.
    void Trigger(float durationInSeconds, int numFlashes, float delayToStartInSeconds);
    void Stop();
    // Applied to the display when forced or when it differs from the flag, and kept as the flag.
    void SetVisible(bool visibleFlag, bool forceFlag);
    // The display alone, the flag untouched.
    void SetVisibleDisplay(bool visibleFlag);

    bool GetVisibleFlag() const { return m_VisibleFlag; }
    // What a person sees: triggered, started and shown.
    bool IsShowing() const;
    int GetFlashingCnt() const { return m_FlashingCnt; }
    const HudTextureTexts& GetTextureTexts() const { return m_TextureTexts; }

protected:
    void Awake() override;
    void Update() override;

private:
    Routine StartAfterDelay(float delayInSeconds);

    HudTextureTexts m_TextureTexts;
    int m_FlashingNumFlashes = -1;
    int m_FlashingCnt = 0;
    float m_FlashingToggleTime = 0.0f;
    int m_FlashingToggleState = 0;
    float m_AutoStopTime = -1.0f;
    bool m_VisibleFlag = false;
    bool m_DisplayShown = false;
    bool m_Started = false;
    RoutineHandle m_StartRoutine;
};

}  // namespace zp
