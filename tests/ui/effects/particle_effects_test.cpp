// Particle effects through their handler: pooled copies handed out per start and given back when
// their particles die or they are stopped, delayed starts, sounds, StopAll against Release; the
// fireworks' sounds per dying particle; a clip-event hook starting an effect.
#include "ui/effects_fixture.h"

#include "app/pools/ObjectPool.h"
#include "platform/particles/ParticleContent.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/random/GlobalRandom.h"
#include "platform/scene/SceneObject.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/effects/FireworksSFX.h"
#include "ui/effects/ParticleEffectHandler.h"

#include <filesystem>

namespace zp {
namespace {

// These tests drive the particle effect handler through a headless fixed-step loop and look at it
// from outside: its playing and delayed counts, the pool's active entries and the recorded sounds.
// A start takes a copy from the pool, either plays at once or waits out its delay, and gives the
// copy back when its particles are gone or it is stopped. The constructor wires one pool and one
// handler over a shared burst template, so tests add only what they need. Time passes only through
// Frame and FramesFor, which count steps of 1/32 s, so expectations hold to within a step.
class ParticleEffectsTest : public EffectsFixture {
protected:
    ParticleEffectsTest() {
        ParticleSystem::Attach(m_Runtime);
        World& world = m_Runtime.GetWorld();
        // The burst's system sits on a child, as effect templates often have it.
        SceneObject& burst = world.CreateTemplate("PreStarBurst");
        SceneObject& sparks = world.CreateTemplate("Sparks");
        sparks.GetTransform().SetParent(&burst.GetTransform(), false);
        ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
        // Four particles appear at time 0 and live exactly 0.5 s, so an effect is over a little
        // after half a second; the frame counts in the tests rest on this.
        system.m_Duration = 0.1f;
        system.m_Bursts = {{0.0f, 4}};
        system.m_LifetimeMin = system.m_LifetimeMax = 0.5f;
        m_Burst = &burst;

        SceneObject& poolObject = world.CreateObject("ScenePools");
        m_Pool = &poolObject.AddComponent<ObjectPool>();
        SceneObject& handlerObject = world.CreateObject("SceneParticleEffectHandler");
        // The handler is added while its object is inactive, so it has its pool and its table
        // before SetActive(true) below brings it up. Activating first would start it with both
        // unset.
        handlerObject.SetActive(false);
        m_Handler = &handlerObject.AddComponent<ParticleEffectHandler>();
        m_Handler->m_ObjectPoolToUse = Handle<ObjectPool>(m_Pool);
        // The entries differ only in sound: the first plays the fixture's "Hit" clip, while "None"
        // and the empty name both have to stay silent.
        m_Handler->m_ParticleEffectsToPremake = {
            {"StdStarBurstSmall", Handle<SceneObject>(&burst), 1, "Game_HitCueball", 0.5f},
            {"Silent", Handle<SceneObject>(&burst), 1, "None", 1.0f},
            {"Unnamed", Handle<SceneObject>(&burst), 1, "", 1.0f},
        };
        handlerObject.SetActive(true);
        m_Parent = &world.CreateObject("Button").GetTransform();
        m_Parent->SetPosition(Vector3(1000.0f, 0.5f, 2.0f));
    }

    // Takes the pool's own handle, not the one StartEffect returns. The two agree only for the
    // first start, since effect handles keep rising while pool entries are reused.
    SceneObject* Copy(int poolHandle) const { return m_Pool->GetSceneObject(poolHandle); }
    // Counts pool entries marked as handed out, so a copy waiting for a delayed start is included
    // even though it isn't playing yet.
    int ActiveCopies() const {
        int active = 0;
        for (int i = 0; i < m_Pool->GetNumEntries(); ++i) {
            active += m_Pool->GetEntry(i)->m_Active ? 1 : 0;
        }
        return active;
    }

