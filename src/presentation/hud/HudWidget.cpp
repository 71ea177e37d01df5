#include "presentation/hud/HudWidget.h"

namespace zp {

void HudWidget::SetClickableState(bool clickable, bool greyedOutWhenNotClickable) {
    m_Clickable = clickable;
    m_GreyedOut = !clickable && greyedOutWhenNotClickable;
}

std::string HudWidget::GetText(int index) const {
    const auto it = m_Texts.find(index);
    return it == m_Texts.end() ? std::string() : it->second;
}

float HudWidget::GetFloat(const std::string& name) const {
    const auto it = m_Floats.find(name);
    return it == m_Floats.end() ? 0.0f : it->second;
}

Vector4 HudWidget::GetVector(const std::string& name) const {
    const auto it = m_Vectors.find(name);
    return it == m_Vectors.end() ? Vector4() : it->second;
}

std::string HudWidget::GetLastTrigger() const {
    return m_Triggers.empty() ? std::string() : m_Triggers.back();
}

bool HudWidget::Press(float xFrac, float yFrac) {
    if (!IsShowing()) {
        return false;
    }
    m_PressWaiting = true;
    m_PressXFrac = xFrac;
    m_PressYFrac = yFrac;
    return true;
}

bool HudWidget::HasButtonBeenPressed() {
    const bool pressed = m_PressWaiting && m_Clickable && IsShowing();
    m_PressWaiting = false;
    return pressed;
}

}  // namespace zp
