/*
 * Polls the touch screen each frame while enabled and remembers a click on its colliders until
 * GetTouched takes it. TurnOnOff switches the colliders, the per-frame update and the extra
 * camera's registration together. Init runs once, from Awake or the first TurnOnOff, and leaves
 * the area off.
 */
#include "ui/decorations/MenuTouchable.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"

namespace zp {

// m_ExtraTouchCameraAdded is not copied: a copy has registered nothing, and with the flag set it
// would skip adding its camera and later remove one it never added.
MenuTouchable::MenuTouchable(const MenuTouchable& other)
    : CloneableComponent<MenuTouchable>(other),
      ITouchableView(other),
      m_ExtraTouchCamera(other.m_ExtraTouchCamera) {}

void MenuTouchable::RemapReferences(const CloneMap& map) {
    m_ExtraTouchCamera = map.Map(m_ExtraTouchCamera);
}

void MenuTouchable::Awake() {
    if (!m_InitDone) {
        Init();
    }
}

void MenuTouchable::Init() {
    m_InitDone = true;
    m_Colliders = GetComponentsInChildren<Collider>(true);
    SetCollidersEnabled(false);
    m_Touched = false;
    m_PauseController = PauseController();
    SetEnabled(false);
}

void MenuTouchable::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    if (!m_InitDone) {
        Init();
    }
    if (bOn) {
        // Drops a touch left unread from the last time the area was on.
        m_Touched = false;
        Camera* camera = m_ExtraTouchCamera.Get();
        // The flag keeps a repeated turn-on from registering the camera twice.
        if (camera != nullptr && Engine::ms_TouchScreen && !m_ExtraTouchCameraAdded) {
            Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
            m_ExtraTouchCameraAdded = true;
        }
    } else {
        RemoveExtraTouchCamera();
    }
    SetCollidersEnabled(bOn);
    SetEnabled(bOn);
}

void MenuTouchable::TurnOnOffManually(bool bOn) {
    TurnOnOff(bOn, {});
}

void MenuTouchable::RemoveExtraTouchCamera() {
    if (!m_ExtraTouchCameraAdded) {
        return;
    }
    // Cleared before the removal, so turning off and then being destroyed removes the camera only
    // once.
    m_ExtraTouchCameraAdded = false;
    Camera* camera = m_ExtraTouchCamera.Get();
    if (camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraRemove(camera);
    }
}

void MenuTouchable::OnDestroy() {
    // The touch screen outlives the area: it must not keep ray-casting through a camera of a
    // screen that is gone.
    RemoveExtraTouchCamera();
}

void MenuTouchable::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

std::string MenuTouchable::GetName() const {
    return GetSceneObject().GetName();
}

bool MenuTouchable::GetTouched() {
    const bool touched = m_Touched;
    m_Touched = false;
    return touched;
}

Vector3 MenuTouchable::GetPosition() const {
    return GetTransform().GetPosition();
}

void MenuTouchable::Update() {
    Tick();
}

// A pause stops new touches from being latched but keeps one that is already waiting. The latch is
// only ever set here, so a frame without a click does not lose an earlier touch.
void MenuTouchable::Tick() {
    if (m_PauseController.GetIsPaused() || m_Colliders.empty()) {
        return;
    }
    TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    if (touchScreen == nullptr) {
        return;
    }
    // The copy is needed because a vector of Collider* does not convert to a vector of const
    // Collider*.
    std::vector<const Collider*> colliders(m_Colliders.begin(), m_Colliders.end());
    if (!touchScreen->MouseButtonClicked(colliders, 0, false, true, false).empty()) {
        m_Touched = true;
    }
}

void MenuTouchable::SetCollidersEnabled(bool on) {
    for (Collider* collider : m_Colliders) {
        collider->SetEnabled(on);
    }
}

}  // namespace zp
