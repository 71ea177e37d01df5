// A mesh button on a line of a scrolling table, which must tell a tap from the start of a drag: a
// touch that rests on it over 0.075 s without moving more than 0.035 screen fractions darkens it
// and presses it when the finger lifts; a touch that drags or leaves never presses; the joypad
// shortcut and the virtual mouse press at once. A component on its button object.
#pragma once

#include "ui/buttons/MenuButtonMesh.h"

namespace zp {

class MenuButtonMeshScrollable : public CloneableComponent<MenuButtonMeshScrollable, MenuButtonMesh> {
public:
    static constexpr float d_SemiPressAfterSeconds = 0.075f;
    static constexpr float d_DragCancelDistanceScreenFrac = 0.035f;
    static constexpr float d_SemiPressedBrightness = 0.5f;

    MenuButtonMeshScrollable() = default;
    MenuButtonMeshScrollable(const MenuButtonMeshScrollable& other) = default;

    void Init() override;
    void Tick() override;
    void TurnOnOffVirtual(bool bOn, const std::string& parameterString) override;
    void ScanButtonForClickVirtual(const std::vector<TouchScreen::TouchClickInfo>& touchClickInfos,
                                   bool shortcutButtonPressed) override;

    bool IsSemiPressed() const { return m_SemiPressedFlag; }
    bool IsSemiPressMoved() const { return m_SemiPressedMovedFlag; }

private:
    void ClearSemiPress();

    bool m_SemiPressedFlag = false;
    bool m_SemiPressedMovedFlag = false;
    float m_SemiPressedDurationInSeconds = 0.0f;
    bool m_FullyPressedFlag = false;
};

}  // namespace zp
