/*
 * Turns a scene file into a scene that the scene manager can run. Read parses and checks the file
 * and hands it out as a shared constant; Register takes it and leaves the manager a function that
 * fills the scene when it is loaded. Content errors stop here: they become the problem text in
 * Read and a log line during loading.
 */
#include "game/SceneFileStart.h"

#include "game/EngineServiceBindings.h"
#include "game/SceneFileComponents.h"

#include "app/globals/GameSettings.h"
#include "app/root/SceneInitOnLoad.h"
#include "platform/content/ContentError.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/scenes/SceneManager.h"

namespace zp {

namespace {

// Looks only at the roots of the template store, by exact name, and takes the first match; null
// when there is none.
SceneObject* FindTemplate(World& world, std::string_view name) {
    Scene& store = world.GetTemplateScene();
    for (std::size_t i = 0; i < store.GetRootCount(); ++i) {
        if (store.GetRoot(i).GetName() == name) {
            return &store.GetRoot(i);
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const SceneFile> SceneFileStart::Read(const std::filesystem::path& path, std::string& problem) {
    try {
        auto file = std::make_shared<const SceneFile>(path, GameSettings::ShippedDataFolder());
        if (file->GetKind() != SceneFile::EKind::eScene) {
            problem = path.string() + ": a template file, not a scene";
            return nullptr;
        }
        file->Check(SceneFileComponents::Get());
        return file;
    } catch (const ContentError& e) {
        problem = e.what();
        return nullptr;
    }
}

bool SceneFileStart::Register(SceneManager& scenes, std::shared_ptr<const SceneFile> file, std::string& problem) {
    if (scenes.GetBuildIndex(file->GetName())) {
        problem = file->GetFileName() + ": the scene name \"" + file->GetName() + "\" is one of the game's own";
        return false;
    }
    World& world = scenes.GetWorld();
    // The templates are looked up now, not when the scene loads, so they must already be in the
    // store when Register is called.
    Handle<SceneObject> engineTemplate = FindTemplate(world, EngineServiceBindings::d_EngineTemplateName);
    Handle<SceneObject> controllersTemplate = FindTemplate(world, EngineServiceBindings::d_ControllersTemplateName);
    // The function holds its own share of the file, so the caller may drop its pointer, but it
    // holds the world by reference, so the world must outlive the registration.
    scenes.RegisterScene(file->GetName(), [file, engineTemplate, controllersTemplate, &world](Scene&) {
        SceneInitOnLoad& init = world.CreateObject("SceneInitOnLoad").AddComponent<SceneInitOnLoad>();
        init.m_GameEngineCommonTemplate = engineTemplate;
        init.m_GameControllersTemplate = controllersTemplate;
        try {
            file->AddToScene(world, SceneFileComponents::Get());
        } catch (const ContentError& e) {
            // Checked before the run; only a file changed since then gets here.
            Log::Error(std::string("the scene file could not be loaded: ") + e.what());
        }
    });
    return true;
}

}  // namespace zp