    // These point at objects living in the runtime's world; the fixture doesn't own them.
    SceneObject* m_Burst = nullptr;
    ObjectPool* m_Pool = nullptr;
    ParticleEffectHandler* m_Handler = nullptr;
    Transform* m_Parent = nullptr;
};

TEST_F(ParticleEffectsTest, AnEffectPlaysWithItsSoundAndGoesBackToThePoolWhenItsParticlesDie) {
    EXPECT_TRUE(m_Handler->GetIsInitialized());
    EXPECT_TRUE(m_Handler->Contains("StdStarBurstSmall"));
    // The three entries share one template: one premade copy serves them all.
    EXPECT_EQ(m_Pool->GetNumEntries(), 1);
    EXPECT_EQ(m_Handler->StartEffect("StdStarBurstSmall", m_Parent, -1.5f, 0.0f), 0);
    ASSERT_EQ(ActiveCopies(), 1);
    SceneObject* copy = Copy(0);
    EXPECT_TRUE(copy->IsActiveSelf());
    // The start's third argument is an offset along z from the parent: 2.0 - 1.5 = 0.5.
    EXPECT_NEAR(copy->GetTransform().GetPosition().z, 2.0f - 1.5f, 1e-5f);
    EXPECT_EQ(m_Audio.GetPlays("Hit").size(), 1u);
    Frame();
    ParticleSystem* system = copy->GetComponentInChildren<ParticleSystem>();
    EXPECT_EQ(system->GetParticleCount(), 4);
    EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 1);
    // 0.6 s rounds to 19 frames; with the one above that makes 20 frames, or 0.625 s, past the
    // particles' 0.5 s.
    FramesFor(0.6);
    EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 0);
    EXPECT_EQ(ActiveCopies(), 0);
    EXPECT_FALSE(copy->IsActiveSelf());
    // Handles count on and are never reused; the copy is reused.
    EXPECT_EQ(m_Handler->StartEffect("StdStarBurstSmall", nullptr, 0.0f, 0.0f), 1);
    EXPECT_EQ(m_Pool->GetNumEntries(), 1);
}

TEST_F(ParticleEffectsTest, UnknownNamesAndNoSoundNamesStartAsTheyShould) {
    // An unknown name gives -1 and uses up neither a copy nor a handle: the next successful start
    // still gets 0.
    EXPECT_EQ(m_Handler->StartEffect("NoSuchEffect", m_Parent, 0.0f, 0.0f), -1);
    EXPECT_EQ(ActiveCopies(), 0);
    EXPECT_EQ(m_Handler->StartEffect("Silent", m_Parent, 0.0f, 0.0f), 0);
    EXPECT_EQ(m_Handler->StartEffect("Unnamed", m_Parent, 0.0f, 0.0f), 1);
    EXPECT_TRUE(m_Audio.GetPlays().empty());
    // Two at once with one premade copy: the pool makes a second, and both come back.
    EXPECT_EQ(ActiveCopies(), 2);
    EXPECT_EQ(m_Pool->GetNumEntries(), 2);
    FramesFor(0.7);
    EXPECT_EQ(ActiveCopies(), 0);
    // A second registration of a name keeps the first.
    m_Handler->AddParticleEffect({"Silent", Handle<SceneObject>(m_Burst), 1, "Game_HitCueball", 1.0f});
    // Silence shows which entry won, because the second registration would have played "Hit".
    m_Handler->StartEffect("Silent", nullptr, 0.0f, 0.0f);
    EXPECT_TRUE(m_Audio.GetPlays().empty());
}

TEST_F(ParticleEffectsTest, ADelayedStartWaitsAndStoppingItFreesItsCopy) {
    const int handle = m_Handler->StartEffect("StdStarBurstSmall", m_Parent, 0.0f, 1.0f);
    EXPECT_EQ(handle, 0);
    ASSERT_EQ(ActiveCopies(), 1);  // in place, not playing
    ParticleSystem* system = Copy(0)->GetComponentInChildren<ParticleSystem>();
    // 16 frames, half the delay: the copy is already held, but neither particles nor sound have
    // begun.
    FramesFor(0.5);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(m_Audio.GetPlays().empty());
    m_Handler->StopEffect(handle);
    EXPECT_EQ(ActiveCopies(), 0);
    // This runs to 1.5 s after the start, well beyond its 1 s delay, so a stopped start that still
    // fired would be heard.
    FramesFor(1.0);
    EXPECT_TRUE(m_Audio.GetPlays().empty());

    // Left alone, it plays once its time has come; a negative delay starts at the next step.
    m_Handler->StartEffect("StdStarBurstSmall", m_Parent, 0.0f, 1.0f);
    // 35 frames are 1.09 s: the delay is over, but the burst is only about 0.1 s old and so still
    // counts as playing.
    FramesFor(1.1);
    EXPECT_EQ(m_Audio.GetPlays("Hit").size(), 1u);
    EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 1);
    // A zero delay plays inside the call, but a negative one goes through the delayed list and
    // leaves it on the next frame.
    m_Handler->StartEffect("StdStarBurstSmall", m_Parent, 0.0f, -1.0f);
    EXPECT_EQ(m_Handler->GetNumEffectsDelayed(), 1);
    Frame();
    EXPECT_EQ(m_Handler->GetNumEffectsDelayed(), 0);
    EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 2);
}

