/*
 * Matches a button glyph to the input device by polling. TurnOnOffManually only starts or stops
 * Update; Update then decides in each frame whether the glyph shows, from the virtual mouse, and
 * which picture it has, from the last used device. m_MaterialCurrent remembers the index already
 * set, so material and scale are touched only when the device kind changes.
 */
#include "ui/buttons/MenuJoypadMarker.h"

#include "app/root/Engine.h"
#include "input/VirtualMouseComponent.h"
#include "ui/text/EButtonBrightnessChannels.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

int MenuJoypadMarker::GlyphIndexForDevice(JoypadManager::EDeviceTypes deviceType) {
    // The glyph tables are authored in this order, which is not the order of the device kinds.
    switch (deviceType) {
        case JoypadManager::EDeviceTypes::eGamepad:
            return 0;
        case JoypadManager::EDeviceTypes::eFireTvRemote:
            return 1;
        case JoypadManager::EDeviceTypes::eAndroidTVExtendedJoystick:
            return 2;
        case JoypadManager::EDeviceTypes::eKeyboard:
            return 3;
        case JoypadManager::EDeviceTypes::eNone:
            break;
    }
    return -1;
}

void MenuJoypadMarker::Awake() {
    m_TT = GetComponent<TextureText2D3D>();
    m_MaterialCurrent = -1;
    SetEnabled(false);
}

void MenuJoypadMarker::Update() {
    if (m_TT == nullptr) {
        return;
    }
    const VirtualMouseComponent* mouse = Engine::ms_VirtualMouse;
    if (mouse != nullptr && mouse->GetIsAwake()) {
        const JoypadManager* joypads = Engine::ms_JoypadManager.get();
        // Without a joypad manager the kind counts as eNone, which gives -1 and takes the early
        // return below.
        const int index = GlyphIndexForDevice(joypads != nullptr ? joypads->GetDeviceTypeLastUsed()
                                                                 : JoypadManager::EDeviceTypes::eNone);
        if (index < 0) {
            return;  // nothing used yet: the glyph stays as it is
        }
        if (index != m_MaterialCurrent) {
            // The same index picks both material and scale: a Fire TV remote gives 1, so material
            // 1 and scale entry 1.
            m_TT->SetMaterial(index, 0);
            m_TT->SetScaleFromTable(index);
            m_MaterialCurrent = index;
        }
        m_TT->TurnOnOffManually(true);
        return;
    }
    m_TT->TurnOnOffManually(false);
    // So that the next wake-up sets the current device's picture again.
    m_MaterialCurrent = -1;
}

void MenuJoypadMarker::TurnOnOffManually(bool bOn) {
    // The glyph goes off even when bOn is true; the next Update shows it if the virtual mouse is
    // awake.
    if (m_TT != nullptr) {
        m_TT->TurnOnOffManually(false);
    }
    SetEnabled(bOn);
}

void MenuJoypadMarker::SetVisibilty(bool visibleFlag) {
    if (m_TT != nullptr) {
        m_TT->SetVisible(visibleFlag);
    }
}

void MenuJoypadMarker::SetMasterAlpha(float alphaFrac) {
    if (m_TT != nullptr) {
        m_TT->SetMasterAlpha(alphaFrac);
    }
}

void MenuJoypadMarker::SetBrightness(float brightnessFrac) {
    if (m_TT != nullptr) {
        m_TT->SetBrightness(brightnessFrac, static_cast<int>(EButtonBrightnessChannels::eDefault));
    }
}

bool MenuJoypadMarker::IsCompletelyOff() const {
    // A marker without a widget counts as off.
    return m_TT == nullptr || m_TT->IsCompletelyOff();
}

void MenuJoypadMarker::Release() {
    // Stops the polling but, unlike TurnOnOffManually(false), leaves the glyph as it is.
    SetEnabled(false);
}

}  // namespace zp
