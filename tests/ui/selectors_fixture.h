// The widget fixture with what the selectors need besides: the animation step (their presses
// step the value at an event of their press animation), the persistent root "GameEngine" with the
// engine-wide pools (the carousel's items and the meshes its pictures swap come from them), the
// game's scene-file loaders, and copies of the shipped selector templates placed on the 800 x 600
// touch screen and switched on as their screen would switch them.
#pragma once

#include "ui/widgets_fixture.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "platform/anim/Animator.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/decorations/DecorationContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/selectors/SelectorContentLoaders.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"
#include "ui/text/TextContentLoaders.h"

#include <filesystem>
#include <string>

namespace zp::test {

class SelectorFixture : public WidgetFixture {
protected:
    // Menu units to pixels: a template's arrow 0.3 units from its centre lands 150 pixels away.
    static constexpr float d_Scale = 500.0f;
    static constexpr float d_CentreX = 400.0f;
    static constexpr float d_CentreY = 300.0f;

    SelectorFixture() {
        AnimationSystem::Attach(m_Runtime);
        m_EngineRoot = &CreateObject("GameEngine");
        m_SavedObjectPool = Engine::ms_ObjectPoolEngine;
        m_SavedMeshPool = Engine::ms_MeshPoolEngine;
        m_SavedMaterialPool = Engine::ms_MaterialPoolEngine;
        Engine::ms_ObjectPoolEngine = &m_EngineRoot->AddComponent<ObjectPool>();
        Engine::ms_MeshPoolEngine = &m_EngineRoot->AddComponent<MeshPool>();
        Engine::ms_MaterialPoolEngine = &m_EngineRoot->AddComponent<MaterialPool>();
        PlatformSceneComponents::Register(m_Registry);
        EffectsContentLoaders::Register(m_Registry);
        TextContentLoaders::Register(m_Registry);
        ButtonContentLoaders::Register(m_Registry);
        SelectorContentLoaders::Register(m_Registry);
        DecorationContentLoaders::Register(m_Registry);
    }
    ~SelectorFixture() override {
        m_Runtime.GetWorld().DestroyAll();
        Engine::ms_ObjectPoolEngine = m_SavedObjectPool;
        Engine::ms_MeshPoolEngine = m_SavedMeshPool;
        Engine::ms_MaterialPoolEngine = m_SavedMaterialPool;
    }

    static std::filesystem::path DataFolder() { return std::filesystem::path(ZP_SOURCE_DIR) / "data"; }

    // A copy of a shipped template under the engine root, centred on the screen at d_Scale.
    SceneObject& Instantiate(const std::string& templateName) {
        SceneFile file(DataFolder() / "templates" / (templateName + ".tpl.json"), DataFolder());
        SceneObject& original = file.BuildTemplate(m_Runtime.GetWorld(), m_Registry);
        SceneObject& copy = m_Runtime.GetWorld().Instantiate(original, &m_EngineRoot->GetTransform());
        copy.GetTransform().SetPosition({d_CentreX, d_CentreY, 0.0f});
        copy.GetTransform().SetLocalScale({d_Scale, d_Scale, 1.0f});
        return copy;
    }
    // Where a part of the copy is on the screen, in pixels.
    static Vector3 PixelOf(const SceneObject& object) { return object.GetTransform().GetPosition(); }

    // What a screen does: every switchable widget of the tree, in hierarchy order.
    void SwitchScreen(SceneObject& root, bool bOn, const std::string& parameters = {}) {
        for (ISwitchable* widget : root.GetComponentsInChildren<ISwitchable>(true)) {
            widget->TurnOnOff(bOn, parameters);
        }
    }
    // What a screen does when a pop-up pauses it: every pausable widget of the tree.
    void PauseScreen(SceneObject& root, bool pauseFlag) {
        for (IPausable* widget : root.GetComponentsInChildren<IPausable>(true)) {
            widget->Pause("PopUp", pauseFlag);
        }
    }
    void TurnOnAndSettle(SceneObject& root, const std::string& parameters = {}) {
        SwitchScreen(root, true, parameters);
        FramesFor(0.5);
    }

    // A tap on the object's middle, then the frames the press animation takes to reach its event.
    void TapOn(const SceneObject& object) {
        const Vector3 at = PixelOf(object);
        Tap(at.x, at.y);
        FramesFor(0.3);
    }

    ComponentLoaderRegistry m_Registry;
    SceneObject* m_EngineRoot = nullptr;

private:
    ObjectPool* m_SavedObjectPool = nullptr;
    MeshPool* m_SavedMeshPool = nullptr;
    MaterialPool* m_SavedMaterialPool = nullptr;
};

}  // namespace zp::test
