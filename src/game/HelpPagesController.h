// The help pages' own controller: at its first step it puts the block templates of the scrolling
// text pages (shipped template files) into the scene's object pool, registers the menu camera for
// touches and clicks and turns on every widget of its tree with its parameter string, as the help
// screen is turned on ("Language=eEnglish"); then it shows which page the scroller is on. A
// component on the help pages' root object; loaded from the scene file as "HelpPagesController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>
#include <vector>

namespace zp {

class Camera;
class ComponentLoaderRegistry;
class MenuTextScrollerTemplates;
class ObjectPool;
class TextureText2D3D;

class HelpPagesController : public CloneableComponent<HelpPagesController> {
public:
    static constexpr const char* d_TypeName = "HelpPagesController";
    static constexpr const char* d_ParameterStringDefault = "Language=eEnglish";
    // Copies of each block template made before the first page is built.
    static constexpr int d_BlocksPerTemplate = 8;

    HelpPagesController() = default;
    HelpPagesController(const HelpPagesController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_Camera;
    Handle<MenuTextScrollerTemplates> m_Scroller;
    Handle<ObjectPool> m_ObjectPool;
    // Shipped template files "templates/<Name>.tpl.json", each put into the pool under its name.
    std::vector<std::string> m_BlockTemplates;
    std::string m_ParameterString = d_ParameterStringDefault;
    Handle<TextureText2D3D> m_PageLabel;  // optional: "Page n of N"

    bool HasTurnedOn() const { return m_TurnedOn; }
    const std::string& GetPageText() const { return m_PageText; }

protected:
    void Update() override;

private:
    void TurnOnHelpPages();
    void ShowPage();

    bool m_TurnedOn = false;
    std::string m_PageText;
};

}  // namespace zp
