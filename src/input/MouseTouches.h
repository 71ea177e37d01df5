// The pointer slots: every finger, the hardware mouse or track pad and the virtual mouse become
// MouseTouch records here, ticked once per frame by the touch screen before its own processing.
// A touch device has 4 slots, any other 1; the mouse and the virtual mouse share one record
// that is copied into slot 0 whenever it is busy. Track-pad taps arrive through the input
// system's raw event stream while the mouse mode is eTrackPadWithTap. Owned by TouchScreen.
#pragma once

#include "app/globals/TouchScreenMouseModes.h"
#include "input/MouseTouch.h"

#include <cstdint>
#include <vector>

namespace zp {

class InputDevice;
class InputHost;
class Mouse;
struct InputEvent;

class MouseTouches {
public:
    enum class EMouseButtonOneShotStates : std::int32_t {
        eWaitingToBeSet = 0,
        eSet = 1,
        eSetAndUnset = 2,
        eReadAndWaitingForUnset = 3,
    };

    static constexpr int d_TouchSlotsOnTouchDevice = 4;
    // The mouse record's speed never uses a longer frame than this.
    static constexpr float d_MouseMaxDeltaTime = 0.016f;
    // Squared pixel distance below which the pointer counts as not moving.
    static constexpr float d_StationarySqrDistance = 1e-10f;
    static constexpr float d_ZoomThreshold = 0.001f;

    MouseTouches(float screenWidthInPixels, float screenHeightInPixels, InputHost& host);
    ~MouseTouches();
    MouseTouches(const MouseTouches&) = delete;
    MouseTouches& operator=(const MouseTouches&) = delete;

    bool IsDeviceMultiTouch(bool& trackPadFlag) const;
    void SetMouseMode(ETouchScreenMouseModes mode);
    ETouchScreenMouseModes GetMouseMode() const { return m_eMouseMode; }

    void Tick();

    // The n-th active slot in slot order (from 0), or nullptr.
    MouseTouch* GetActiveMouseTouch(int touchIndex);
    int GetNumberOfInContactTouches() const;
    int GetNumberOfActiveOrEndedTouches() const;

    bool GetMouseLeftButton_Pressed(const Mouse* mouse);
    bool GetMouseLeftButton_OneShot();
    void SetHWandVirtualMouseTouchPhase(MouseTouch::EMouseTouchPhase phase);
    void OnEvent(const InputEvent& event, InputDevice& device);

    bool IsMultiTouchDevice() const { return m_MultiTouchDeviceFlag; }
    const std::vector<MouseTouch>& GetSlots() const { return m_MouseTouches; }
    const MouseTouch& GetHWandVirtualMouseTouch() const { return m_MouseTouch_HWandVirtualMouseTouch; }
    EMouseButtonOneShotStates GetMouseLeftButtonOneShotState() const { return m_MouseLeftButton_OneShot; }

private:
    void ClearMouseTouchProcessedFlags();
    bool TickMouseDevice(bool drivenByVirtualMouse);
    bool TickMultiTouchDevice();
    MouseTouch* GetMouseTouchForPlatformTouch(bool began, std::int32_t fingerId);
    void ConsumeTap(bool& pressed);
    void PutVirtualMouseToSleep();

    InputHost& m_Host;
    bool m_MultiTouchDeviceFlag = false;
    std::vector<MouseTouch> m_MouseTouches;
    MouseTouch m_MouseTouch_HWandVirtualMouseTouch;
    EMouseButtonOneShotStates m_MouseLeftButton_OneShot = EMouseButtonOneShotStates::eWaitingToBeSet;
    ETouchScreenMouseModes m_eMouseMode = ETouchScreenMouseModes::eInActive;
    int m_EventSubscription = 0;
};

}  // namespace zp
