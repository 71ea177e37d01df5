/*
 * Shows a tree of widgets and reports on a label what is done with them. The first Update turns
 * the tree on and collects its mesh buttons; later ones poll those buttons, then the slider.
 * Reports all go through SetStatus, so the last one in a frame stays, and a dragged slider wins
 * over a button pressed in the same frame.
 */
#include "game/WidgetGalleryController.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/buttons/MenuButtonMeshToggleBase.h"
#include "ui/buttons/MenuSlider.h"
#include "ui/text/ISwitchable.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>

namespace zp {

// Copies the editor data only. The button list, colour index and status start afresh, so a clone
// gathers buttons from its own tree.
WidgetGalleryController::WidgetGalleryController(const WidgetGalleryController& other)
    : CloneableComponent<WidgetGalleryController>(other),
      m_Camera(other.m_Camera),
      m_ColourButton(other.m_ColourButton),
      m_ColourCount(other.m_ColourCount),
      m_StatusLabel(other.m_StatusLabel),
      m_Slider(other.m_Slider) {}

void WidgetGalleryController::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
    m_ColourButton = map.Map(m_ColourButton);
    m_StatusLabel = map.Map(m_StatusLabel);
    m_Slider = map.Map(m_Slider);
}

void WidgetGalleryController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<WidgetGalleryController> table = [] {
        using R = WidgetGalleryController;
        FieldTable<R> t;
        // The count is the divisor of the colour step in Update, so its range starts at 1 and not
        // 0.
        t.Int("m_ColourCount", &R::m_ColourCount, false, 1, 64);
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera, true);
        SceneReferenceFields::Component(t, "m_ColourButton", &R::m_ColourButton, true);
        SceneReferenceFields::Component(t, "m_StatusLabel", &R::m_StatusLabel);
        SceneReferenceFields::Component(t, "m_Slider", &R::m_Slider);
        return t;
    }();
    registry.Add<WidgetGalleryController>(d_TypeName, table);
}

void WidgetGalleryController::TurnOnEverything() {
    if (Camera* camera = m_Camera.Get(); camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
    }
    // As a menu screen does: every switchable widget of the tree, in hierarchy order.
    for (ISwitchable* widget : GetComponentsInChildren<ISwitchable>()) {
        widget->TurnOnOff(true, {});
    }
    // Gathered once: a button added to the tree later is not polled.
    m_Buttons = GetComponentsInChildren<MenuButtonMesh>();
    SetStatus("Press a button");
}

// Skips a repeated text, which matters while a held slider reports the same percentage frame after
// frame.
void WidgetGalleryController::SetStatus(std::string status) {
    if (status == m_Status) {
        return;
    }
    m_Status = std::move(status);
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->SetText(m_Status, true);
    }
}

void WidgetGalleryController::Update() {
    if (!m_Started) {
        m_Started = true;
        TurnOnEverything();
        return;
    }
    for (MenuButtonMesh* button : m_Buttons) {
        if (!button->HasButtonBeenPressed()) {
            continue;
        }
        // Tested before the toggle case, so the colour button steps its colour even if it is a
        // toggle too.
        if (button == m_ColourButton.Get()) {
            // Wraps at the count: with 3 colours the index goes 0, 1, 2, 0. With the default count
            // of 1 it stays at 0.
            m_ColourIndex = (m_ColourIndex + 1) % m_ColourCount;
            button->SetMaterialColour(m_ColourIndex, 0, 0);
            SetStatus("Colour " + std::to_string(m_ColourIndex));
        } else if (auto* toggle = dynamic_cast<MenuButtonMeshToggleBase*>(button)) {
            // A toggle with no text at index 0 is reported by its name alone.
            SetStatus(toggle->GetName() + " " + toggle->GetText(0).value_or(""));
        } else {
            SetStatus("Pressed " + button->GetName());
        }
    }
    if (MenuSlider* slider = m_Slider.Get()) {
        // GetPositionFrac sets grab besides returning the fraction. Only a drag that starts or
        // goes on is reported, so a slider at rest does not overwrite the last button's status.
        ISliderView::ESliderGrabStatus grab = ISliderView::ESliderGrabStatus::eNone;
        const float fraction = slider->GetPositionFrac(grab);
        if (grab == ISliderView::ESliderGrabStatus::eGrab_Start || grab == ISliderView::ESliderGrabStatus::eGrab_Held) {
            // Adding a half before the floor rounds to the nearest whole: 0.426 becomes 42.6, then
            // 43.1, and shows as 43 %.
            SetStatus("Slider " + std::to_string(static_cast<int>(std::floor(0.5f + fraction * 100.0f))) + " %");
        }
    }
}

}  // namespace zp
