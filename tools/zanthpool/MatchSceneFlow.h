// The headless scene flow that the match commands play through: the game's scenes registered with a
// callback for each scene that loads, the frame systems (input, the root object's frame loop,
// animation) hooked into the runtime, and the services a run installs and takes away again. The
// commands own the runtime; these only set it up.
#pragma once

#include "app/globals/GlobalsGame.h"
#include "platform/runtime/Runtime.h"

#include <functional>
#include <string>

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

// The default screen, a profile in memory and the game's service bindings for one run.
class ScopedMatchServices {
public:
    ScopedMatchServices();
    ~ScopedMatchServices();
    ScopedMatchServices(const ScopedMatchServices&) = delete;
    ScopedMatchServices& operator=(const ScopedMatchServices&) = delete;
};

}  // namespace zp::tool
