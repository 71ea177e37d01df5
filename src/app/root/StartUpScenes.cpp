/*
 * Registers a builder function for each start-up scene with the scene manager. Nothing is created
 * at registration: objects and components are made in the world when a builder runs. The builders
 * share one constant copy of the scene data, and optional parts of it are checked before they are
 * called.
 */
#include "app/root/StartUpScenes.h"

#include "app/root/BlankSceneProcessor.h"
#include "app/root/Engine.h"
#include "app/root/EngineLoadController.h"
#include "app/root/IntroMovieController.h"
#include "app/root/SceneInitOnLoad.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/video/VideoPlayer.h"

#include <string>

namespace zp {

namespace {

// The templates are assigned after AddComponent returns, which works only while Awake has not run
// by then, since Awake reads both.
void AddSceneInitOnLoad(World& world, const StartUpScenes::SceneData& data) {
    SceneObject& object = world.CreateObject("SceneInitOnLoad");
    SceneInitOnLoad& init = object.AddComponent<SceneInitOnLoad>();
    init.m_GameEngineCommonTemplate = data.m_GameEngineCommonTemplate;
    init.m_GameControllersTemplate = data.m_GameControllersTemplate;
}

}  // namespace

void StartUpScenes::Register(SceneManager& scenes, SceneData sceneData) {
    // Shared ownership keeps the data alive for as long as a builder holds it, long after Register
    // has returned. The world is captured by reference and must outlive the builders.
    auto data = std::make_shared<const SceneData>(std::move(sceneData));
    World& world = scenes.GetWorld();

    scenes.RegisterScene(std::string(d_IntroSceneName), [data, &world](Scene&) {
        SceneObject& intro = world.CreateObject("IntroMovie");
        intro.AddComponent<VideoPlayer>().SetClip(data->m_IntroMovie);
        IntroMovieController& controller = intro.AddComponent<IntroMovieController>();
        SceneObject& marker = world.CreateObject("ActivityMarkerSimple");
        if (data->m_AddActivityMarkerSimple) {
            data->m_AddActivityMarkerSimple(marker);
        }
        // The marker object is created and handed over even when no callback has filled it.
        controller.m_ActivityMarkerSimple = marker;
    });
    scenes.RegisterScene(std::string(d_EngineLoadSceneName), [data, &world](Scene&) {
        AddSceneInitOnLoad(world, *data);
        world.CreateObject("EngineLoad").AddComponent<EngineLoadController>();
    });
    scenes.RegisterScene(std::string(Engine::d_FrontEndSceneName), [data, &world](Scene&) {
        // The start-up component is added before the callback builds the menu, and the game scene
        // below keeps the same order.
        AddSceneInitOnLoad(world, *data);
        if (data->m_BuildFrontEndScene) {
            data->m_BuildFrontEndScene(world);
        }
    });
    scenes.RegisterScene(std::string(Engine::d_GameSceneName), [data, &world](Scene&) {
        AddSceneInitOnLoad(world, *data);
        if (data->m_BuildGameScene) {
            data->m_BuildGameScene(world);
        }
    });
    scenes.RegisterScene(std::string(Engine::d_BlankSceneName), [&world](Scene&) {
        world.CreateObject("BlankScene").AddComponent<BlankSceneProcessor>();
    });
}

}  // namespace zp
