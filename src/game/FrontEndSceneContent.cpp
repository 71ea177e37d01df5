/*
 * Loads the menu scene and its page blocks into stored templates, then makes a fresh copy of the
 * scene on each build. Build calls BuildTemplates first and stops if that fails; the handles kept
 * there let later builds skip reading the files. Each copy is then wired in order: its pool is
 * found among the copied roots, the blocks are added to it, and it is handed to the text scrollers
 * while the cameras go to the touch screen.
 */
#include "game/FrontEndSceneContent.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "input/TouchScreen.h"
#include "platform/content/ContentError.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/SceneFile.h"
#include "screens/text/MenuTextScrollerTemplates.h"

#include <array>
#include <utility>

namespace zp {

namespace {

// The page blocks of the help screen's scroller, taken from the scene's pool by these names.
constexpr std::array<const char*, 4> d_BlockTemplateNames = {
    MenuTextScrollerTemplates::d_TemplateNameText, MenuTextScrollerTemplates::d_TemplateNameTextPageTitle,
    MenuTextScrollerTemplates::d_TemplateNameTextMainTitle, MenuTextScrollerTemplates::d_TemplateNameImage};

}  // namespace

FrontEndSceneContent::FrontEndSceneContent(std::filesystem::path dataFolder) : m_DataFolder(std::move(dataFolder)) {}

bool FrontEndSceneContent::BuildTemplates(World& world) {
    // A failed attempt leaves this handle unset, so the next call reads the files again.
    if (m_Scene.Get() != nullptr) {
        return true;
    }
    std::vector<SceneObject*> built;
    try {
        const SceneFile scene(m_DataFolder / d_SceneFile, m_DataFolder);
        if (scene.GetKind() != SceneFile::EKind::eScene) {
            throw ContentError(scene.GetFileName(), std::string(), "a template file, not a scene");
        }
        built.push_back(&scene.BuildTemplate(world, SceneFileComponents::Get()));
        for (const char* name : d_BlockTemplateNames) {
            const SceneFile block(m_DataFolder / "templates" / (std::string(name) + SceneFile::d_TemplateSuffix),
                                  m_DataFolder);
            built.push_back(&block.BuildTemplate(world, SceneFileComponents::Get()));
        }
    } catch (const ContentError& e) {
        // All or nothing: if the third block fails to load, the scene and the two blocks already
        // built are destroyed, and of the members only the problem text changes.
        for (SceneObject* object : built) {
            world.DestroyImmediate(*object);
        }
        m_Problem = e.what();
        return false;
    }
    // The scene was pushed first, so the front is the scene and the four after it are the blocks,
    // in the order of the name table.
    m_Scene = built.front();
    m_BlockTemplates.assign(built.begin() + 1, built.end());
    m_Problem.clear();
    return true;
}

bool FrontEndSceneContent::Build(World& world) {
    if (!BuildTemplates(world)) {
        Log::Error("the menu scene could not be built, the front end stays empty: " + m_Problem);
        return false;
    }
    const std::vector<SceneObject*> roots = SceneFile::AddCopyToScene(world, *m_Scene.Get());

    // Stays null when no root has the pool's name or the named one has no ObjectPool; the blocks
    // are then skipped and the scrollers receive null.
    ObjectPool* pool = nullptr;
    for (SceneObject* root : roots) {
        if (root->GetName() == Engine::d_SceneObjectPoolObjectName) {
            pool = root->GetComponent<ObjectPool>();
        }
    }
    if (pool != nullptr) {
        for (const Handle<SceneObject>& block : m_BlockTemplates) {
            pool->AddToPoolIfLessThen(*block.Get(), d_BlocksPerTemplate, false);
        }
    }
    for (SceneObject* root : roots) {
        // The help pages take their blocks from this scene's pool, whoever else looks pools up.
        for (MenuTextScrollerTemplates* scroller : root->GetComponentsInChildren<MenuTextScrollerTemplates>(true)) {
            scroller->SetObjectPool(pool);
        }
        if (Engine::ms_TouchScreen) {
            for (Camera* camera : root->GetComponentsInChildren<Camera>()) {
                Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
            }
        }
    }
    return true;
}

}  // namespace zp
