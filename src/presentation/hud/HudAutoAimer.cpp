/*
 * Moves a display marker onto the spot where a ball is drawn and switches its texts on and off
 * around that. Trigger sets the ball and a deadline, Update follows the ball while the state is
 * active, and the deadline or an outside Stop starts a routine that switches the marker off after
 * a delay. The shared state ties them together: a Trigger during the delay makes it active again,
 * and the routine checks this before acting.
 */
#include "presentation/hud/HudAutoAimer.h"

#include "app/root/Engine.h"
#include "platform/render/Camera.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/balls/Ball.h"

namespace zp {

namespace {

Handle<Camera> FindCamera(const World& world, const char* objectName) {
    if (SceneObject* object = world.FindObject(objectName)) {
        return Handle<Camera>(object->GetComponent<Camera>());
    }
    return {};
}

}  // namespace

void HudAutoAimer::Awake() {
    m_HudCamera = FindCamera(GetSceneObject().GetWorld(), d_HudCameraName);
    m_MainCamera = FindCamera(GetSceneObject().GetWorld(), d_MainCameraName);
    m_TextureTexts.Collect(GetSceneObject());
    m_eStateCurrent = EStates::EStopped;
    SetEnabled(false);
}

void HudAutoAimer::Trigger(Ball* ballBeingAimedAt, GameAITypes::EPockets ePocketBeingAimedAt) {
    (void)ePocketBeingAimedAt;
    m_BallBeingAimedAt = ballBeingAimedAt;
    // A repeated Trigger pushes the deadline out: one at 10.0 s sets 12.0 s, and another at 11.0 s
    // moves it to 13.0 s.
    m_DisappearTime = Engine::ms_TimeUpdateStartTime + d_ShowTimeInSeconds;
    Enable(true);
    m_eStateCurrent = EStates::EActive;
}

void HudAutoAimer::Stop() {
    // Update calls this again on later frames past the deadline; the state test lets only the
    // first call start a routine.
    if (m_eStateCurrent != EStates::EActive) {
        return;
    }
    m_eStateCurrent = EStates::EStopping;
    StartRoutine(StopAfterDelay());
}

Routine HudAutoAimer::StopAfterDelay() {
    co_await WaitForSeconds(d_StopDelayInSeconds);
    // A trigger in the meantime keeps it on.
    if (m_eStateCurrent == EStates::EStopping) {
        Enable(false);
        m_eStateCurrent = EStates::EStopped;
    }
}

void HudAutoAimer::Enable(bool bOn) {
    m_TextureTexts.TurnOnOffManually(bOn);
    SetEnabled(bOn);
}

void HudAutoAimer::Update() {
    if (Engine::ms_TimeUpdateStartTime > m_DisappearTime) {
        Stop();
    }
    if (m_eStateCurrent != EStates::EActive) {
        return;
    }
    const Ball* ball = m_BallBeingAimedAt.Get();
    const Camera* mainCamera = m_MainCamera.Get();
    const Camera* hudCamera = m_HudCamera.Get();
    // Without one of the three the marker keeps its last place, while the deadline still runs.
    if (ball == nullptr || mainCamera == nullptr || hudCamera == nullptr) {
        return;
    }
    // Where the ball is drawn.
    const Vector3 screen = mainCamera->WorldToScreenPoint(ball->GetTransform().GetPosition());
    Vector3 hud = hudCamera->ScreenToWorldPoint(screen);
    hud.z = 0.0f;
    GetTransform().SetPosition(hud);
}

}  // namespace zp
