// The glyph of the joypad or remote button that presses a mesh button: shown only while the
// virtual mouse is awake, its material and scale following the kind of device used last. A
// component on the glyph's text and texture widget under the button; the button enables it
// while the button is on.
#pragma once

#include "input/JoypadManager.h"
#include "platform/scene/Component.h"

namespace zp {

class TextureText2D3D;

class MenuJoypadMarker : public CloneableComponent<MenuJoypadMarker> {
public:
    MenuJoypadMarker() = default;
    MenuJoypadMarker(const MenuJoypadMarker& other) : CloneableComponent(other) {}

    // The glyph's material and scale table index for a device kind; -1 for none.
    static int GlyphIndexForDevice(JoypadManager::EDeviceTypes deviceType);

    // The glyph goes off; the per-frame step runs exactly while bOn.
    void TurnOnOffManually(bool bOn);
    void SetVisibilty(bool visibleFlag);
    void SetMasterAlpha(float alphaFrac);
    void SetBrightness(float brightnessFrac);
    bool IsCompletelyOff() const;
    void Release();

    TextureText2D3D* GetTT() const { return m_TT; }
    int GetMaterialCurrent() const { return m_MaterialCurrent; }

protected:
    void Awake() override;
    void Update() override;

private:
    TextureText2D3D* m_TT = nullptr;
    int m_MaterialCurrent = -1;
};

}  // namespace zp
