// A headless frame loop for the tests of the effects and the presentation: a fixed-step clock, the animation step, the
// engine's effects service on its own object with a few registered clips, and a recording audio
// output. Restores the engine slots it fills.
#pragma once

#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipBank.h"
#include "platform/audio/RecordingAudioSink.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "ui/audio/MusicAnd2DSFX.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {

class EffectsFixture : public ::testing::Test {
protected:
    static constexpr double d_Step = 1.0 / 32.0;

    EffectsFixture() : m_Runtime(std::make_unique<FixedStepClock>(d_Step)) {
        AnimationSystem::Attach(m_Runtime);
        AudioClipBank::Clear();
        for (const char* name : {"Hit", "HitAlt1", "HitAlt2", "Whoosh", "Long"}) {
            AudioClipBank::Register(
                std::make_shared<AudioClip>(name, std::string(name) == "Long" ? 10.0f : 1.0f));
        }
        m_Sfx = &m_Runtime.GetWorld().CreateObject("MusicAnd2DSFX").AddComponent<MusicAnd2DSFX>();
        m_Sfx->OnceOnlyIntialisation();
        m_Sfx->LoadSFXAudioClips({
            {"Game_HitCueball", "Hit", {}, 0.7f},
            {"ScreenFadeWhoosh", "Whoosh", {}, 1.0f},
            {"Crowd", "Long", {}, 1.0f},
            {"Ball", "Hit", {"HitAlt1", "HitAlt2"}, 1.0f},
        });
        m_SavedSfx = Engine::ms_MusicAnd2DSFX;
        Engine::ms_MusicAnd2DSFX = m_Sfx;
        m_SavedRandom = std::move(Engine::ms_Random);
        Engine::ms_Random = std::make_unique<RandomSimple>();
        Engine::ms_Random->SetSeed(RandomSimple::RandomSimpleSeed(12345u, 67890u));
    }
    ~EffectsFixture() override {
        Engine::ms_MusicAnd2DSFX = m_SavedSfx;
        Engine::ms_Random = std::move(m_SavedRandom);
        AudioClipBank::Clear();
    }

    void Frame(int count = 1) { m_Runtime.RunFrames(count); }
    void FramesFor(double seconds) { Frame(static_cast<int>(seconds / d_Step + 0.5)); }

    RecordingAudioSink m_Audio;
    Runtime m_Runtime;
    MusicAnd2DSFX* m_Sfx = nullptr;
    MusicAnd2DSFX* m_SavedSfx = nullptr;
    std::unique_ptr<RandomSimple> m_SavedRandom;
};

}  // namespace zp
