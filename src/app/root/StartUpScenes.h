// The build's scene list, in build order: the intro scene, the engine-load scene, the front end,
// the game and the blank transition scene, each built in code until scene data exists. The
// intro plays the movie and loads position 1; the engine-load scene makes the engine object
// (through its start-up component) and loads position 2, the front end. "FrontEnd" and "Game"
// hold their start-up component and then what the composition root builds into them (the menu and
// the match), or only the start-up component where it builds nothing.
#pragma once

#include "platform/scene/Handle.h"
#include "platform/video/VideoClip.h"

#include <functional>
#include <memory>
#include <string_view>

namespace zp {

class SceneManager;
class SceneObject;
class World;

class StartUpScenes {
public:
    static constexpr std::string_view d_IntroSceneName = "IntroScene";
    static constexpr std::string_view d_EngineLoadSceneName = "EngineLoadScene";
    static constexpr double d_IntroMovieLengthInSeconds = 3.0;

    struct SceneData {
        // The templates every start-up component is given.
        Handle<SceneObject> m_GameEngineCommonTemplate;
        Handle<SceneObject> m_GameControllersTemplate;
        std::shared_ptr<const VideoClip> m_IntroMovie;
        // Adds the simple busy marker to the given intro-scene object (the marker is a widget).
        std::function<void(SceneObject&)> m_AddActivityMarkerSimple;
        // Builds the game scene's own objects (venue, display, match controller) after its start-up
        // component; the components are of later layers, so the composition root supplies them.
        std::function<void(World&)> m_BuildGameScene;
        // Builds the menu scene's objects (screens, main panel, front-end controller) after its
        // start-up component; empty: a bare front end (a harness loads the game from it itself).
        std::function<void(World&)> m_BuildFrontEndScene;
    };

    // Registers the five scenes in build order; the first registered is where a run starts.
    static void Register(SceneManager& scenes, SceneData sceneData);
};

}  // namespace zp
