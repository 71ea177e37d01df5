// The counters on their real widgets, as a scene holds them: a frame loop on a fixed 1/100 s clock
// (copied into the root object's timer fields, from 0), the animation and particle steps, the
// sounds service with a recording audio output, a profile on an in-memory store that a test can
// open again as a new start, a wallet on it, the scene pools the text widgets use, and the
// counters' shipped templates copied into the world. Restores the engine slots it fills.
#pragma once

#include "platform/shipped_template.h"
#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/root/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipBank.h"
#include "platform/audio/RecordingAudioSink.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "presentation/counters/CounterContentLoaders.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zp::test {

class CountersFixture : public ::testing::Test {
protected:
    static constexpr double d_Step = 1.0 / 100.0;

    CountersFixture() : m_Runtime(std::make_unique<FixedStepClock>(d_Step)) {
        m_Runtime.SetPacing(false);
        AnimationSystem::Attach(m_Runtime);
        ParticleSystem::Attach(m_Runtime);
        // A new world starts at time 0 (an earlier test's clock is left in the timer fields).
        m_SavedStartTime = Engine::ms_TimeUpdateStartTime;
        m_SavedDeltaTime = Engine::ms_TimeUpdateDeltaTime;
        Engine::ms_TimeUpdateStartTime = 0.0f;
        Engine::ms_TimeUpdateDeltaTime = 0.0f;
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
        });
        AudioClipBank::Clear();
        for (const char* clip : {"LifeLost", "XPAddPart1", "XPAddLoop"}) {
            AudioClipBank::Register(std::make_shared<AudioClip>(clip, 0.2f));
        }
        m_Sfx = &m_Runtime.GetWorld().CreateObject("MusicAnd2DSFX").AddComponent<MusicAnd2DSFX>();
        m_Sfx->OnceOnlyIntialisation();
        m_Sfx->LoadSFXAudioClips({{"Hud_LifeLost", "LifeLost", {}, 1.0f},
                                  {"Hud_XPAddPart1", "XPAddPart1", {}, 1.0f},
                                  {"Hud_XPAddLoop", "XPAddLoop", {}, 1.0f}});
        m_SavedSfx = Engine::ms_MusicAnd2DSFX;
        Engine::ms_MusicAnd2DSFX = m_Sfx;
        m_SavedCalculator = Engine::ms_TextMeshWidthCalculator;
        Engine::ms_TextMeshWidthCalculator = std::make_shared<TextMeshWidthCalculator>();
        SceneObject& pools = m_Runtime.GetWorld().CreateObject("ScenePools");
        pools.AddComponent<MeshPool>();
        pools.AddComponent<MaterialPool>();
        m_SavedProfile = Engine::ms_PersistentDataContainer;
        m_SavedWallet = Engine::ms_WalletAndInventory;
        OpenProfile();
    }
    ~CountersFixture() override {
        m_Runtime.Quit();
        Engine::ms_WalletAndInventory = m_SavedWallet;
        Engine::ms_PersistentDataContainer = m_SavedProfile;
        Engine::ms_TextMeshWidthCalculator = m_SavedCalculator;
        Engine::ms_MusicAnd2DSFX = m_SavedSfx;
        Engine::ms_TimeUpdateStartTime = m_SavedStartTime;
        Engine::ms_TimeUpdateDeltaTime = m_SavedDeltaTime;
        AudioClipBank::Clear();
    }

    // A new start of the profile on the same store: the start-up check runs, the wallet is read
    // again, and components register their keys after it, as in the game.
    void OpenProfile() {
        Engine::ms_WalletAndInventory.reset();
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(m_Prefs);
        const bool firstTime = Engine::ms_PersistentDataContainer->Init();
        Engine::ms_WalletAndInventory =
            std::make_shared<WalletAndInventory>(*Engine::ms_PersistentDataContainer);
        Engine::ms_WalletAndInventory->Init(firstTime, 100, 5, 3, 1);
    }
    PersistentDataContainer& Profile() { return *Engine::ms_PersistentDataContainer; }
    WalletAndInventory& Wallet() { return *Engine::ms_WalletAndInventory; }

    static const ComponentLoaderRegistry& Registry() {
        static const ComponentLoaderRegistry registry = [] {
            ComponentLoaderRegistry r;
            PlatformSceneComponents::Register(r);
            EffectsContentLoaders::Register(r);
            TextContentLoaders::Register(r);
            CounterContentLoaders::Register(r);
            return r;
        }();
        return registry;
    }

    // A copy of data/templates/<stem>.tpl.json in the world.
    SceneObject& Place(const std::string& stem) {
        return PlaceShippedTemplate(m_Runtime.GetWorld(), Registry(), stem);
    }
    // The component of a placed template (the test fails at once without one).
    template <class T>
    T& PlaceComponent(const std::string& stem) {
        T* component = Place(stem).GetComponent<T>();
        EXPECT_NE(component, nullptr) << stem;
        if (component == nullptr) {
            throw std::runtime_error(stem + " has no such component");
        }
        return *component;
    }

    void Frame(int count = 1) { m_Runtime.RunFrames(count); }
    void FramesFor(double seconds) { Frame(static_cast<int>(seconds / d_Step + 0.5)); }

    static std::string Text(const TextureText2D3D* tt) {
        return tt != nullptr ? tt->GetText().value_or("") : "<none>";
    }
    static bool IsOn(const TextureText2D3D* tt) { return tt != nullptr && tt->IsTurnedOn(); }

    // The clips of the sounds started so far (each play name has a clip of its own name less "Hud_").
    std::vector<std::string> SoundsPlayed() const {
        std::vector<std::string> clips;
        for (const AudioOutputEvent& play : m_Audio.GetPlays()) {
            clips.push_back(play.m_ClipName);
        }
        return clips;
    }

    RecordingAudioSink m_Audio;
    Runtime m_Runtime;
    MemoryPrefStore m_Prefs;
    MusicAnd2DSFX* m_Sfx = nullptr;

private:
    MusicAnd2DSFX* m_SavedSfx = nullptr;
    float m_SavedStartTime = 0.0f;
    float m_SavedDeltaTime = 0.0f;
    std::shared_ptr<TextMeshWidthCalculator> m_SavedCalculator;
    std::shared_ptr<PersistentDataContainer> m_SavedProfile;
    std::shared_ptr<WalletAndInventory> m_SavedWallet;
};

}  // namespace zp::test
