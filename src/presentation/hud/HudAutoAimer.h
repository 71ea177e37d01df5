// The auto-aim marker: a mark on the head-up display over the ball being aimed at, following it
// for 2 s and then going out 0.6 s after it is stopped. No game scene places it; a component on
// its object with its elements below, driven by whoever places it. It finds the match camera
// ("CameraMain") and the head-up display's camera ("CameraHud") by name when it wakes.
#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "presentation/hud/HudTextureTexts.h"
#include "simulation/physics/GameAITypes.h"

#include <cstdint>

namespace zp {

class Ball;
class Camera;

class HudAutoAimer : public CloneableComponent<HudAutoAimer> {
public:
    enum class EStates : std::int32_t {
        EStopped = 0,
        EActive = 1,
        EStopping = 2,
    };

    static constexpr const char* d_HudCameraName = "CameraHud";
    static constexpr const char* d_MainCameraName = "CameraMain";
    static constexpr float d_ShowTimeInSeconds = 2.0f;
    static constexpr float d_StopDelayInSeconds = 0.6f;

    HudAutoAimer() = default;
    HudAutoAimer(const HudAutoAimer& other) : CloneableComponent<HudAutoAimer>(other) {}

    // The pocket is not shown.
    void Trigger(Ball* ballBeingAimedAt, GameAITypes::EPockets ePocketBeingAimedAt);
    // From the active state only.
    void Stop();
    void Enable(bool bOn);

    EStates GetState() const { return m_eStateCurrent; }
    Camera* GetHudCamera() const { return m_HudCamera.Get(); }
    Camera* GetMainCamera() const { return m_MainCamera.Get(); }
    const HudTextureTexts& GetTextureTexts() const { return m_TextureTexts; }

protected:
    void Awake() override;
    void Update() override;

private:
    Routine StopAfterDelay();

    EStates m_eStateCurrent = EStates::EStopped;
    HudTextureTexts m_TextureTexts;
    Handle<Ball> m_BallBeingAimedAt;
    Handle<Camera> m_HudCamera;
    Handle<Camera> m_MainCamera;
    float m_DisappearTime = 0.0f;
};

}  // namespace zp
