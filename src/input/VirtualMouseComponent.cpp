/*
 * Runs the on-screen pointer as a small state machine: hidden, bright, or dimmed after a spell
 * without input. Tick drives it: depending on the state it moves the pointer from the D-pad, polls
 * one other button, and then reads the joypad's any-button flag to decide whether to wake. State
 * changes go through SetState, which updates the pointer image and restarts the state's timer. The
 * image is optional, since brightness and visibility are also kept in fields of the component.
 */
#include "input/VirtualMouseComponent.h"

#include "input/EngineInputHost.h"
#include "input/InputHost.h"
#include "input/VirtualMousePointerImage.h"
#include "platform/math/Mathf.h"

namespace zp {

namespace {

using EJoypadButtons = JoypadManager::EJoypadButtons;

constexpr float d_DimAlpha = 0.9f;
constexpr float d_DimBrightness = 0.75f;

}  // namespace

VirtualMouseComponent::VirtualMouseComponent() : VirtualMouseComponent(&EngineInputHost::Instance()) {}

// Builds the two polling lists by casting 0 to d_ButtonsAllCount - 1 to button values, so the enum
// has to stay contiguous from zero. The second list has four slots fewer, which fits only while
// all four D-pad values lie in that range.
VirtualMouseComponent::VirtualMouseComponent(InputHost* host) : m_Host(host) {
    int noDpad = 0;
    for (int i = 0; i < d_ButtonsAllCount; ++i) {
        auto button = static_cast<EJoypadButtons>(i);
        m_eJoypadButtonsList_All[i] = button;
        bool dpad = button == EJoypadButtons::eDpadUp || button == EJoypadButtons::eDpadRight ||
                    button == EJoypadButtons::eDpadDown || button == EJoypadButtons::eDpadLeft;
        if (!dpad) {
            m_eJoypadButtonsList_NoDpad[noDpad++] = button;
        }
    }
}

void VirtualMouseComponent::Awake() {
    m_VirtualMousePos = Vector2::Zero();
    m_MousePointerTT = Handle<Component>();
    for (Component* component : GetComponentsInChildren<Component>(true)) {
        if (dynamic_cast<VirtualMousePointerImage*>(component) != nullptr) {
            m_MousePointerTT = Handle<Component>(component);
            break;
        }
    }
    m_PosOriginal = GetTransform().GetLocalPosition();
    // Forced, because the state already starts as eNone and an unforced call would return before
    // switching the image off.
    SetState(EStates::eNone, true);
    // Awake leaves the component disabled; TurnOnOffManually(true) enables it.
    SetEnabled(false);
}

// A cloned component must point at the image in its own copy of the hierarchy, not at the one it
// was copied from.
void VirtualMouseComponent::RemapReferences(const CloneMap& map) {
    m_MousePointerTT = map.Map(m_MousePointerTT);
}

// Null when the handle is empty or no longer resolves, so callers test the result each time
// instead of keeping it.
VirtualMousePointerImage* VirtualMouseComponent::PointerImage() const {
    return dynamic_cast<VirtualMousePointerImage*>(m_MousePointerTT.Get());
}

JoypadManager* VirtualMouseComponent::Joypad() const {
    return m_Host != nullptr ? m_Host->GetJoypadManager() : nullptr;
}

float VirtualMouseComponent::Now() const {
    return m_Host != nullptr ? m_Host->GetFrameStartTime() : 0.0f;
}

void VirtualMouseComponent::SetMouseBright(bool bright) {
    m_PointerAlpha = bright ? 1.0f : d_DimAlpha;
    m_PointerBrightness = bright ? 1.0f : d_DimBrightness;
    if (VirtualMousePointerImage* image = PointerImage()) {
        image->SetMasterAlpha(m_PointerAlpha);
        image->SetBrightness(m_PointerBrightness, 0);
    }
}

// Without force, re-entering the current state does nothing, so repeated Sleep calls neither reset
// the joypad again nor restart the timer. Otherwise the state's effects are applied first, then
// the state and its start time are stored.
void VirtualMouseComponent::SetState(EStates state, bool force) {
    if (!force && state == m_eStateCurrent) {
        return;
    }
    switch (state) {
        case EStates::eSemiAwake:
            // Only dims: the image stays on, and the D-pad still moves it.
            SetMouseBright(false);
            break;
        case EStates::eFullyAwake:
            SetMouseBright(true);
            m_PointerShown = true;
            if (VirtualMousePointerImage* image = PointerImage()) {
                image->TurnOnOffManually(true);
            }
            break;
        case EStates::eNone:
            m_PointerShown = false;
            if (VirtualMousePointerImage* image = PointerImage()) {
                image->TurnOnOffManually(false);
            }
            // The next wake-up starts at the resting speed, not at whatever speed the last
            // movement had built up.
            m_MouseStepPerSecondCurrent = d_MouseSpeedAtRest;
            if (JoypadManager* joypad = Joypad()) {
                joypad->Reset();
            }
            break;
    }
    m_eStateCurrent = state;
    m_StateStartedTime = Now();
}

// The timeouts chain: with the last input at 20 s, the pointer dims on the first tick after 30 s
// and hides about 300 s after that. Polling has to come before the any-button flag is read,
// because the polls are what a press is noticed through.
void VirtualMouseComponent::Tick() {
    JoypadManager* joypad = Joypad();
    float now = Now();
    switch (m_eStateCurrent) {
        case EStates::eSemiAwake:
            // The case carries on after a timeout, so a press reported in the same tick still
            // brings the pointer back to eFullyAwake.
            if (now > m_StateStartedTime + d_SemiAwakeTimeInSeconds) {
                SetState(EStates::eNone, false);
            }
            UpdateMousePosition();
            // The D-pad is left out here because UpdateMousePosition has just polled it. In eNone
            // that method does not run, so the scan there covers the D-pad too.
            ScanButtonsThatWakeVirtualMouseUp(false);
            if (joypad != nullptr && joypad->GetAnyButtonStickOrPadPressedOneShot()) {
                SetState(EStates::eFullyAwake, false);
            }
            break;
        case EStates::eFullyAwake:
            UpdateMousePosition();
            // Tested before the timeout: a press in the tick where time runs out moves the start
            // to now, and the check below then fails.
            if (joypad != nullptr && joypad->GetAnyButtonStickOrPadPressedOneShot()) {
                m_StateStartedTime = now;
            }
            if (now > m_StateStartedTime + d_FullyAwakeTimeInSeconds) {
                SetState(EStates::eSemiAwake, false);
            }
            break;
        case EStates::eNone:
            ScanButtonsThatWakeVirtualMouseUp(true);
            if (joypad != nullptr && joypad->GetAnyButtonStickOrPadPressedOneShot()) {
                SetState(EStates::eFullyAwake, false);
            }
            break;
    }
    // Written in every state, hidden included; depth stays as it was in Awake.
    GetTransform().SetLocalPosition({m_VirtualMousePos.x, m_VirtualMousePos.y, m_PosOriginal.z});
}

// Polls one button per call, so a full round takes as many ticks as the list is long. Both lists
// share the index, and the range check also covers an index left over from the longer list. The
// index advances before use, so after a reset to 0 the first button polled is entry 1.
void VirtualMouseComponent::ScanButtonsThatWakeVirtualMouseUp(bool includeDpad) {
    int count = includeDpad ? d_ButtonsAllCount : d_ButtonsNoDpadCount;
    ++m_ScanButtonsThatWakeVirtualMouse_Index;
    if (m_ScanButtonsThatWakeVirtualMouse_Index >= count) {
        m_ScanButtonsThatWakeVirtualMouse_Index = 0;
    }
    JoypadManager* joypad = Joypad();
    if (joypad == nullptr) {
        return;
    }
    EJoypadButtons button = includeDpad
                                ? m_eJoypadButtonsList_All[m_ScanButtonsThatWakeVirtualMouse_Index]
                                : m_eJoypadButtonsList_NoDpad[m_ScanButtonsThatWakeVirtualMouse_Index];
    // A hit only matters through the any-button flag, read right after this in the same tick.
    (void)joypad->GetButtonDown(button);
}

void VirtualMouseComponent::UpdateMousePosition() {
    JoypadManager* joypad = Joypad();
    if (joypad == nullptr) {
        return;
    }
    // m_Host needs no test of its own here: Joypad returns null without a host.
    float dt = m_Host->GetFrameDeltaTime();
    float step = m_MouseStepPerSecondCurrent * dt;
    bool moved = false;
    if (joypad->GetButtonDown(EJoypadButtons::eDpadLeft)) {
        m_VirtualMousePos.x -= step;
        moved = true;
    }
    if (joypad->GetButtonDown(EJoypadButtons::eDpadRight)) {
        m_VirtualMousePos.x += step;
        moved = true;
    }
    if (joypad->GetButtonDown(EJoypadButtons::eDpadUp)) {
        m_VirtualMousePos.y += step;
        moved = true;
    }
    if (joypad->GetButtonDown(EJoypadButtons::eDpadDown)) {
        m_VirtualMousePos.y -= step;
        moved = true;
    }
    if (!moved) {
        // The decay is per frame and not scaled by time: from 1.0 it goes to 0.95, 0.9025 and so
        // on, reaching the 0.7 floor on the seventh frame.
        m_MouseStepPerSecondCurrent =
            Mathf::Max(m_MouseStepPerSecondCurrent * d_MouseSpeedDecayPerFrame, d_MouseMinStepPerSecond);
        return;
    }
    m_MouseStepPerSecondCurrent = Mathf::Min(
        m_MouseStepPerSecondCurrent * (1.0f + dt * d_MouseMovementIncreaseFactor), d_MouseMaxStepPerSecond);
    // The x limit follows the current aspect ratio: at 1.5 it is 0.985 * 1.5 = 1.4775 either side.
    float aspect = m_Host->GetAspectRatioActual();
    m_VirtualMousePos.y = Mathf::Clamp(m_VirtualMousePos.y, -d_MouseLimitY, d_MouseLimitY);
    m_VirtualMousePos.x =
        Mathf::Clamp(m_VirtualMousePos.x, -d_MouseLimitXOfAspect * aspect, d_MouseLimitXOfAspect * aspect);
}

// Maps pointer units to 0..1 from the bottom left: with aspect 2, x = 1 gives (2 + 1) / 4 = 0.75,
// and y = 0.5 gives 0.75. Without a host, an aspect of about 16:9 is assumed.
Vector3 VirtualMouseComponent::GetMousePosFrac() const {
    float aspect = m_Host != nullptr ? m_Host->GetAspectRatioActual() : 1.77777f;
    return {(aspect + m_VirtualMousePos.x) / (2.0f * aspect), (m_VirtualMousePos.y + 1.0f) / 2.0f, 0.0f};
}

bool VirtualMouseComponent::GetMouseLeftButtonPressed() {
    JoypadManager* joypad = Joypad();
    return joypad != nullptr && joypad->GetButtonDown(EJoypadButtons::eLeftMouseButton);
}

// Changes neither the state nor the position; only the polling round starts again.
void VirtualMouseComponent::TurnOnOffManually(bool on) {
    SetEnabled(on);
    m_ScanButtonsThatWakeVirtualMouse_Index = 0;
}

const char* VirtualMouseComponent::GetStateName(EStates state) {
    switch (state) {
        case EStates::eNone:
            return "None";
        case EStates::eFullyAwake:
            return "FullyAwake";
        case EStates::eSemiAwake:
            return "SemiAwake";
    }
    return "?";
}

}  // namespace zp
