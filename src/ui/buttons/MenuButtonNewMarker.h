// The count badge of new items on a mesh button: hidden at 0, the number otherwise. A component
// on the badge object under the button, driven by the button; its elements (text and texture
// widgets of the object and its children) fade by themselves.
#pragma once

#include "platform/scene/Component.h"
#include "ui/text/ISwitchable.h"

#include <string>
#include <vector>

namespace zp {

class TextureText2D3D;

class MenuButtonNewMarker : public CloneableComponent<MenuButtonNewMarker>, public ISwitchable {
public:
    static constexpr const char* d_NumberElementName = "NewMarkerText";

    MenuButtonNewMarker() = default;
    MenuButtonNewMarker(const MenuButtonNewMarker& other) : CloneableComponent(other) {}

    // A count of 0 or less hides the badge; a count already shown changes nothing.
    void SetNewMarkerNum(int num);
    // Turning on shows nothing by itself (only a count does); turning off forgets the count.
    void TurnOnOffManually(bool bOn);
    void TurnOnOff(bool bOn, const std::string& parameterString) override;

    int GetNumCurrent() const { return m_NumCurrent; }
    const std::vector<TextureText2D3D*>& GetTTs() const { return m_TTs; }
    int GetTextTTIndex() const { return m_TextTTIndex; }

protected:
    void Awake() override;

private:
    std::vector<TextureText2D3D*> m_TTs;
    int m_TextTTIndex = -1;
    int m_NumCurrent = -1;
};

}  // namespace zp
