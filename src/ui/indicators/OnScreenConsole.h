// A debug console of the last lines printed (Engine::ms_OnScreenConsole, only when the engine has a
// console object): a text over a background, the oldest lines dropped once there are more than
// it shows. A component on its object.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/ISwitchable.h"

#include <string>
#include <string_view>

namespace zp {

class TextureText2D3D;

class OnScreenConsole : public CloneableComponent<OnScreenConsole>, public ISwitchable {
public:
    static constexpr const char* d_Banner = "--- Console ---##";

    OnScreenConsole() = default;
    OnScreenConsole(const OnScreenConsole& other);
    void RemapReferences(const CloneMap& map) override;

    // Editor data.
    Handle<TextureText2D3D> m_TextTT;
    Handle<TextureText2D3D> m_TextureTT;
    int m_NumberOfLinesDisplayed = 46;

    // Clears the text and turns the text and background on or off.
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    // New lines become "#" line breaks and the text ends with one.
    void Print(std::string_view text);
    int GetNumberOfLines() const { return m_iNumberOfLines; }

protected:
    void Awake() override;

private:
    int m_iNumberOfLines = 0;
};

}  // namespace zp
