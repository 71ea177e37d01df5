/*
 * Turns the virtual mouse, the touch screen and the hardware mouse into one list of touch slots
 * that the getters count and look up. Tick, meant to run once a frame, tries the sources in that
 * order. Both mice share one record, which carries its phase from tick to tick and is copied to
 * slot 0, while touches are written straight into the slots. Outside normal mode the hardware
 * button is read through a one-shot latch, which OnEvent sets from input events and ConsumeTap
 * clears.
 */
#include "input/MouseTouches.h"

#include "input/InputHost.h"
#include "input/VirtualMouseComponent.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Mouse.h"
#include "platform/input/Touchscreen.h"
#include "platform/math/Mathf.h"

#include <cmath>
#include <string>

namespace zp {

namespace {

using EPhase = MouseTouch::EMouseTouchPhase;
using EType = MouseTouch::ETouchType;
using EOneShot = MouseTouches::EMouseButtonOneShotStates;

// Movement in pixels as fractions of the current screen; 0 on an axis of unknown size.
Vector2 ToScreenFracs(const Vector2& pixels, float width, float height) {
    return {width > 0.0f ? pixels.x / width : 0.0f, height > 0.0f ? pixels.y / height : 0.0f};
}

// Screens per second. A frame time of 0 (the first frame, a paused clock) or one that is not a
// number would make the speed infinite or undefined: such a frame reports no speed.
Vector2 SpeedOf(const Vector2& delta, float deltaTime) {
    // Written as a negated comparison because a value that is not a number fails every comparison;
    // a plain test for <= 0 would let it through.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) {
        return Vector2::Zero();
    }
    return delta / deltaTime;
}

}  // namespace

MouseTouches::MouseTouches(float screenWidthInPixels, float screenHeightInPixels, InputHost& host)
    : m_Host(host), m_MouseTouch_HWandVirtualMouseTouch(screenWidthInPixels, screenHeightInPixels) {
    bool trackPad = false;
    m_MultiTouchDeviceFlag = IsDeviceMultiTouch(trackPad);
    // Without touch support a single slot is enough, since both mice only ever write slot 0.
    int slots = m_MultiTouchDeviceFlag ? d_TouchSlotsOnTouchDevice : 1;
    m_MouseTouches.reserve(static_cast<std::size_t>(slots));
    for (int i = 0; i < slots; ++i) {
        m_MouseTouches.emplace_back(screenWidthInPixels, screenHeightInPixels);
    }
    ETouchScreenMouseModes mode = ETouchScreenMouseModes::eNormal;
    // The missing mouse is tested first, so a track pad reported by the host selects tap mode only
    // when there is a mouse to send the events.
    if (InputSystem::GetCurrentMouse() == nullptr) {
        mode = ETouchScreenMouseModes::eInActive;
    } else if (trackPad) {
        mode = ETouchScreenMouseModes::eTrackPadWithTap;
    }
    SetMouseMode(mode);
}

MouseTouches::~MouseTouches() {
    if (m_EventSubscription != 0) {
        InputSystem::UnsubscribeEvents(m_EventSubscription);
    }
}

bool MouseTouches::IsDeviceMultiTouch(bool& trackPadFlag) const {
    return m_Host.DeviceSupportsTouch(trackPadFlag);
}

void MouseTouches::SetMouseMode(ETouchScreenMouseModes mode) {
    // Always renewed, so a subscription the input system dropped (on its reset) is not relied on.
    if (m_EventSubscription != 0) {
        InputSystem::UnsubscribeEvents(m_EventSubscription);
        m_EventSubscription = 0;
    }
    if (mode == ETouchScreenMouseModes::eTrackPadWithTap) {
        // The listener holds this object's address, so the object must not move while subscribed,
        // and the destructor has to unsubscribe before the address goes stale.
        m_EventSubscription = InputSystem::SubscribeEvents(
            [this](const InputEvent& event, InputDevice& device) { OnEvent(event, device); });
    }
    m_eMouseMode = mode;
}

