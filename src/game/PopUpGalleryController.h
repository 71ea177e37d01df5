// The pop-up gallery's own controller: at its first step it registers the gallery camera for
// touches and clicks and copies one message box of each family out of its template file, then
// shows them one at a time as the scheduler shows modal boxes: the box with its text sized to it,
// until one of its buttons is pressed (a box without buttons stands for a few seconds, as a
// non-modal one does), then the next, round again after the last. The status label says which box
// stands and what was answered. A component on the gallery's root object; loaded from the scene
// file as "PopUpGalleryController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>
#include <vector>

namespace zp {

class Camera;
class ComponentLoaderRegistry;
class MenuMessageBox;
class TextureText2D3D;

class PopUpGalleryController : public CloneableComponent<PopUpGalleryController> {
public:
    static constexpr const char* d_TypeName = "PopUpGalleryController";
    static constexpr float d_UsableWidthFrac = 0.87f;

    PopUpGalleryController() = default;
    PopUpGalleryController(const PopUpGalleryController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_Camera;
    Handle<TextureText2D3D> m_StatusLabel;
    // Template files of the data folder ("templates/PopUpWithOKButton.tpl.json"), one a box shown.
    std::vector<std::string> m_BoxTemplates;
    // The text each box shows, by the same index ("#" breaks a line); a box past them gets its name.
    std::vector<std::string> m_BoxTexts;
    float m_SecondsWithoutButtons = 3.0f;

    int GetCurrentBoxIndex() const { return m_Current; }
    int GetNumBoxes() const { return static_cast<int>(m_Boxes.size()); }
    MenuMessageBox* GetBox(int index) const;
    const std::string& GetStatus() const { return m_Status; }

protected:
    void Update() override;

private:
    void Start();
    void Show(int index);
    void SetStatus(std::string status);

    bool m_Started = false;
    std::vector<Handle<MenuMessageBox>> m_Boxes;
    std::vector<std::string> m_BoxNames;
    int m_Current = -1;
    float m_ShownAtTime = 0.0f;
    std::string m_Status;
};

}  // namespace zp
