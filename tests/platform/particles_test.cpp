// The particle model: bursts at their times (time 0 on the first step), a steady rate, lives that
// run out, stop letting the live ones finish, pause freezing, restart with the systems below, a
// seeded run repeating exactly, and the fade reaching the material.
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp {
namespace {

class ParticlesTest : public ::testing::Test {
protected:
    ParticlesTest() : m_Runtime(std::make_unique<FixedStepClock>(0.1)) {
        ParticleSystem::Attach(m_Runtime);
        SceneObject& object = m_Runtime.GetWorld().CreateObject("Burst");
        m_System = &object.AddComponent<ParticleSystem>();
        m_System->m_Duration = 1.0f;
        m_System->m_Bursts = {{0.0f, 3}, {0.5f, 2}};
        m_System->m_LifetimeMin = 0.15f;
        m_System->m_LifetimeMax = 0.25f;
        SceneObject& child = m_Runtime.GetWorld().CreateObject("Sparks", &object.GetTransform());
        m_Child = &child.AddComponent<ParticleSystem>();
        m_Child->m_Duration = 0.2f;
        m_Child->m_Bursts = {{0.0f, 1}};
        m_Child->m_LifetimeMin = m_Child->m_LifetimeMax = 2.0f;
    }

    Runtime m_Runtime;
    ParticleSystem* m_System = nullptr;
    ParticleSystem* m_Child = nullptr;
};

TEST_F(ParticlesTest, BurstsComeAtTheirTimesAndTheSystemDiesWhenAllHaveRunOut) {
    EXPECT_FALSE(m_System->IsAlive(false));  // never played
    m_System->Restart(true);
    m_System->Play(false);
    EXPECT_TRUE(m_System->IsAlive(false));
    EXPECT_FALSE(m_Child->IsPlaying());
    m_Runtime.RunFrames(1);
    EXPECT_EQ(m_System->GetParticleCount(), 3);
    for (const ParticleSystem::Particle& particle : m_System->GetParticles()) {
        EXPECT_GE(particle.m_StartLifetime, 0.15f);
        EXPECT_LE(particle.m_StartLifetime, 0.25f);
        EXPECT_FLOAT_EQ(particle.m_RemainingLifetime, particle.m_StartLifetime);
    }
    m_Runtime.RunFrames(3);  // t = 0.4: the first three are gone
    EXPECT_EQ(m_System->GetParticleCount(), 0);
    EXPECT_TRUE(m_System->IsAlive(false));  // the second burst is still to come
    m_Runtime.RunFrames(1);
    EXPECT_EQ(m_System->GetParticleCount(), 2);
    m_Runtime.RunFrames(8);
    EXPECT_FALSE(m_System->IsAlive(false));
}

TEST_F(ParticlesTest, StopLetsLiveParticlesFinishAndPauseFreezesThem) {
    m_System->Restart(true);
    m_System->Play(true);
    m_Runtime.RunFrames(1);
    ASSERT_EQ(m_Child->GetParticleCount(), 1);
    m_System->Pause(true);
    const float remaining = m_Child->GetParticles()[0].m_RemainingLifetime;
    m_Runtime.RunFrames(5);
    EXPECT_FLOAT_EQ(m_Child->GetParticles()[0].m_RemainingLifetime, remaining);
    m_System->Stop(true);
    m_Runtime.RunFrames(6);  // the half-second burst never comes
    EXPECT_EQ(m_System->GetParticleCount(), 0);
    EXPECT_FALSE(m_System->IsAlive(false));
    EXPECT_TRUE(m_System->IsAlive(true));  // the child's spark lives on
    m_Runtime.RunFrames(15);
    EXPECT_FALSE(m_System->IsAlive(true));
}

TEST_F(ParticlesTest, EmissionOffRestartAndSeedRepeat) {
    m_System->m_Bursts.clear();
    m_System->m_RateOverTime = 20.0f;
    m_System->m_LifetimeMin = 1.0f;
    m_System->m_LifetimeMax = 5.0f;
    m_System->Restart(false);
    m_System->Play(false);
    m_Runtime.RunFrames(3);
    EXPECT_EQ(m_System->GetParticleCount(), 6);
    std::vector<float> firstRun;
    for (const auto& particle : m_System->GetParticles()) {
        firstRun.push_back(particle.m_StartLifetime);
    }
    m_System->Restart(false);
    EXPECT_EQ(m_System->GetParticleCount(), 0);
    EXPECT_FALSE(m_System->IsPlaying());
    m_System->Play(false);
    m_Runtime.RunFrames(3);
    std::vector<float> secondRun;
    for (const auto& particle : m_System->GetParticles()) {
        secondRun.push_back(particle.m_StartLifetime);
    }
    EXPECT_EQ(firstRun, secondRun);
    m_System->SetEmissionEnabled(false);
    m_Runtime.RunFrames(3);
    EXPECT_LE(m_System->GetParticleCount(), 6);
}

TEST_F(ParticlesTest, FadeGoesToTheMaterialOfEachCopy) {
    m_System->m_Material = std::make_shared<Material>();
    m_System->SetFade(0.25f);
    EXPECT_FLOAT_EQ(m_System->m_Material->GetFloat(ParticleSystem::d_FadeProperty), 0.25f);
    SceneObject& copy = m_Runtime.GetWorld().Instantiate(m_System->GetSceneObject());
    ParticleSystem* copied = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(copied, nullptr);
    copied->SetFade(0.75f);
    EXPECT_FLOAT_EQ(m_System->m_Material->GetFloat(ParticleSystem::d_FadeProperty), 0.25f);
    EXPECT_FLOAT_EQ(copied->m_Material->GetFloat(ParticleSystem::d_FadeProperty), 0.75f);
}

}  // namespace
}  // namespace zp
