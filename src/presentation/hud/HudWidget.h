// What one head-up display widget shows: switched on, visible, clickable (or greyed out), its
// texts, mesh, colour, material values and the animation triggers it was sent, and, for a button,
// a press waiting to be read. The head-up display owns one per widget part and drives it. Bound
// to the part's object in the game scene (Bind), every call also goes to the real widget there
// (its TextureText2D3D or MenuButtonMesh, and its mesh renderer); unbound it only records, which
// is what tests of the display's logic read. A press can be posted as a touch would post it.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class MenuButtonMesh;
class MeshRenderer;
class SceneObject;
class TextureText2D3D;
class Transform;

class HudWidget {
public:
    explicit HudWidget(std::string name = {}) : m_Name(std::move(name)) {}

    const std::string& GetName() const { return m_Name; }

    // Binds to the real widget on object: its MenuButtonMesh if it has one, else its
    // TextureText2D3D, and its mesh renderer (material values). What was recorded so far is
    // applied to it at once, so a part bound late shows the same state. Null unbinds.
    void Bind(SceneObject* object);
    // Binds to the object at path below root (a Transform::Find path such as "ScoreBar/NameP1");
    // false, unbound, when root is null or nothing is found there.
    bool BindByPath(Transform* root, std::string_view path);
    bool IsBound() const { return m_Object != nullptr; }
    SceneObject* GetBoundObject() const { return m_Object; }
    TextureText2D3D* GetTextureText() const { return m_TextureText; }
    MenuButtonMesh* GetButton() const { return m_Button; }
    MeshRenderer* GetRenderer() const { return m_Renderer; }

    void TurnOnOffManually(bool on);
    bool IsOn() const { return m_On; }
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    // On and visible: what a person would see.
    bool IsShowing() const { return m_On && m_Visible; }
    void SetClickableState(bool clickable, bool greyedOutWhenNotClickable);
    bool IsClickable() const { return m_Clickable; }
    bool IsGreyedOut() const { return m_GreyedOut; }

    void SetText(int index, std::string text);
    std::string GetText(int index = 0) const;
    void SetMesh(int meshIndex);
    int GetMesh() const { return m_MeshIndex; }
    // A float of the part's material ("_FillFrac" ...).
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& value) { m_Vectors[name] = value; }
    Vector4 GetVector(const std::string& name) const;
    // The colour of the part's first material (white until set).
    void SetColour(const Color& colour);
    const Color& GetColour() const { return m_Colour; }

    // An animator trigger (earlier triggers reset), or for a button a cameo trigger.
    void Trigger(const std::string& triggerName);
    // Every layer of a button's animators; a text widget's "Stop".
    void StopAllAnimations();
    const std::vector<std::string>& GetTriggers() const { return m_Triggers; }
    // The last trigger sent, empty when none.
    std::string GetLastTrigger() const;

    // A touch on the button at (xFrac, yFrac) of its face (0..1, 0.5 the centre). Refused (false)
    // while the button is not showing; a press that is not read stays until it is. On a bound
    // button it is the real button's scripted press.
    bool Press(float xFrac = 0.5f, float yFrac = 0.5f);
    // Reads and clears the waiting press (a posted one, or the bound button's own); a press on a
    // button that is not clickable or not showing when read is dropped.
    bool HasButtonBeenPressed();
    float GetButtonPressedXFrac() const { return m_PressXFrac; }
    float GetButtonPressedYFrac() const { return m_PressYFrac; }

    static constexpr const char* d_StopTrigger = "Stop";

private:
    void ApplyRecorded();

    std::string m_Name;
    SceneObject* m_Object = nullptr;
    TextureText2D3D* m_TextureText = nullptr;
    MenuButtonMesh* m_Button = nullptr;
    MeshRenderer* m_Renderer = nullptr;
    Color m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_ColourSet = false;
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