// Feeds the latch from the left button's events, so a tap that starts and ends between two ticks
// is still seen. A press moves waiting to set; a release moves set to set-and-unset, or read to
// waiting. Any mouse event gets here, movement included, but one that repeats the button's value
// changes nothing. A second tap before the first is read is merged into it.
void MouseTouches::OnEvent(const InputEvent& event, InputDevice& device) {
    (void)event;
    if (dynamic_cast<Mouse*>(&device) == nullptr) {
        return;
    }
    for (InputControl* control : device.GetAllControls()) {
        if (control->GetPath().find("leftButton") == std::string::npos) {
            continue;
        }
        // The input system calls listeners right after applying the event, so the control
        // holds the value the event carried.
        float value = control->ReadValue();
        // A value of exactly 0.5 counts as neither press nor release and leaves the latch alone.
        if (value > 0.5f) {
            if (m_MouseLeftButton_OneShot == EOneShot::eWaitingToBeSet) {
                m_MouseLeftButton_OneShot = EOneShot::eSet;
            }
        } else if (value < 0.5f) {
            if (m_MouseLeftButton_OneShot == EOneShot::eSet) {
                m_MouseLeftButton_OneShot = EOneShot::eSetAndUnset;
            } else if (m_MouseLeftButton_OneShot == EOneShot::eReadAndWaitingForUnset) {
                m_MouseLeftButton_OneShot = EOneShot::eWaitingToBeSet;
            }
        }
    }
}

// Reports each latched press once. If the button is still down, the latch then waits for the
// release, so holding it does not report again; if the release has already come, it is ready for
// the next press at once.
void MouseTouches::ConsumeTap(bool& pressed) {
    pressed = false;
    if (m_MouseLeftButton_OneShot == EOneShot::eSet) {
        m_MouseLeftButton_OneShot = EOneShot::eReadAndWaitingForUnset;
        pressed = true;
    } else if (m_MouseLeftButton_OneShot == EOneShot::eSetAndUnset) {
        m_MouseLeftButton_OneShot = EOneShot::eWaitingToBeSet;
        pressed = true;
    }
}

// Normal mode returns the live button state for as long as it is held. The other modes consume the
// latch, so a second call in the same frame normally returns false.
bool MouseTouches::GetMouseLeftButton_Pressed(const Mouse* mouse) {
    if (mouse == nullptr) {
        return false;
    }
    if (m_eMouseMode == ETouchScreenMouseModes::eNormal) {
        return mouse->GetLeftButton().IsPressed();
    }
    bool pressed = false;
    ConsumeTap(pressed);
    return pressed;
}

// Takes from the same latch as GetMouseLeftButton_Pressed outside normal mode: whichever is called
// first gets the tap.
bool MouseTouches::GetMouseLeftButton_OneShot() {
    bool pressed = false;
    ConsumeTap(pressed);
    return pressed;
}

// Changes only the shared mouse record. Slot 0 shows the effect once a later Tick copies the
// record over.
void MouseTouches::SetHWandVirtualMouseTouchPhase(MouseTouch::EMouseTouchPhase phase) {
    m_MouseTouch_HWandVirtualMouseTouch.SetPhase(phase, "SetHWandVirtualMouseTouchPhase");
}

void MouseTouches::ClearMouseTouchProcessedFlags() {
    for (MouseTouch& slot : m_MouseTouches) {
        slot.processedThisFrame = false;
    }
}

// The index counts active slots, not positions in the list: if only slots 1 and 3 are active,
// index 1 returns slot 3. Ended slots still count as active. An index can mean another slot after
// the next Tick, as phases change.
MouseTouch* MouseTouches::GetActiveMouseTouch(int touchIndex) {
    if (touchIndex < 0) {
        return nullptr;
    }
    int seen = 0;
    for (MouseTouch& slot : m_MouseTouches) {
        if (slot.IsActive()) {
            if (seen == touchIndex) {
                return &slot;
            }
            ++seen;
        }
    }
    return nullptr;
}

