// A headless frame loop for the trophy cabinet room's tests: the effects fixture's clock, animation
// step and sounds, the particle step, the root object's trophies service on a profile of the
// test's own (trophies on), a scene pool and an effect handler that knows "GUITrophyAwarded", and
// the loaders the cabinet's screen and the room's components are read with. Restores the engine
// slots it fills.
#pragma once

#include "platform/shipped_template.h"
#include "ui/effects_fixture.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "frontend_screens/trophies/TrophyContentLoaders.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "profile/progress/Achievements.h"
#include "profile/store/PersistentDataContainer.h"
#include "screens/framework/ScreenContentLoaders.h"
#include "ui/decorations/DecorationContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/text/TextContentLoaders.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zp::test {

class TrophiesFixture : public EffectsFixture {
protected:
    static constexpr float d_EffectLifeInSeconds = 0.5f;

    TrophiesFixture() {
        ParticleSystem::Attach(m_Runtime);
        m_Profile = std::make_shared<PersistentDataContainer>(m_Store);
        m_Profile->Init();
        m_SavedProfile = Engine::ms_PersistentDataContainer;
        Engine::ms_PersistentDataContainer = m_Profile;
        m_SavedAchievements = Engine::ms_Achievements;
        Engine::ms_Achievements = std::make_shared<Achievements>(*m_Profile);
        m_SavedAchievementsActive = Engine::ms_AchivementsActive;
        Engine::ms_AchivementsActive = true;

        World& world = m_Runtime.GetWorld();
        SceneObject& effect = world.CreateTemplate("PreGUITrophyAwarded");
        ParticleSystem& system = effect.AddComponent<ParticleSystem>();
        system.m_Duration = 0.1f;
        system.m_Bursts = {{0.0f, 4}};
        system.m_LifetimeMin = system.m_LifetimeMax = d_EffectLifeInSeconds;
        m_Pool = &world.CreateObject("SceneObjectPool").AddComponent<ObjectPool>();
        SceneObject& handlerObject = world.CreateObject("SceneParticleEffectHandler");
        handlerObject.SetActive(false);
        m_Handler = &handlerObject.AddComponent<ParticleEffectHandler>();
        m_Handler->m_ObjectPoolToUse = Handle<ObjectPool>(m_Pool);
        m_Handler->m_ParticleEffectsToPremake = {
            {"GUITrophyAwarded", Handle<SceneObject>(&effect), 1, "", 1.0f}};
        handlerObject.SetActive(true);
    }
    ~TrophiesFixture() override {
        m_Runtime.Quit();
        Engine::ms_Achievements = m_SavedAchievements;
        Engine::ms_AchivementsActive = m_SavedAchievementsActive;
        Engine::ms_PersistentDataContainer = m_SavedProfile;
    }

    static std::filesystem::path DataFolder() { return std::filesystem::path(ZP_SOURCE_DIR) / "data"; }

    static const ComponentLoaderRegistry& Registry() {
        static const ComponentLoaderRegistry registry = [] {
            ComponentLoaderRegistry r;
            PlatformSceneComponents::Register(r);
            EffectsContentLoaders::Register(r);
            TextContentLoaders::Register(r);
            DecorationContentLoaders::Register(r);
            ScreenContentLoaders::Register(r);
            TrophyContentLoaders::Register(r);
            return r;
        }();
        return registry;
    }

    // A copy of a shipped template's root in the scene, awake.
    SceneObject& CopyOfTemplate(const std::string& name) {
        return PlaceShippedTemplate(m_Runtime.GetWorld(), Registry(), name);
    }
    // The objects of an inline scene file, added to the scene.
    void AddScene(const std::string& json) {
        SceneFile("test.scene.json", json, SceneFile::EKind::eScene, DataFolder())
            .AddToScene(m_Runtime.GetWorld(), Registry());
    }

    Achievements& Trophies() { return *Engine::ms_Achievements; }

    // The award effect's copies playing now.
    int ActiveEffects() const {
        int active = 0;
        for (int i = 0; i < m_Pool->GetNumEntries(); ++i) {
            active += m_Pool->GetEntry(i)->m_Active ? 1 : 0;
        }
        return active;
    }
    SceneObject* ActiveEffect() const {
        for (int i = 0; i < m_Pool->GetNumEntries(); ++i) {
            if (m_Pool->GetEntry(i)->m_Active) {
                return m_Pool->GetSceneObject(i);
            }
        }
        return nullptr;
    }

    MemoryPrefStore m_Store;
    std::shared_ptr<PersistentDataContainer> m_Profile;
    std::shared_ptr<PersistentDataContainer> m_SavedProfile;
    std::shared_ptr<Achievements> m_SavedAchievements;
    bool m_SavedAchievementsActive = false;
    ObjectPool* m_Pool = nullptr;
    ParticleEffectHandler* m_Handler = nullptr;
};

}  // namespace zp::test
