// The headless scene flow that the match commands play through: the game's scenes registered with a
// callback for each scene that loads, the frame systems (input, the root object's frame loop,
// animation) hooked into the runtime, and the services a run installs and takes away again. The
// commands own the runtime; these only set it up.
#pragma once

#include "app/globals/GlobalsGame.h"
#include "platform/runtime/Runtime.h"

#include <functional>
#include <string>
#include <utility>

namespace zp {
class GameController;
class World;
}  // namespace zp

namespace zp::tool {

// The game's scenes, each load reported by name, and the remote device the input system reads.
void RegisterMatchScenes(Runtime& runtime, std::function<void(const std::string& sceneName)> onSceneLoaded);
// Input, then the root object's frame loop, then animation, in every frame.
void AttachMatchFrameSystems(Runtime& runtime);

// Leaves the start record with the root object and loads "Game"; false when either is not possible.
bool LoadGameWithStartRecord(const GlobalsGame::GameStartInfo& start);
// The match controller of the loaded game scene, or null.
GameController* FindMatchController(World& world);

// What a match command does as the scenes of its one match load: the first "FrontEnd" hands the
// start record over and loads "Game"; "Game" finds its match controller; the "FrontEnd" after the game
// ends the match. A step that cannot be taken is reported through m_Fail.
class MatchSceneRoute {
public:
    struct Steps {
        std::function<GlobalsGame::GameStartInfo()> m_StartInfo;
        std::function<void(GameController& controller)> m_ControllerFound;
        std::function<void()> m_BackInFrontEnd;
        std::function<void(const std::string& problem)> m_Fail;
    };

    explicit MatchSceneRoute(Steps steps) : m_Steps(std::move(steps)) {}
    void OnSceneLoaded(World& world, const std::string& sceneName);

private:
    Steps m_Steps;
    bool m_GameRequested = false;
    bool m_GameLoaded = false;
};

// The default screen, a profile in memory and the game's service bindings for one run.
class ScopedMatchServices {
public:
    ScopedMatchServices();
    ~ScopedMatchServices();
    ScopedMatchServices(const ScopedMatchServices&) = delete;
    ScopedMatchServices& operator=(const ScopedMatchServices&) = delete;
};

}  // namespace zp::tool