// Leaves out ended slots, unlike GetNumberOfActiveOrEndedTouches, whose result is the upper bound
// for the index of GetActiveMouseTouch.
int MouseTouches::GetNumberOfInContactTouches() const {
    int count = 0;
    for (const MouseTouch& slot : m_MouseTouches) {
        count += slot.IsInContact() ? 1 : 0;
    }
    return count;
}

int MouseTouches::GetNumberOfActiveOrEndedTouches() const {
    int count = 0;
    for (const MouseTouch& slot : m_MouseTouches) {
        count += slot.IsActive() ? 1 : 0;
    }
    return count;
}

void MouseTouches::PutVirtualMouseToSleep() {
    if (VirtualMouseComponent* virtualMouse = m_Host.GetVirtualMouse()) {
        virtualMouse->SetState(VirtualMouseComponent::EStates::eNone, false);
    }
}

void MouseTouches::Tick() {
    // Has to come before the touch pass, which takes a slot whose flag is still clear as one that
    // got no touch this frame.
    ClearMouseTouchProcessedFlags();
    VirtualMouseComponent* virtualMouse = m_Host.GetVirtualMouse();
    // An awake virtual mouse that is idle returns false here, so touches and the hardware mouse
    // get their turn and can put it to sleep.
    if (virtualMouse != nullptr && virtualMouse->GetIsAwake() && TickMouseDevice(true)) {
        m_MouseTouches[0].CopyToThis(m_MouseTouch_HWandVirtualMouseTouch);
        return;
    }
    if (m_MultiTouchDeviceFlag && TickMultiTouchDevice()) {
        PutVirtualMouseToSleep();
    }
    if (TickMouseDevice(false)) {
        PutVirtualMouseToSleep();
        m_MouseTouches[0].CopyToThis(m_MouseTouch_HWandVirtualMouseTouch);
    }
}