TEST_F(ParticleEffectsTest, StopAllKeepsDelayedStartsAndReleaseDropsThem) {
    m_Handler->StartEffect("StdStarBurstSmall", m_Parent, 0.0f, 0.0f);
    m_Handler->StartEffect("StdStarBurstSmall", m_Parent, 0.0f, 0.5f);
    m_Handler->StopAll();
    EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 0);
    // The copy still held belongs to the delayed start; the playing one went back.
    EXPECT_EQ(ActiveCopies(), 1);
    FramesFor(0.6);
    EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 1);  // the delayed one started after all

    m_Handler->StartEffect("StdStarBurstSmall", m_Parent, 0.0f, 0.5f);
    m_Handler->Release();
    EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 0);
    EXPECT_EQ(m_Handler->GetNumEffectsDelayed(), 0);
    EXPECT_EQ(ActiveCopies(), 0);
    // Earlier starts were audible, so the record is emptied to make the last check cover only the
    // time after Release.
    m_Audio.Clear();
    FramesFor(1.0);
    EXPECT_TRUE(m_Audio.GetPlays().empty());
}

TEST_F(ParticleEffectsTest, FireworksSoundEachDyingParticleWithThreeCracklesAfter) {
    // Both explosion names lead to "Bang" and all three crackle names to "Pop", so the counts
    // below hold whichever name is picked.
    AudioClipBank::Register(std::make_shared<AudioClip>("Bang", 0.05f));
    AudioClipBank::Register(std::make_shared<AudioClip>("Pop", 0.05f));
    AudioClipBank::Register(std::make_shared<AudioClip>("Fizz", 0.05f));
    m_Sfx->LoadSFXAudioClips({{"Firework_Explosion", "Bang", {}, 1.0f},
                              {"Firework_Explosion2", "Bang", {}, 1.0f},
                              {"Firework_Crackle", "Pop", {}, 1.0f},
                              {"Firework_Crackle2", "Pop", {}, 1.0f},
                              {"Firework_Crackle3", "Pop", {}, 1.0f},
                              {"Firework_Shoot", "Fizz", {}, 1.0f}});
    SceneObject& fireworks = m_Runtime.GetWorld().CreateTemplate("PreFireworks");
    ParticleSystem& system = fireworks.AddComponent<ParticleSystem>();
    system.m_Duration = 0.1f;
    system.m_Bursts = {{0.0f, 1}};
    system.m_LifetimeMin = system.m_LifetimeMax = 0.5f;
    // A trail that outlives the rocket keeps the effect (and so its crackles) going.
    SceneObject& trail = m_Runtime.GetWorld().CreateTemplate("Trail");
    trail.GetTransform().SetParent(&fireworks.GetTransform(), false);
    ParticleSystem& trailSystem = trail.AddComponent<ParticleSystem>();
    trailSystem.m_Duration = 0.1f;
    trailSystem.m_Bursts = {{0.0f, 1}};
    trailSystem.m_LifetimeMin = trailSystem.m_LifetimeMax = 1.5f;
    FireworksSFX& sfx = fireworks.AddComponent<FireworksSFX>();
    sfx.m_ExplosionSounds = {"Firework_Explosion", "Firework_Explosion2"};
    sfx.m_CrackleSounds = {"Firework_Crackle", "Firework_Crackle2", "Firework_Crackle3"};
    sfx.m_ShootSounds = {"Firework_Shoot"};
    // The entry has no sound of its own, so everything heard comes from the FireworksSFX
    // component.
    m_Handler->AddParticleEffect({"GUIFireworks", Handle<SceneObject>(&fireworks), 1, "", 1.0f});
    GlobalRandom::Seed(3);

    m_Handler->StartEffect("GUIFireworks", nullptr, 0.0f, 0.0f);
    // 14 frames reach 0.4375 s, before the rocket's particle dies; the 3 frames after the next
    // check reach 0.53 s, just beyond it.
    FramesFor(0.45);
    EXPECT_TRUE(m_Audio.GetPlays().empty());
    // The particle dies at 0.5 s: its explosion and launch sound come in the frame before.
    FramesFor(0.1);
    const auto bangs = m_Audio.GetPlays("Bang");
    // An assertion, not an expectation, since bangs[0] is read below.
    ASSERT_EQ(bangs.size(), 1u);
    EXPECT_EQ(m_Audio.GetPlays("Fizz").size(), 1u);
    EXPECT_GE(bangs[0].m_Pitch, 0.75f);
    EXPECT_LE(bangs[0].m_Pitch, 1.25f);
    EXPECT_TRUE(m_Audio.GetPlays("Pop").empty());
    const double bangTime = bangs[0].m_Time;
    FramesFor(0.5);
    const auto pops = m_Audio.GetPlays("Pop");
    ASSERT_EQ(pops.size(), 3u);
    for (std::size_t i = 0; i < pops.size(); ++i) {
        // Crackles are due 0.25, 0.35 and 0.45 s after the bang. Sounds start only on frames, so
        // each may be off by one step.
        EXPECT_NEAR(pops[i].m_Time - bangTime, 0.25 + 0.1 * static_cast<double>(i), d_Step + 1e-6);
    }
    // Its copy goes back with the trail; a pending crackle ends with it.
    FramesFor(1.0);
    EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 0);
    EXPECT_EQ(ActiveCopies(), 0);
}

