// The program's controllers template carries the challenge packs shipped in data/challenges, so the
// global settings' creation step loads them as the built-in packs.
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "game/EngineServiceBindings.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zp {
namespace {

// Registers the game's scenes in a fresh runtime, finds the globals component on the controllers
// root of the template scene, and compares what it carries with the list file read straight from
// the source tree. The static state of Engine and GlobalsGame is reset around the runtime's life,
// so nothing left by another test is seen here.
TEST(ShippedPacksTemplateTest, ControllersTemplateHoldsTheShippedPackList) {
    Engine::ResetClassState();
    GlobalsGame::ResetClassState();
    {
        Runtime runtime(std::make_unique<FixedStepClock>(0.1));
        EngineServiceBindings::RegisterGameScenes(runtime.GetSceneManager());
        const GlobalsGame* globals = nullptr;
        for (SceneObject* root : runtime.GetWorld().GetTemplateScene().GetRootObjects()) {
            if (root->GetName() == "GameControllers") {
                globals = root->GetComponent<GlobalsGame>();
            }
        }
        ASSERT_NE(globals, nullptr);
        std::ifstream in(std::filesystem::path(ZP_SOURCE_DIR) / "data" / "challenges" /
                         GlobalsGame::d_ChallPacksListFileName);
        // The whole file goes into one string, so the template's text must match it character for
        // character, line breaks included.
        std::stringstream list;
        list << in.rdbuf();
        EXPECT_EQ(globals->m_ChallPacksListLocal, list.str());
        // Checked before the loop, which would pass without testing anything on an empty list.
        ASSERT_EQ(globals->m_ChallPacksDataLocal.size(), 4u);
        for (const std::string& data : globals->m_ChallPacksDataLocal) {
            EXPECT_FALSE(data.empty());
        }
    }
    GlobalsGame::ResetClassState();
    Engine::ResetClassState();
}

}  // namespace
}  // namespace zp
