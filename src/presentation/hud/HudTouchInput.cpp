// The head-up display's touches on the match itself: the table surface that carries the cue ball
// in the plan view (a held finger or mouse, or a remote's click that picks it up and the next that
// puts it down while the pointer moves it), the pocket areas a pocket is chosen by, the cue that
// switches manual aim, and the touch gestures that fly the free camera. Set-up finds the touch
// areas and the two cameras; the state machine in HudShotInput.cpp calls the steps.
#include "presentation/hud/Hud.h"

#include "app/root/Engine.h"
#include "input/JoypadManager.h"
#include "input/TouchScreen.h"
#include "input/VirtualMouseComponent.h"
#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/render/Physics.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/balls/Ball.h"
#include "presentation/balls/CueController.h"

#include <array>
#include <utility>

namespace zp {

namespace {

constexpr std::array<std::pair<std::string_view, GameAI::EPockets>, 6> d_PocketColliderNames{{
    {"FootLeft", GameAI::EPockets::eFootLeft},
    {"FootRight", GameAI::EPockets::eFootRight},
    {"MiddleLeft", GameAI::EPockets::eMiddleLeft},
    {"MiddleRight", GameAI::EPockets::eMiddleRight},
    {"HeadLeft", GameAI::EPockets::eHeadLeft},
    {"HeadRight", GameAI::EPockets::eHeadRight},
}};

bool IsTouchGestureRunning() {
    const TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    return touchScreen != nullptr && (touchScreen->IsSingleTouchActive() || touchScreen->IsMultiTouchActive());
}

// Where along one axis of the collider's box a point lies: 0 at the box's minimum, measured from the
// collider's position as the touch screen measures its hits.
float FractionOnAxis(float point, float position, float extent) {
    return extent > 0.0f ? (point - (position - extent)) / (2.0f * extent) : TouchScreen::d_FlatAxisHitFraction;
}

}  // namespace

std::optional<GameAI::EPockets> Hud::ConvertPocketColliderToEPocket(std::string_view colliderName) {
    for (const auto& [name, ePocket] : d_PocketColliderNames) {
        if (colliderName == name) {
            return ePocket;
        }
    }
    return std::nullopt;
}

// --- Set-up ---

void Hud::BindTouchWidgets() {
    Transform* marker = GetTransform().Find(d_BallInHandCueballMarkerObjectName);
    m_BallInHandCueballMarker.Bind(marker != nullptr ? &marker->GetSceneObject() : nullptr);
    m_BallInHandCueballMarker.TurnOnOffManually(false);
}

void Hud::InitTouchInput(SceneObject* tableTouchCollidersGO) {
    m_TablePlayingSurfaceColliderListOneEntry.clear();
    m_PocketTouchColliders.clear();
    if (tableTouchCollidersGO != nullptr) {
        if (Collider* surface = tableTouchCollidersGO->GetComponent<Collider>()) {
            m_TablePlayingSurfaceColliderListOneEntry.emplace_back(surface);
        } else {
            Log::Error("Hud: the table touch object " + tableTouchCollidersGO->GetName() +
                       " has no collider; ball in hand cannot be carried by touch");
        }
        Transform* pockets = tableTouchCollidersGO->GetTransform().Find(d_PocketTouchCollidersObjectName);
        if (pockets != nullptr) {
            for (Collider* collider : pockets->GetSceneObject().GetComponentsInChildren<Collider>(true)) {
                // Any other name would aim at a pocket nobody chose.
                const std::string& name = collider->GetSceneObject().GetName();
                if (!ConvertPocketColliderToEPocket(name)) {
                    Log::Error("Hud: pocket touch area \"" + name +
                               "\" names no pocket (FootLeft, FootRight, MiddleLeft, MiddleRight, HeadLeft, "
                               "HeadRight); left out");
                    continue;
                }
                m_PocketTouchColliders.emplace_back(collider);
            }
        }
    }
    if (!IsAwake()) {
        return;
    }
    World& world = GetWorld();
    SceneObject* hudCamera = world.FindObject(d_HudCameraObjectName);
    SceneObject* mainCamera = world.FindObject(d_MainCameraObjectName);
    m_HudCamera = hudCamera != nullptr ? hudCamera->GetComponent<Camera>() : nullptr;
    m_MainCamera = mainCamera != nullptr ? mainCamera->GetComponent<Camera>() : nullptr;
    if (TouchScreen* touchScreen = Engine::ms_TouchScreen.get()) {
        if (Camera* camera = m_HudCamera.Get()) {
            touchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
        }
        // Each touch area's layer is cast on its own, beside the rest of what the camera sees.
        if (Camera* camera = m_MainCamera.Get()) {
            const std::int32_t seen = camera->GetCullingMask();
            const std::int32_t table = seen & (1 << d_TableTouchLayer);
            const std::int32_t pocket = seen & (1 << d_PocketTouchLayer);
            std::vector<std::int32_t> masks{seen & ~(table | pocket)};
            for (std::int32_t mask : {table, pocket}) {
                if (mask != 0) {
                    masks.push_back(mask);
                }
            }
            touchScreen->TouchCameraAdd(camera, std::move(masks));
        }
    }
    m_CueController = world.FindComponent<CueController>(true);
}

std::vector<std::string> Hud::GetPocketTouchColliderNames() const {
    std::vector<std::string> names;
    for (const Handle<Collider>& collider : m_PocketTouchColliders) {
        if (const Collider* live = collider.Get()) {
            names.push_back(live->GetSceneObject().GetName());
        }
    }
    return names;
}

const Collider* Hud::GetTablePlayingSurfaceCollider() const {
    return m_TablePlayingSurfaceColliderListOneEntry.empty() ? nullptr
                                                            : m_TablePlayingSurfaceColliderListOneEntry.front().Get();
}

// --- The free camera ---

void Hud::ProcessFreeCamera(float now) {
    if (m_eHudModeCurrent == EHudMode::eHud_User_Shooting && !m_LaggingInProgessFlag) {
        if (IsTouchGestureRunning()) {
            SetHudMode(EHudMode::eHud_User_Shooting_FreeCam);
            Post("FreeCam", "On");
        } else if (!m_BreakShotFlag && !m_ShootButtonHelpPressHereShownFlag && now - m_HudModeTimeStarted > 15.0f) {
            m_ShootButtonHelpPressHereShownFlag = true;
            TriggerHelp("ID_ShootButton1");
        }
    } else if (m_eHudModeCurrent == EHudMode::eHud_User_Shooting_FreeCam) {
        if (IsTouchGestureRunning()) {
            m_FreeCamTimeoutTime = now + d_FreeCamAfterGestureSeconds;
        } else if (now > m_FreeCamTimeoutTime) {
            Post("FreeCam", "Off");
            SetCueOn(true, true);
            SetHudMode(EHudMode::eHud_User_Shooting);
        }
    }
}

// --- Pockets ---

std::optional<std::string> Hud::HasPocketBeenClickedOrTouched() {
    std::optional<std::string> pressed;
    if (TouchScreen* touchScreen = Engine::ms_TouchScreen.get(); touchScreen != nullptr && !m_PocketTouchColliders.empty()) {
        std::vector<const Collider*> colliders;
        for (const Handle<Collider>& collider : m_PocketTouchColliders) {
            if (const Collider* live = collider.Get()) {
                colliders.push_back(live);
            }
        }
        const std::vector<TouchScreen::TouchClickInfo> clicks =
            touchScreen->MouseButtonClicked(colliders, 0, true, false, true);
        if (!clicks.empty()) {
            if (const Collider* hit = clicks.front().collider.Get()) {
                pressed = hit->GetSceneObject().GetName();
            }
        }
    }
    // A script's press stands for a touch of this step.
    if (!pressed) {
        pressed = m_PocketPressed;
    }
    if (!pressed) {
        m_PocketWaitingForRelease = false;
        return std::nullopt;
    }
    if (m_PocketWaitingForRelease) {
        return std::nullopt;
    }
    m_PocketWaitingForRelease = true;
    return pressed;
}

// --- The cue ---

void Hud::ProcessCueClick() {
    const TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    if (m_eHudModeCurrent != EHudMode::eHud_User_Shooting || touchScreen == nullptr ||
        touchScreen->GetClickQueue().empty()) {
        return;
    }
    CueController* cue = RealCue();
    if (cue == nullptr || !cue->HasCueBeenClicked()) {
        return;
    }
    // Manual aim that the aim type asks for is not the player's to switch off.
    if (!m_ManualAimActiveFlag) {
        m_ManualAimUserActivated = true;
        ProcessManualAimOnOff(false);
    } else if (m_ManualAimUserActivated) {
        m_ManualAimUserActivated = false;
        ProcessManualAimOnOff(false);
    }
}

// --- Ball in hand ---

std::optional<Vector2> Hud::BallInHandTouchPosition() {
    TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    const Collider* surface = GetTablePlayingSurfaceCollider();
    if (touchScreen == nullptr || surface == nullptr) {
        return std::nullopt;
    }
    const JoypadManager* joypad = Engine::ms_JoypadManager.get();
    if (joypad == nullptr || joypad->GetIfCurrentControllerSupportsMultipleKeysSimultaneously()) {
        // A finger or a mouse holds the ball for as long as it is down on the table.
        const std::vector<TouchScreen::TouchClickInfo> clicks =
            touchScreen->MouseButtonClicked(surface, 0, false, true, false);
        m_BallInHand_BallHeldToggle = !clicks.empty();
        if (clicks.empty()) {
            return std::nullopt;
        }
        return Vector2(clicks.front().xFrac, clicks.front().zFrac);
    }
    // A remote cannot hold one key while it steers: a click picks the ball up, the next puts it down.
    if (!touchScreen->MouseButtonClicked(surface, 0, true, true, false).empty()) {
        m_BallInHand_BallHeldToggle = !m_BallInHand_BallHeldToggle;
    }
    return m_BallInHand_BallHeldToggle ? BallInHandVirtualPointerPosition() : std::nullopt;
}

std::optional<Vector2> Hud::BallInHandVirtualPointerPosition() {
    const VirtualMouseComponent* pointer = Engine::ms_VirtualMouse;
    const Camera* camera = m_MainCamera.Get();
    if (pointer == nullptr || !pointer->GetIsAwake() || camera == nullptr) {
        return std::nullopt;
    }
    const Vector3 frac = pointer->GetMousePosFrac();
    const Ray ray = camera->ScreenPointToRay({frac.x * static_cast<float>(Engine::GetScreenWidth()),
                                              frac.y * static_cast<float>(Engine::GetScreenHeight()), 0.0f});
    // Against the surface's own layer: a ball or a pocket area on the way would give fractions of
    // its own box and throw the carried ball across the table.
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, camera->GetFarClipPlane() - camera->GetNearClipPlane(),
                          camera->GetCullingMask() & (1 << d_TableTouchLayer)) ||
        hit.collider == nullptr) {
        return std::nullopt;
    }
    const Bounds bounds = hit.collider->GetBounds();
    const Vector3 position = hit.collider->GetTransform().GetPosition();
    return Vector2(FractionOnAxis(hit.point.x, position.x, bounds.extents.x),
                   FractionOnAxis(hit.point.z, position.z, bounds.extents.z));
}