TEST_F(ParticleEffectsTest, ClipEventHooksStartAndStopTheTablesEffects) {
    // The hook finds its handler through this static slot. The fixture doesn't restore it, so the
    // test clears it at the end; otherwise it would point at a destroyed handler in later tests.
    Engine::ms_ParticleEffectHandlerEngine = m_Handler;
    SceneObject& object = m_Runtime.GetWorld().CreateObject("Counter");
    object.AddComponent<Animator>();
    AnimatorControllerSimple& wrapper = object.AddComponent<AnimatorControllerSimple>();
    ParticleTriggerInfo burst;
    burst.m_ParticleEffectName = "StdStarBurstSmall";
    burst.m_eParticleEffectHandlerToUse = EParticleEffectHandlerTypes::eEngine;
    burst.m_PositionGO = Handle<Transform>(m_Parent);
    burst.m_DelayToStartInSeconds = 5.0f;  // not used by the hook
    wrapper.m_ParticleTriggerInfos = {burst, ParticleTriggerInfo{}};
    // Index -1 lies before the table, 2 lies past its end, and 1 is a default entry naming no
    // effect; none of them may take a copy.
    for (const int index : {-1, 1, 2}) {
        wrapper.TriggerParticlesAndOrSFX_AnimController(index);
    }
    EXPECT_EQ(ActiveCopies(), 0);
    wrapper.TriggerParticlesAndOrSFX_AnimController(0);
    // It is playing at once, without a frame run, although the entry asks for a 5 s delay.
    EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 1);
    // The parent stands at z = 2.0, so the hook places the effect 1.5 nearer along z without the
    // test setting an offset.
    EXPECT_NEAR(Copy(0)->GetTransform().GetPosition().z, 0.5f, 1e-5f);
    // Stopping takes the same table index as starting, not an effect handle.
    wrapper.StopParticlesAndOrSFX_AnimController(0);
    EXPECT_EQ(ActiveCopies(), 0);
    Engine::ms_ParticleEffectHandlerEngine = nullptr;
}

TEST_F(ParticleEffectsTest, EveryShippedEffectStartsFromItsFileAndComesBack) {
    const ParticleContent content = ParticleContent::Load(std::filesystem::path(ZP_SOURCE_DIR) / "data");
    for (const auto& [name, effect] : content.GetEffects()) {
        SceneObject& effectTemplate =
            ParticleContent::BuildTemplate(m_Runtime.GetWorld(), "Pre" + name, effect);
        m_Handler->AddParticleEffect({name, Handle<SceneObject>(&effectTemplate),
                                      effect.m_NumParticleTemplatesToMake, effect.m_SFXName,
                                      effect.m_SFXVolume});
    }
    // Effects run one after another, each having to end before the next starts, which is why the
    // playing count is exactly 1 each time.
    for (const auto& [name, effect] : content.GetEffects()) {
        SCOPED_TRACE(name);
        // Handles rise from one effect to the next, so the check is for any valid handle, not for
        // 0.
        ASSERT_GE(m_Handler->StartEffect(name, m_Parent, -1.5f, 0.0f), 0);
        Frame();
        EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 1);
        // 640 frames are the upper limit for a shipped effect: one that loops or lasts beyond 20 s
        // fails here.
        FramesFor(20.0);
        EXPECT_EQ(m_Handler->GetNumEffectsPlaying(), 0);
        EXPECT_EQ(ActiveCopies(), 0);
    }
}

}  // namespace
}  // namespace zp
