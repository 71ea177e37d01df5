// The engine template's particle handler carries every shipped effect, built from its file, and
// takes its copies from the engine's own pool; the fireworks' template carries their sounds.
#include "app/globals/GlobalsGame.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "game/EngineServiceBindings.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "ui/effects/FireworksSFX.h"
#include "ui/effects/ParticleEffectHandler.h"

#include <gtest/gtest.h>

#include <set>

namespace zp {
namespace {

// Builds a headless runtime, registers the game's scenes with its scene manager and inspects the
// resulting template scene without stepping a frame. The handler is looked up on one named root,
// its pool link is checked, and then each premade entry is followed to its template object while
// its name is gathered for a comparison of the whole set at the end. Engine and GlobalsGame keep
// static state that outlives a runtime, so both are reset before it is built and after it is gone.
TEST(ShippedEffectsTemplateTest, EngineHandlerPremakesEveryShippedEffectInTheEnginePool) {
    Engine::ResetClassState();
    GlobalsGame::ResetClassState();
    {
        Runtime runtime(std::make_unique<FixedStepClock>(0.1));
        EngineServiceBindings::RegisterGameScenes(runtime.GetSceneManager());
        const ParticleEffectHandler* handler = nullptr;
        for (SceneObject* root : runtime.GetWorld().GetTemplateScene().GetRootObjects()) {
            if (root->GetName() == "GameEngineCommon") {
                handler = root->GetComponent<ParticleEffectHandler>();
            }
        }
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(handler->m_ObjectPoolToUse.Get(), nullptr);
        EXPECT_EQ(static_cast<const Component*>(handler->m_ObjectPoolToUse.Get())->GetSceneObject().GetName(),
                  "ObjectPool");
        std::set<std::string> names;
        for (const ParticleEffectInfo& info : handler->m_ParticleEffectsToPremake) {
            names.insert(info.m_EffectName);
            SceneObject* effectTemplate = info.m_ParticleTemplate.Get();
            ASSERT_NE(effectTemplate, nullptr) << info.m_EffectName;
            EXPECT_NE(effectTemplate->GetComponent<ParticleSystem>(), nullptr);
            // Both sides are bools, so this checks two ways: GUIFireworks must have the sound
            // component and every other effect must lack it.
            EXPECT_EQ(effectTemplate->GetComponent<FireworksSFX>() != nullptr,
                      info.m_EffectName == "GUIFireworks");
        }
        EXPECT_EQ(names, (std::set<std::string>{"GUIFireworks", "GUITrophyAwarded", "HudCoinsEarned", "HudCoinsUsed",
                                                "HudItemUsedRings", "HudXPAdd", "HudXPAddShort",
                                                "StdStarBurstSmall"}));
    }
    // The inner block has closed, so the runtime is already destroyed when the static state is
    // cleared.
    GlobalsGame::ResetClassState();
    Engine::ResetClassState();
}

}  // namespace
}  // namespace zp
