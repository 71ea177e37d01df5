/*
 * Sets up scrolling help text at the first update and afterwards keeps a page counter in step with
 * it. Control enters through Update, which runs the one-time setup and then compares the counter
 * text at each step. In the setup, the pool is filled and handed to the scroller before the
 * widgets are turned on, because the scroller's pages are built from pooled blocks. A missing
 * reference or an unreadable template leaves out its own part, and the rest of the setup goes on.
 */
#include "game/HelpPagesController.h"

#include "app/globals/GameSettings.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "input/TouchScreen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"
#include "screens/text/MenuTextScrollerTemplates.h"
#include "ui/text/ISwitchable.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>

namespace zp {

// Copies the editor data but neither m_TurnedOn nor m_PageText, so a clone goes through the setup
// itself at its own first update.
HelpPagesController::HelpPagesController(const HelpPagesController& other)
    : CloneableComponent<HelpPagesController>(other),
      m_Camera(other.m_Camera),
      m_Scroller(other.m_Scroller),
      m_ObjectPool(other.m_ObjectPool),
      m_BlockTemplates(other.m_BlockTemplates),
      m_ParameterString(other.m_ParameterString),
      m_PageLabel(other.m_PageLabel) {}

void HelpPagesController::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
    m_Scroller = map.Map(m_Scroller);
    m_ObjectPool = map.Map(m_ObjectPool);
    m_PageLabel = map.Map(m_PageLabel);
}

void HelpPagesController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<HelpPagesController> table = [] {
        using R = HelpPagesController;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera, true);
        SceneReferenceFields::Component(t, "m_Scroller", &R::m_Scroller, true);
        SceneReferenceFields::Component(t, "m_ObjectPool", &R::m_ObjectPool, true);
        SceneReferenceFields::TemplatePathList(t, "m_BlockTemplates", &R::m_BlockTemplates, true);
        t.String("m_ParameterString", &R::m_ParameterString);
        // Without the closing true that the other references carry, so a scene may leave the page
        // label out.
        SceneReferenceFields::Component(t, "m_PageLabel", &R::m_PageLabel);
        return t;
    }();
    registry.Add<HelpPagesController>(d_TypeName, table);
}

void HelpPagesController::TurnOnHelpPages() {
    if (Camera* camera = m_Camera.Get(); camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
    }
    World& world = GetSceneObject().GetWorld();
    ObjectPool* pool = m_ObjectPool.Get();
    for (const std::string& path : m_BlockTemplates) {
        // The try stands inside the loop so that one bad template file is logged and the following
        // ones are still loaded.
        try {
            const SceneFile file(GameSettings::ShippedDataFolder() / path, GameSettings::ShippedDataFolder());
            SceneObject& blockTemplate = file.BuildTemplate(world, SceneFileComponents::Get());
            if (pool != nullptr) {
                pool->AddToPoolIfLessThen(blockTemplate, d_BlocksPerTemplate, false);
            }
        } catch (const std::exception& error) {
            Log::Error("Help pages: " + path + ": " + error.what());
        }
    }
    MenuTextScrollerTemplates* scroller = m_Scroller.Get();
    if (scroller != nullptr) {
        scroller->SetObjectPool(pool);
    }
    // As the help screen is turned on: every switchable widget of the tree, in hierarchy order,
    // with the screen's parameter string.
    for (ISwitchable* widget : GetComponentsInChildren<ISwitchable>()) {
        widget->TurnOnOff(true, m_ParameterString);
    }
}

void HelpPagesController::ShowPage() {
    const MenuTextScrollerTemplates* scroller = m_Scroller.Get();
    if (scroller == nullptr) {
        return;
    }
    // The scroller counts pages from 0 and the label from 1: current page 0 with 3 pages gives
    // "Page 1 of 3".
    std::string text = "Page " + std::to_string(scroller->GetPageNumberCurrent() + 1) + " of " +
                       std::to_string(scroller->m_ButtonNumberOfPages);
    // Runs at every update, so the label is given new text only when the page or the page count
    // has changed.
    if (text == m_PageText) {
        return;
    }
    m_PageText = std::move(text);
    if (TextureText2D3D* label = m_PageLabel.Get()) {
        label->SetText(m_PageText, true);
    }
}

void HelpPagesController::Update() {
    if (!m_TurnedOn) {
        // Set before the call, so the setup is not entered a second time even if it is left early
        // by an exception.
        m_TurnedOn = true;
        TurnOnHelpPages();
    }
    ShowPage();
}

}  // namespace zp
