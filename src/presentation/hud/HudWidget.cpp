/*
 * Keeps a record of the state a display part should show and mirrors it to the scene components
 * the part is bound to. Setters write the record whether or not anything is bound, and getters
 * answer from it, not from the component. Bind looks the components up and then replays the record
 * through the same setters. Forwarding favours the button, then the text widget, then the bare
 * renderer. Presses run the other way, from a posted press or the real button to
 * HasButtonBeenPressed.
 */
#include "presentation/hud/HudWidget.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

namespace {

// The material a value goes to: the text widget's own copy, else the first texture's of a button,
// else the renderer's own copy.
std::shared_ptr<Material> PartMaterial(TextureText2D3D* text, MenuButtonMesh* button, MeshRenderer* renderer) {
    if (text != nullptr) {
        return text->GetMaterial();
    }
    if (button != nullptr) {
        // A button can return no materials for index 0; the null result then makes the callers
        // skip the write.
        std::vector<std::shared_ptr<Material>> materials = button->GetTextureMaterials(0);
        return materials.empty() ? nullptr : materials.front();
    }
    return renderer != nullptr ? renderer->GetMaterial() : nullptr;
}

}  // namespace

void HudWidget::Bind(SceneObject* object) {
    // These are plain pointers that own nothing, so they hold good only while the object and its
    // components live; Bind(nullptr) clears all four.
    m_Object = object;
    m_Button = object != nullptr ? object->GetComponent<MenuButtonMesh>() : nullptr;
    // Looked up only when there is no button, so m_Button and m_TextureText are never both set.
    m_TextureText = object != nullptr && m_Button == nullptr ? object->GetComponent<TextureText2D3D>() : nullptr;
    m_Renderer = object != nullptr ? object->GetComponent<MeshRenderer>() : nullptr;
    ApplyRecorded();
}

bool HudWidget::BindByPath(Transform* root, std::string_view path) {
    Transform* found = root != nullptr ? root->Find(path) : nullptr;
    // A failed lookup still goes through Bind, so an earlier binding is dropped rather than left
    // in place.
    Bind(found != nullptr ? &found->GetSceneObject() : nullptr);
    return IsBound();
}

void HudWidget::ApplyRecorded() {
    if (!IsBound()) {
        return;
    }
    // SetText and SetFloat write back to the map being walked here, which is harmless because the
    // key already exists and nothing is inserted.
    for (const auto& [index, text] : m_Texts) {
        SetText(index, text);
    }
    // Index 0 is also the unset value, so it is not replayed and the part keeps the mesh it has.
    if (m_MeshIndex != 0) {
        SetMesh(m_MeshIndex);
    }
    for (const auto& [name, value] : m_Floats) {
        SetFloat(name, value);
    }
    // Without a recorded colour the part keeps its own instead of turning the default white.
    if (m_ColourSet) {
        SetColour(m_Colour);
    }
    if (m_Button != nullptr) {
        m_Button->SetClickableState(m_Clickable, m_GreyedOut);
    }
    // Off is how a widget wakes; only an on part needs switching.
    if (m_On) {
        TurnOnOffManually(true);
    }
    // Runs even for a part that is off, so a bare renderer left enabled in the scene is disabled
    // here.
    SetVisible(m_Visible);
}

void HudWidget::TurnOnOffManually(bool on) {
    m_On = on;
    if (m_Button != nullptr) {
        m_Button->TurnOnOffManually(on, {});
    } else if (m_TextureText != nullptr) {
        m_TextureText->TurnOnOffManually(on);
    } else if (m_Renderer != nullptr) {
        // A renderer has one enabled flag for two states, so it takes both: on with visible false
        // stays disabled until SetVisible(true) finds m_On set.
        m_Renderer->SetEnabled(on && m_Visible);
    }
}

void HudWidget::SetVisible(bool visible) {
    m_Visible = visible;
    if (m_Button != nullptr) {
        m_Button->SetVisible(visible);
    } else if (m_TextureText != nullptr) {
        m_TextureText->SetVisible(visible);
    } else if (m_Renderer != nullptr) {
        m_Renderer->SetEnabled(m_On && visible);
    }
}

