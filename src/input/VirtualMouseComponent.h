// The on-screen pointer of TV devices and game controllers: a component on the shared engine
// object that the D-pad moves with an accelerating speed and the select button clicks; it dims
// after 10 s without input and hides after 300 s more, and the pointer records put it to sleep
// as soon as a finger or a real mouse is used. It is driven only by Tick, which the root object
// calls once per frame after the joypad manager and before the touch screen. Positions are in
// pointer units: y from -1 (bottom edge) to +1 (top), x from -aspect to +aspect.
#pragma once

#include "input/JoypadManager.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <array>
#include <cstdint>

namespace zp {

class InputHost;
class VirtualMousePointerImage;

class VirtualMouseComponent : public CloneableComponent<VirtualMouseComponent> {
public:
    enum class EStates : std::int32_t { eNone = 0, eFullyAwake = 1, eSemiAwake = 2 };

    static constexpr float d_MouseMinStepPerSecond = 0.7f;
    static constexpr float d_MouseMaxStepPerSecond = 2.75f;
    static constexpr float d_MouseMovementIncreaseFactor = 1.3f;
    static constexpr float d_FullyAwakeTimeInSeconds = 10.0f;
    static constexpr float d_SemiAwakeTimeInSeconds = 300.0f;
    // Speed after release falls by this factor per frame; the speed of a pointer put to sleep.
    static constexpr float d_MouseSpeedDecayPerFrame = 0.95f;
    static constexpr float d_MouseSpeedAtRest = 1.0f;
    // How close to the edges the pointer may go, in pointer units (x in multiples of aspect).
    static constexpr float d_MouseLimitY = 0.98f;
    static constexpr float d_MouseLimitXOfAspect = 0.985f;

    static constexpr int d_ButtonsAllCount = JoypadManager::d_JoypadButtonCount;
    static constexpr int d_ButtonsNoDpadCount = JoypadManager::d_JoypadButtonCount - 4;

    // On the root object's host (EngineInputHost).
    VirtualMouseComponent();
    // The host gives the frame clock, the aspect ratio and the joypad manager; without one
    // (nullptr) the pointer never wakes.
    explicit VirtualMouseComponent(InputHost* host);

    void Tick();
    void SetState(EStates state, bool force);
    EStates GetState() const { return m_eStateCurrent; }
    bool GetIsAwake() const {
        return m_eStateCurrent == EStates::eFullyAwake || m_eStateCurrent == EStates::eSemiAwake;
    }
    void Sleep() { SetState(EStates::eNone, false); }
    Vector3 GetMousePosFrac() const;
    float GetScrollDelta() const { return 0.0f; }
    bool GetMouseLeftButtonPressed();
    void TurnOnOffManually(bool on);
    void SetMouseBright(bool bright);

    void SetHost(InputHost* host) { m_Host = host; }
    Vector2 GetVirtualMousePos() const { return m_VirtualMousePos; }
    float GetMouseStepPerSecondCurrent() const { return m_MouseStepPerSecondCurrent; }
    float GetStateStartedTime() const { return m_StateStartedTime; }
    // What was last asked of the pointer image (kept even when there is no image).
    bool IsPointerShown() const { return m_PointerShown; }
    float GetPointerAlpha() const { return m_PointerAlpha; }
    float GetPointerBrightness() const { return m_PointerBrightness; }

    static const char* GetStateName(EStates state);

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    void ScanButtonsThatWakeVirtualMouseUp(bool includeDpad);
    void UpdateMousePosition();
    VirtualMousePointerImage* PointerImage() const;
    JoypadManager* Joypad() const;
    float Now() const;

    InputHost* m_Host = nullptr;
    Handle<Component> m_MousePointerTT;
    Vector2 m_VirtualMousePos;
    Vector3 m_PosOriginal;
    float m_MouseStepPerSecondCurrent = d_MouseSpeedAtRest;
    EStates m_eStateCurrent = EStates::eNone;
    float m_StateStartedTime = 0.0f;
    std::array<JoypadManager::EJoypadButtons, d_ButtonsAllCount> m_eJoypadButtonsList_All{};
    std::array<JoypadManager::EJoypadButtons, d_ButtonsNoDpadCount> m_eJoypadButtonsList_NoDpad{};
    std::int32_t m_ScanButtonsThatWakeVirtualMouse_Index = 0;
    bool m_PointerShown = false;
    float m_PointerAlpha = 1.0f;
    float m_PointerBrightness = 1.0f;
};

}  // namespace zp
