// What one head-up display widget shows: switched on, visible, clickable (or greyed out), its
// texts, mesh, material values and the animation triggers it was sent, and, for a button, a press
// waiting to be read. The head-up display owns one per widget and drives it; tests and the
// headless program read it, and a press can be posted as a touch would post it.
#pragma once

#include "platform/math/Vector4.h"

#include <map>
#include <string>
#include <vector>

namespace zp {

class HudWidget {
public:
    explicit HudWidget(std::string name = {}) : m_Name(std::move(name)) {}

    const std::string& GetName() const { return m_Name; }

    void TurnOnOffManually(bool on) { m_On = on; }
    bool IsOn() const { return m_On; }
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }
    // On and visible: what a person would see.
    bool IsShowing() const { return m_On && m_Visible; }
    void SetClickableState(bool clickable, bool greyedOutWhenNotClickable);
    bool IsClickable() const { return m_Clickable; }
    bool IsGreyedOut() const { return m_GreyedOut; }

    void SetText(int index, std::string text) { m_Texts[index] = std::move(text); }
    std::string GetText(int index = 0) const;
    void SetMesh(int meshIndex) { m_MeshIndex = meshIndex; }
    int GetMesh() const { return m_MeshIndex; }
    void SetFloat(const std::string& name, float value) { m_Floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& value) { m_Vectors[name] = value; }
    Vector4 GetVector(const std::string& name) const;

    void Trigger(const std::string& triggerName) { m_Triggers.push_back(triggerName); }
    void StopAllAnimations() { m_Triggers.push_back(d_StopTrigger); }
    const std::vector<std::string>& GetTriggers() const { return m_Triggers; }
    // The last trigger sent, empty when none.
    std::string GetLastTrigger() const;

    // A touch on the button at (xFrac, yFrac) of its face (0..1, 0.5 the centre). Refused (false)
    // while the button is not showing; a press that is not read stays until it is.
    bool Press(float xFrac = 0.5f, float yFrac = 0.5f);
    // Reads and clears the waiting press; a press on a button that is not clickable when read
    // is dropped.
    bool HasButtonBeenPressed();
    float GetButtonPressedXFrac() const { return m_PressXFrac; }
    float GetButtonPressedYFrac() const { return m_PressYFrac; }

    static constexpr const char* d_StopTrigger = "Stop";

private:
    std::string m_Name;
    bool m_On = false;
    bool m_Visible = false;
    bool m_Clickable = false;
    bool m_GreyedOut = false;
    bool m_PressWaiting = false;
    float m_PressXFrac = 0.5f;
    float m_PressYFrac = 0.5f;
    int m_MeshIndex = 0;
    std::map<int, std::string> m_Texts;
    std::map<std::string, float> m_Floats;
    std::map<std::string, Vector4> m_Vectors;
    std::vector<std::string> m_Triggers;
};

}  // namespace zp