// Advances the shared record by one tick from either mouse. True means the record has something
// for slot 0: a press in progress, its end, or a wheel movement without a press.
bool MouseTouches::TickMouseDevice(bool drivenByVirtualMouse) {
    MouseTouch& record = m_MouseTouch_HWandVirtualMouseTouch;
    float width = m_Host.GetScreenWidth();
    float height = m_Host.GetScreenHeight();
    VirtualMouseComponent* virtualMouse = m_Host.GetVirtualMouse();
    const Mouse* mouse = InputSystem::GetCurrentMouse();

    Vector2 newPosition;
    float scroll = 0.0f;
    if (drivenByVirtualMouse) {
        Vector3 frac = virtualMouse != nullptr ? virtualMouse->GetMousePosFrac() : Vector3();
        newPosition = {frac.x * width, frac.y * height};
    } else {
        newPosition = m_Host.GetMousePosition();
        if (m_Host.IsFullScreen()) {
            if (width > 0.0f) {
                // Folds the position into the screen: with a width of 1920, x = 2000 becomes 80.
                // The remainder keeps the sign of x, so fabs turns -30 into 30, not 1890.
                newPosition.x = std::fabs(std::fmod(newPosition.x, width));
            }
            if (height > 0.0f) {
                newPosition.y = std::fabs(std::fmod(newPosition.y, height));
            }
        }
        scroll = mouse != nullptr ? mouse->GetScroll().y / Mouse::d_ScrollUnitsPerNotch : 0.0f;
    }

    bool busy = false;
    record.zoomDelta = 0.0f;
    if (std::fabs(scroll) > d_ZoomThreshold) {
        record.zoomDelta = scroll;
        busy = true;
    }
    // After a very long frame the cap is the divisor, so the speed comes out higher than the true
    // average. Touches use the uncapped frame time.
    record.deltaTime = Mathf::Min(m_Host.GetFrameDeltaTime(), d_MouseMaxDeltaTime);

    // Read exactly once per call and kept, because outside normal mode reading the hardware button
    // uses up the tap.
    bool pressed = drivenByVirtualMouse
                       ? (virtualMouse != nullptr && virtualMouse->GetMouseLeftButtonPressed())
                       : GetMouseLeftButton_Pressed(mouse);
    // Measured from the last recorded position, which stays put while the pointer counts as
    // stationary. Slow drift therefore adds up over several frames until it reaches the threshold.
    float sqrDistance = (newPosition - record.position).SqrMagnitude();

    // Settles the began phase before the switch, so a press that has already moved gets its delta
    // and new position in this same tick.
    if (record.phase == EPhase::eMouseTouch_Began) {
        if (!pressed) {
            record.SetPhase(EPhase::eMouseTouch_Ended, "released after began");
        } else {
            record.SetPhase(sqrDistance < d_StationarySqrDistance ? EPhase::eMouseTouch_Stationary
                                                                  : EPhase::eMouseTouch_Moved,
                            "held after began");
        }
    }

    auto move = [&] {
        // The delta must be taken before the position is overwritten. With a width of 1920, 96
        // pixels give 0.05; over 0.02 seconds that is a speed of 2.5 screens per second.
        record.deltaThisFrameAsScreenFrac = ToScreenFracs(newPosition - record.position, width, height);
        record.deltaPositionInScreensPerSecond = SpeedOf(record.deltaThisFrameAsScreenFrac, record.deltaTime);
        record.position = newPosition;
    };

    switch (record.phase) {
        case EPhase::eMouseTouch_InActive:
            if (!pressed) {
                return busy;
            }
            // A press in track pad mode is labelled as a virtual mouse even though the hardware
            // mouse delivers it.
            record.touchType =
                (drivenByVirtualMouse || m_eMouseMode == ETouchScreenMouseModes::eTrackPadWithTap)
                    ? EType::eVirtualMouse
                    : EType::eMouse;
            record.fingerId = 0;
            record.position = newPosition;
            record.touchStartPosition = newPosition;
            // The pointer may have travelled far since the last press; zero deltas keep that jump
            // from counting as movement.
            record.deltaThisFrameAsScreenFrac = Vector2::Zero();
            record.deltaPositionInScreensPerSecond = Vector2::Zero();
            record.SetPhase(EPhase::eMouseTouch_Began, "pressed");
            return true;
        case EPhase::eMouseTouch_Moved:
            if (sqrDistance < d_StationarySqrDistance) {
                // The deltas are cleared on entering stationary, so the stationary case need not
                // touch them while nothing moves.
                record.deltaThisFrameAsScreenFrac = Vector2::Zero();
                record.deltaPositionInScreensPerSecond = Vector2::Zero();
                record.SetPhase(EPhase::eMouseTouch_Stationary, "stopped");
            } else {
                move();
            }
            break;
        case EPhase::eMouseTouch_Stationary:
            if (sqrDistance >= d_StationarySqrDistance) {
                move();
                record.SetPhase(EPhase::eMouseTouch_Moved, "moving");
            }
            break;
        case EPhase::eMouseTouch_Ended:
            record.SetPhase(EPhase::eMouseTouch_InActive, "after end");
            // Returns true although the record is now inactive, so that Tick copies this phase
            // too; otherwise slot 0 would stay ended.
            return true;
        case EPhase::eMouseTouch_Began:
            break;
    }
    // Comes after the switch, so the ended record already holds any movement made in the frame of
    // the release.
    if (!pressed) {
        record.SetPhase(EPhase::eMouseTouch_Ended, "released");
    }
    return true;
}

// A new touch takes the first inactive slot; any other is looked up by finger id, whatever the
// slot's phase. Slots keep their id after a touch ends, so the match can be an inactive one. Null
// means no free slot or an unknown finger, and the caller skips that touch.
MouseTouch* MouseTouches::GetMouseTouchForPlatformTouch(bool began, std::int32_t fingerId) {
    for (MouseTouch& slot : m_MouseTouches) {
        if (began ? slot.phase == EPhase::eMouseTouch_InActive : slot.fingerId == fingerId) {
            return &slot;
        }
    }
    return nullptr;
}

