/*
 * Keeps two axes and four direction buttons in step, whichever side is set. SetVector writes all
 * six controls under the m_Syncing flag; a direction button set alone calls SyncFromDirections,
 * which recomputes both axes.
 */
#include "platform/input/StickControl.h"

#include <algorithm>

namespace zp {

class StickControl::DirectionButton : public ButtonControl {
public:
    DirectionButton(StickControl& owner, std::string name) : ButtonControl(std::move(name)), m_Owner(owner) {}

    void SetValue(float value) override {
        ButtonControl::SetValue(std::clamp(value, 0.0f, 1.0f));
        // Without this test, the first button written by SetVector would recompute the axes from
        // directions only partly updated.
        if (!m_Owner.m_Syncing) {
            m_Owner.SyncFromDirections();
        }
    }

private:
    StickControl& m_Owner;
};

StickControl::StickControl(std::string name, std::string displayName)
    : InputControl(std::move(name), std::move(displayName)) {
    m_X = AddChild(std::make_unique<InputControl>("x"));
    m_Y = AddChild(std::make_unique<InputControl>("y"));
    m_Up = AddChild(std::make_unique<DirectionButton>(*this, "up"));
    m_Down = AddChild(std::make_unique<DirectionButton>(*this, "down"));
    m_Left = AddChild(std::make_unique<DirectionButton>(*this, "left"));
    m_Right = AddChild(std::make_unique<DirectionButton>(*this, "right"));
}

void StickControl::SetVector(const Vector2& value) {
    m_Syncing = true;
    m_X->SetValue(value.x);
    m_Y->SetValue(value.y);
    // Each axis is split by sign: (-0.5, 1) gives left 0.5, up 1, right 0 and down 0. An axis
    // value of 1.5 is passed on as it is, while its button is clamped to 1.
    m_Up->SetValue(std::max(value.y, 0.0f));
    m_Down->SetValue(std::max(-value.y, 0.0f));
    m_Right->SetValue(std::max(value.x, 0.0f));
    m_Left->SetValue(std::max(-value.x, 0.0f));
    m_Syncing = false;
}

// Opposite directions cancel: right 0.7 with left 0.2 gives x = 0.5.
void StickControl::SyncFromDirections() {
    m_X->SetValue(m_Right->ReadValue() - m_Left->ReadValue());
    m_Y->SetValue(m_Up->ReadValue() - m_Down->ReadValue());
}

}  // namespace zp
