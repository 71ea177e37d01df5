// A two-axis control (an analogue stick or a D-pad) with "x" and "y" axes and the four
// direction buttons "up", "down", "left" and "right" derived from them (each the positive part
// of its axis, clamped to 1). Setting a direction button alone moves the matching axis, so a
// D-pad can be driven either way. Owned by its device.
#pragma once

#include "platform/input/ButtonControl.h"
#include "platform/input/InputControl.h"
#include "platform/math/Vector2.h"

namespace zp {

class StickControl : public InputControl {
public:
    explicit StickControl(std::string name, std::string displayName = {});

    Vector2 ReadVector() const { return {m_X->ReadValue(), m_Y->ReadValue()}; }
    void SetVector(const Vector2& value);

    InputControl& GetX() const { return *m_X; }
    InputControl& GetY() const { return *m_Y; }
    ButtonControl& GetUp() const { return *m_Up; }
    ButtonControl& GetDown() const { return *m_Down; }
    ButtonControl& GetLeft() const { return *m_Left; }
    ButtonControl& GetRight() const { return *m_Right; }

private:
    // A direction button that writes its axis back when set on its own.
    class DirectionButton;

    void SyncFromDirections();

    InputControl* m_X;
    InputControl* m_Y;
    ButtonControl* m_Up;
    ButtonControl* m_Down;
    ButtonControl* m_Left;
    ButtonControl* m_Right;
    bool m_Syncing = false;
};

}  // namespace zp
