// The flashing ball-in-hand icon of the head-up display: on, it starts its animator ("Start") and
// shows; off, it sends "Stop" and hides 0.3 s later, once the stop animation has played. Owned
// and driven by the head-up display, which steps it every frame.
#pragma once

#include "presentation/hud/HudWidget.h"

namespace zp {

class SceneObject;

class HudFlashingIcon {
public:
    static constexpr float d_HideDelayInSeconds = 0.3f;
    static constexpr const char* d_StartTrigger = "Start";
    static constexpr const char* d_StopTrigger = "Stop";

    explicit HudFlashingIcon(std::string name = "HudBallInHandIndicator") : m_Display(std::move(name)) {}

    // Binds the icon to its object in the game scene; null leaves it a stand-in.
    void Bind(SceneObject* object) { m_Display.Bind(object); }
    // now: the frame start time. Turning on again before the hide cancels it; a repeated call
    // with the same state sends nothing.
    void TurnOnOffManually(bool bOn, float now);
    // Hides the icon once its stop animation has had its time.
    void Tick(float now);

    bool IsOn() const { return m_OnFlag; }
    // Still shown: on, or off with the stop animation playing.
    bool IsShowing() const { return m_Display.IsShowing(); }
    const HudWidget& GetDisplay() const { return m_Display; }

private:
    HudWidget m_Display;
    bool m_OnFlag = false;
    float m_HideTime = -1.0f;
};

}  // namespace zp
