// A control that reads as pressed or not: a key, a button, a trigger or one direction of a
// stick. Held means the value is at or above the press point; "pressed this frame" and
// "released this frame" mean the control went down (up) during the current input update, so a
// press and release between two frames still counts once. Owned by its device.
#pragma once

#include "platform/input/InputControl.h"

namespace zp {

class ButtonControl : public InputControl {
public:
    static constexpr float d_DefaultPressPoint = 0.5f;

    explicit ButtonControl(std::string name, std::string displayName = {},
                           float pressPoint = d_DefaultPressPoint);

    void SetValue(float value) override;
    bool IsButton() const override { return true; }

    bool IsPressed() const { return m_Value >= m_PressPoint; }
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    float GetPressPoint() const { return m_PressPoint; }

private:
    float m_PressPoint;
    std::uint64_t m_PressedInUpdate = 0;
    std::uint64_t m_ReleasedInUpdate = 0;
};

}  // namespace zp