bool MouseTouches::TickMultiTouchDevice() {
    using ETouchPhase = Touchscreen::ETouchPhase;
    MouseTouch& first = m_MouseTouches[0];
    // While a mouse press occupies slot 0, touches are ignored, so the two sources do not write
    // the same slot.
    if (first.IsActive() && first.touchType != EType::eTouchScreen) {
        return false;
    }
    float width = m_Host.GetScreenWidth();
    float height = m_Host.GetScreenHeight();
    float deltaTime = m_Host.GetFrameDeltaTime();
    // Becomes true when a touch begins, moves, rests or ends, and makes Tick put the virtual mouse
    // to sleep. Cancelled touches and those without a phase do not count.
    bool counted = false;
    if (const Touchscreen* screen = InputSystem::GetCurrentTouchscreen()) {
        for (const Touchscreen::Touch& touch : screen->GetActiveTouches()) {
            MouseTouch* slot =
                GetMouseTouchForPlatformTouch(touch.m_Phase == ETouchPhase::eBegan, touch.m_FingerIndex);
            if (slot == nullptr) {
                continue;
            }
            // Has to be read before the switch below changes the phase.
            bool wasInactive = slot->phase == EPhase::eMouseTouch_InActive;
            slot->touchType = EType::eTouchScreen;
            slot->processedThisFrame = true;
            slot->deltaTime = deltaTime;
            slot->fingerId = touch.m_FingerIndex;
            slot->position = touch.m_ScreenPosition;
            // Slot 0 may still hold a wheel value copied from the mouse record.
            slot->zoomDelta = 0.0f;
            slot->deltaThisFrameAsScreenFrac = ToScreenFracs(touch.m_Delta, width, height);
            slot->deltaPositionInScreensPerSecond = SpeedOf(slot->deltaThisFrameAsScreenFrac, deltaTime);
            switch (touch.m_Phase) {
                case ETouchPhase::eBegan:
                    slot->SetPhase(EPhase::eMouseTouch_Began, "touch began");
                    slot->touchStartPosition = touch.m_ScreenPosition;
                    counted = true;
                    break;
                case ETouchPhase::eMoved:
                case ETouchPhase::eStationary:
                case ETouchPhase::eEnded:
                    // This covers a touch first seen at its end: it is reported as began now, and
                    // if the finger is not reported again, the loop below ends it next tick and
                    // frees the slot the tick after.
                    if (wasInactive) {
                        // Its start was missed: it starts here.
                        slot->SetPhase(EPhase::eMouseTouch_Began, "touch taken over");
                        slot->touchStartPosition = touch.m_ScreenPosition;
                    } else if (touch.m_Phase == ETouchPhase::eMoved) {
                        slot->SetPhase(EPhase::eMouseTouch_Moved, "touch moved");
                    } else if (touch.m_Phase == ETouchPhase::eStationary) {
                        slot->SetPhase(EPhase::eMouseTouch_Stationary, "touch stationary");
                    } else {
                        slot->SetPhase(EPhase::eMouseTouch_Ended, "touch ended");
                    }
                    counted = true;
                    break;
                case ETouchPhase::eCanceled:
                    slot->SetPhase(EPhase::eMouseTouch_Ended, "touch cancelled");
                    break;
                case ETouchPhase::eNone:
                    slot->SetPhase(EPhase::eMouseTouch_InActive, "touch without phase");
                    break;
            }
        }
    }
    // Ages the slots that got no touch this frame. An ended one becomes free, and one whose finger
    // vanished without an end is ended first, so readers get a tick to see the end before the slot
    // is reused.
    for (MouseTouch& slot : m_MouseTouches) {
        if (slot.processedThisFrame) {
            continue;
        }
        if (slot.phase == EPhase::eMouseTouch_Ended) {
            slot.SetPhase(EPhase::eMouseTouch_InActive, "after end");
        } else if (slot.IsActive()) {
            slot.SetPhase(EPhase::eMouseTouch_Ended, "lost");
        }
    }
    return counted;
}

}  // namespace zp
