// The widget gallery's own controller: at its first step it registers the gallery camera for
// touches and clicks and turns on every widget of its tree, then each frame polls its buttons as a
// front-end controller would. The colour button steps its own picture through its colour table
// and the status label says what was pressed last (a toggle with its state) and follows the
// slider while it is dragged. A component on the gallery's root object; loaded from the scene file as
// "WidgetGalleryController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>
#include <vector>

namespace zp {

class Camera;
class ComponentLoaderRegistry;
class MenuButtonMesh;
class MenuSlider;
class TextureText2D3D;

class WidgetGalleryController : public CloneableComponent<WidgetGalleryController> {
public:
    static constexpr const char* d_TypeName = "WidgetGalleryController";

    WidgetGalleryController() = default;
    WidgetGalleryController(const WidgetGalleryController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_Camera;
    Handle<MenuButtonMesh> m_ColourButton;
    int m_ColourCount = 1;  // entries of the colour button's colour table it steps through
    Handle<TextureText2D3D> m_StatusLabel;
    Handle<MenuSlider> m_Slider;

    int GetColourIndex() const { return m_ColourIndex; }
    const std::string& GetStatus() const { return m_Status; }

protected:
    void Update() override;

private:
    void TurnOnEverything();
    void SetStatus(std::string status);

    bool m_Started = false;
    int m_ColourIndex = 0;
    std::string m_Status;
    std::vector<MenuButtonMesh*> m_Buttons;
};

}  // namespace zp
