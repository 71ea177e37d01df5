// The root object counts the requests of a game scene, so that a watcher that looks only now and
// then can tell that a match started since it last looked.
#include "app/root/Engine.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

class GameSceneRequestCount : public ::testing::Test {
protected:
    GameSceneRequestCount() { Engine::ResetClassState(); }
    ~GameSceneRequestCount() override { Engine::ResetClassState(); }
};

TEST_F(GameSceneRequestCount, CountsRequestsOfScenesNamedGame) {
    Engine engine;  // not in a scene: the request only names the scene
    EXPECT_EQ(Engine::GetGameSceneRequestCount(), 0);
    struct Step {
        const char* m_Scene;
        int m_Count;
    };
    for (const Step& step : {Step{"FrontEnd", 0}, Step{"Game", 1}, Step{"BlankScene", 1}, Step{"Game_Stadium", 2},
                             Step{"Game", 3}, Step{"FrontEnd", 3}, Step{"game", 3}}) {
        engine.Scene_Load(step.m_Scene);
        EXPECT_EQ(Engine::Scene_GetSceneName(), step.m_Scene);
        EXPECT_EQ(Engine::GetGameSceneRequestCount(), step.m_Count) << step.m_Scene;
    }
    // The start-up scene name is no request.
    Engine::Scene_Init("Game");
    EXPECT_EQ(Engine::GetGameSceneRequestCount(), 3);
    Engine::ResetClassState();
    EXPECT_EQ(Engine::GetGameSceneRequestCount(), 0);
}

}  // namespace
}  // namespace zp
