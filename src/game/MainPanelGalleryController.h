// The main panel's gallery controller: at its first step it copies the shipped panel template
// under its object and turns the panel on, as the front-end controller does; then every few
// seconds it plays one of the panel's changes in turn (coins earned with the highlight ring, coins
// spent, a rank up, a new tint) and shows the last panel button pressed. A component on the
// gallery's root object; loaded from the scene file as "MainPanelGalleryController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>

namespace zp {

class ComponentLoaderRegistry;
class MenuMainPanel;
class TextureText2D3D;

class MainPanelGalleryController : public CloneableComponent<MainPanelGalleryController> {
public:
    static constexpr const char* d_TypeName = "MainPanelGalleryController";
    static constexpr int d_CoinsEarned = 250;
    static constexpr int d_CoinsSpent = 100;
    static constexpr float d_TintChangeSeconds = 1.0f;

    MainPanelGalleryController() = default;
    MainPanelGalleryController(const MainPanelGalleryController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    std::string m_Template;  // "templates/<Name>.tpl.json"
    float m_CycleSeconds = 6.0f;
    Handle<TextureText2D3D> m_StatusLabel;

    MenuMainPanel* GetPanel() const { return m_Panel; }
    int GetCycleIndex() const { return m_CycleIndex; }
    const std::string& GetStatus() const { return m_Status; }

protected:
    void Update() override;

private:
    void Build();
    void NextInCycle();
    void SetStatus(std::string status);

    bool m_Built = false;
    MenuMainPanel* m_Panel = nullptr;
    int m_CycleIndex = -1;
    float m_CycleTime = 0.0f;
    std::string m_Status;
};

}  // namespace zp
