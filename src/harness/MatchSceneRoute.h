// What a headless match run does as the scenes of its one match load: the first "FrontEnd" hands the
// start record over and loads "Game"; "Game" finds its match controller; the "FrontEnd" after the game
// ends the match. A step that cannot be taken is reported through m_Fail. Owned by the match driver.
#pragma once

#include "app/globals/GlobalsGame.h"

#include <functional>
#include <string>
#include <utility>

namespace zp {
class GameController;
class World;
}  // namespace zp

namespace zp::harness {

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

    // Leaves the start record with the root object and loads "Game"; false when either is not possible.
    static bool LoadGameWithStartRecord(const GlobalsGame::GameStartInfo& start);
    // The match controller of the loaded game scene, or null.
    static GameController* FindMatchController(World& world);

private:
    Steps m_Steps;
    bool m_GameRequested = false;
    bool m_GameLoaded = false;
};

}  // namespace zp::harness
