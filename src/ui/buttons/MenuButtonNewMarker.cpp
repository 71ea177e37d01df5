/*
 * Shows a count on the badge's widgets by switching them all together, with m_NumCurrent
 * remembering the last count so that repeated calls cost nothing.
 */
#include "ui/buttons/MenuButtonNewMarker.h"

#include "ui/text/TextureText2D3D.h"

namespace zp {

void MenuButtonNewMarker::Awake() {
    m_TTs = GetComponentsInChildren<TextureText2D3D>();
    m_TextTTIndex = -1;
    for (std::size_t i = 0; i < m_TTs.size(); ++i) {
        if (m_TTs[i]->GetName() == d_NumberElementName) {
            m_TextTTIndex = static_cast<int>(i);
            break;
        }
    }
    // No real count is -1, so even a first count of 0 gets past the equality test and switches the
    // widgets off.
    m_NumCurrent = -1;
    SetEnabled(false);
}

void MenuButtonNewMarker::SetNewMarkerNum(int num) {
    if (num == m_NumCurrent) {
        return;
    }
    m_NumCurrent = num;
    if (num <= 0) {
        for (TextureText2D3D* tt : m_TTs) {
            tt->TurnOnOffManually(false);
        }
        return;
    }
    if (m_TextTTIndex >= 0) {
        m_TTs[static_cast<std::size_t>(m_TextTTIndex)]->SetText(std::to_string(num), true);
    }
    for (TextureText2D3D* tt : m_TTs) {
        tt->TurnOnOffManually(true);
    }
}

void MenuButtonNewMarker::TurnOnOffManually(bool bOn) {
    if (bOn) {
        return;
    }
    // Forgetting the count lets the same number show again: after 3, off, 3, the second 3 is not
    // taken as unchanged.
    m_NumCurrent = -1;
    for (TextureText2D3D* tt : m_TTs) {
        tt->TurnOnOffManually(false);
    }
}

void MenuButtonNewMarker::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    TurnOnOffManually(bOn);
}

}  // namespace zp