void HudWidget::SetClickableState(bool clickable, bool greyedOutWhenNotClickable) {
    m_Clickable = clickable;
    // Grey is recorded only for a part that cannot be clicked: (false, true) gives true, (true,
    // true) gives false.
    m_GreyedOut = !clickable && greyedOutWhenNotClickable;
    if (m_Button != nullptr) {
        m_Button->SetClickableState(clickable, greyedOutWhenNotClickable);
    }
}

void HudWidget::SetText(int index, std::string text) {
    if (m_Button != nullptr) {
        m_Button->SetText(text, index);
    } else if (m_TextureText != nullptr && index == 0) {
        m_TextureText->SetText(text);
    }
    // Moved last because the calls above still read text. An index other than 0 on a text widget
    // is only recorded.
    m_Texts[index] = std::move(text);
}

std::string HudWidget::GetText(int index) const {
    const auto it = m_Texts.find(index);
    return it == m_Texts.end() ? std::string() : it->second;
}

void HudWidget::SetMesh(int meshIndex) {
    m_MeshIndex = meshIndex;
    if (m_Button != nullptr) {
        m_Button->SetMesh(meshIndex, 0);
    } else if (m_TextureText != nullptr) {
        m_TextureText->SetMesh(meshIndex);
    }
}

void HudWidget::SetFloat(const std::string& name, float value) {
    m_Floats[name] = value;
    if (std::shared_ptr<Material> material = PartMaterial(m_TextureText, m_Button, m_Renderer)) {
        material->SetFloat(name, value);
    }
}

float HudWidget::GetFloat(const std::string& name) const {
    const auto it = m_Floats.find(name);
    return it == m_Floats.end() ? 0.0f : it->second;
}

Vector4 HudWidget::GetVector(const std::string& name) const {
    const auto it = m_Vectors.find(name);
    return it == m_Vectors.end() ? Vector4() : it->second;
}

void HudWidget::SetColour(const Color& colour) {
    m_Colour = colour;
    m_ColourSet = true;
    if (m_TextureText != nullptr) {
        // The text widget takes the colour through its own setter, so PartMaterial is asked below
        // without a text.
        m_TextureText->SetColour(colour);
    } else if (std::shared_ptr<Material> material = PartMaterial(nullptr, m_Button, m_Renderer)) {
        material->m_Color = colour;
    }
}

void HudWidget::Trigger(const std::string& triggerName) {
    // Triggers are kept as a log and not replayed by ApplyRecorded, so a part bound later does not
    // play earlier ones.
    m_Triggers.push_back(triggerName);
    if (m_Button != nullptr) {
        m_Button->CameoTrigger(triggerName, true, -1, {}, {}, 0.0f);
    } else if (m_TextureText != nullptr) {
        m_TextureText->StartAnimatorState(triggerName, true, -1);
    }
}

std::string HudWidget::GetLastTrigger() const {
    return m_Triggers.empty() ? std::string() : m_Triggers.back();
}

void HudWidget::StopAllAnimations() {
    m_Triggers.emplace_back(d_StopTrigger);
    if (m_Button != nullptr) {
        m_Button->CameoStop(std::nullopt);
    } else if (m_TextureText != nullptr) {
        m_TextureText->StartAnimatorState(d_StopTrigger, true, -1);
    }
}

bool HudWidget::Press(float xFrac, float yFrac) {
    if (!IsShowing()) {
        return false;
    }
    if (m_Button != nullptr) {
        // The press is left with the button and m_PressWaiting stays untouched, so
        // HasButtonBeenPressed collects it from there.
        m_Button->Press(xFrac, yFrac);
        return true;
    }
    m_PressWaiting = true;
    m_PressXFrac = xFrac;
    m_PressYFrac = yFrac;
    return true;
}

bool HudWidget::HasButtonBeenPressed() {
    bool pressed = m_PressWaiting;
    // Cleared before the checks below, so a press refused now cannot surface later when the part
    // becomes clickable.
    m_PressWaiting = false;
    if (m_Button != nullptr && m_Button->HasButtonBeenPressed()) {
        // The real button's position replaces that of a posted press when both are waiting, and
        // the two count as one press.
        m_PressXFrac = m_Button->GetButtonPressedXFrac();
        m_PressYFrac = m_Button->GetButtonPressedYFrac();
        pressed = true;
    }
    return pressed && m_Clickable && IsShowing();
}

}  // namespace zp