void Hud::BallInHandCueballMarkerOnOff(bool on) {
    if (m_BallInHandCueballMarker.IsOn() != on) {
        m_BallInHandCueballMarker.TurnOnOffManually(on);
        m_BallInHandCueballMarker.SetVisible(on);
    }
}

void Hud::ProcessBallInHand() {
    std::optional<Vector2> held;
    if (m_eHudModeCurrent == EHudMode::eHud_User_PlanView) {
        held = BallInHandTouchPosition();
        if (!held) {
            held = m_BallInHandHoldPos;
        }
    }
    if (held) {
        BallInHandCueballMarkerOnOff(true);
        m_BallInHandCueBallReleasedCnt = d_BallInHandReleaseSteps;
        Post("BallInHandPosition", NumberText::FormatF4(held->x) + ":" + NumberText::FormatF4(held->y));
        if (m_BallInHandCueBallToTrack != nullptr) {
            const Vector3 over =
                ConvertWorldPosToOrthoHudSpace(m_BallInHandCueBallToTrack->GetTransform().GetPosition());
            m_BallInHandCueballMarkerPos = over;
            if (SceneObject* marker = m_BallInHandCueballMarker.GetBoundObject()) {
                marker->GetTransform().SetPosition(over);
            }
        }
    } else {
        --m_BallInHandCueBallReleasedCnt;
    }
    if (m_BallInHandCueBallReleasedCnt <= 0) {
        m_BallInHandCueBallGrabbedFlag = false;
        Post("BallInHandCancelled", "Cancelled");
        BallInHandCueballMarkerOnOff(false);
    }
}

// --- Conversion ---

Vector3 Hud::ConvertWorldPosToOrthoHudSpace(const Vector3& worldSpacePos) const {
    const Camera* mainCamera = m_MainCamera.Get();
    const Camera* hudCamera = m_HudCamera.Get();
    if (mainCamera == nullptr || hudCamera == nullptr) {
        return worldSpacePos;
    }
    Vector3 screen = mainCamera->WorldToScreenPoint(worldSpacePos);
    // In front of the display's camera, on its plane.
    screen.z = hudCamera->GetNearClipPlane();
    Vector3 hud = hudCamera->ScreenToWorldPoint(screen);
    hud.z = 0.0f;
    return hud;
}

}  // namespace zp
