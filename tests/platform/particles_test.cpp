// The particle model: bursts at their times (time 0 on the first step), a steady rate, lives that
// run out, stop letting the live ones finish, pause freezing, restart with the systems below, a
// seeded run repeating exactly, the fade reaching the material, the live particles drawn as quads
// facing each camera that sees them, and particles steered from outside moving on from there.
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zp {
namespace {

// Runs a parent and a child particle system on a clock that advances 0.1 seconds a frame, so each
// test can work out which step a burst or a death falls on. A test adjusts the public fields,
// calls Restart and Play, runs frames and then reads the particles or the draw list. Restart
// leaves the system stopped, so Play has to follow it. The boolean passed to the control calls
// says whether the child is included. The last two tests look at the material and the drawn mesh
// instead of the counts.
class ParticlesTest : public ::testing::Test {
protected:
    ParticlesTest() : m_Runtime(std::make_unique<FixedStepClock>(0.1)) {
        ParticleSystem::Attach(m_Runtime);
        SceneObject& object = m_Runtime.GetWorld().CreateObject("Burst");
        m_System = &object.AddComponent<ParticleSystem>();
        m_System->m_Duration = 1.0f;
        m_System->m_Bursts = {{0.0f, 3}, {0.5f, 2}};
        // Lives of 0.15 to 0.25 end two or three steps after birth, so the first burst is gone
        // before the one at 0.5.
        m_System->m_LifetimeMin = 0.15f;
        m_System->m_LifetimeMax = 0.25f;
        // Created under the first object's transform, which makes it a system below the first.
        SceneObject& child = m_Runtime.GetWorld().CreateObject("Sparks", &object.GetTransform());
        m_Child = &child.AddComponent<ParticleSystem>();
        m_Child->m_Duration = 0.2f;
        m_Child->m_Bursts = {{0.0f, 1}};
        // The child's single particle outlives both the child's own duration and the whole run of
        // the parent.
        m_Child->m_LifetimeMin = m_Child->m_LifetimeMax = 2.0f;
    }

    Runtime m_Runtime;
    // Both components belong to objects in the runtime's world, so these pointers must not be used
    // beyond it.
    ParticleSystem* m_System = nullptr;
    ParticleSystem* m_Child = nullptr;
};

TEST_F(ParticlesTest, BurstsComeAtTheirTimesAndTheSystemDiesWhenAllHaveRunOut) {
    EXPECT_FALSE(m_System->IsAlive(false));  // never played
    m_System->Restart(true);
    // Restart reached the child as well, but only the parent is started, so the child must stay
    // idle.
    m_System->Play(false);
    EXPECT_TRUE(m_System->IsAlive(false));
    EXPECT_FALSE(m_Child->IsPlaying());
    m_Runtime.RunFrames(1);
    EXPECT_EQ(m_System->GetParticleCount(), 3);
    for (const ParticleSystem::Particle& particle : m_System->GetParticles()) {
        EXPECT_GE(particle.m_StartLifetime, 0.15f);
        EXPECT_LE(particle.m_StartLifetime, 0.25f);
        // A particle does not age in the step that creates it.
        EXPECT_FLOAT_EQ(particle.m_RemainingLifetime, particle.m_StartLifetime);
    }
    m_Runtime.RunFrames(3);  // t = 0.4: the first three are gone
    EXPECT_EQ(m_System->GetParticleCount(), 0);
    EXPECT_TRUE(m_System->IsAlive(false));  // the second burst is still to come
    // The fifth step stands at t = 0.5, when the second burst is due.
    m_Runtime.RunFrames(1);
    EXPECT_EQ(m_System->GetParticleCount(), 2);
    // Thirteen steps in all pass the duration of 1 second; had the bursts repeated, new particles
    // would still be alive.
    m_Runtime.RunFrames(8);
    EXPECT_FALSE(m_System->IsAlive(false));
}

TEST_F(ParticlesTest, SteeredParticlesMoveOnFromTheirNewStateAndTheCountStaysCapped) {
    // Long enough that no particle dies during the steps below, so the count stays at three.
    m_System->m_LifetimeMin = m_System->m_LifetimeMax = 1.0f;
    m_System->Restart(true);
    m_System->Play(false);
    m_Runtime.RunFrames(1);
    // This is a separate vector: changes to it reach the system through SetParticles.
    std::vector<ParticleSystem::Particle> steered = m_System->GetParticles();
    ASSERT_EQ(steered.size(), 3u);
    for (ParticleSystem::Particle& particle : steered) {
        particle.m_Position = Vector3(1.0f, 2.0f, 3.0f);
        particle.m_Velocity = Vector3(1.0f, 0.0f, 0.0f);
    }
    m_System->SetParticles(steered);
    m_Runtime.RunFrames(1);
    for (const ParticleSystem::Particle& particle : m_System->GetParticles()) {
        // One step of 0.1 at a speed of 1 moves x from 1.0 to 1.1; y keeps its value because
        // nothing pulls on it.
        EXPECT_NEAR(particle.m_Position.x, 1.1f, 1e-5f);
        EXPECT_NEAR(particle.m_Position.y, 2.0f, 1e-5f);
    }
    // Three particles are handed in against a limit of two, so one has to be dropped.
    m_System->m_MaxParticles = 2;
    m_System->SetParticles(steered);
    EXPECT_EQ(m_System->GetParticleCount(), 2);
}

TEST_F(ParticlesTest, StopLetsLiveParticlesFinishAndPauseFreezesThem) {
    m_System->Restart(true);
    m_System->Play(true);
    m_Runtime.RunFrames(1);
    ASSERT_EQ(m_Child->GetParticleCount(), 1);
    m_System->Pause(true);
    // Held as a plain float, so it stays as the value at the moment of pausing while the five
    // frames run.
    const float remaining = m_Child->GetParticles()[0].m_RemainingLifetime;
    m_Runtime.RunFrames(5);
    EXPECT_FLOAT_EQ(m_Child->GetParticles()[0].m_RemainingLifetime, remaining);
    // Stopping after the pause lets the live particles age again; otherwise the parent's count
    // would not reach 0 below.
    m_System->Stop(true);
    m_Runtime.RunFrames(6);  // the half-second burst never comes
    EXPECT_EQ(m_System->GetParticleCount(), 0);
    EXPECT_FALSE(m_System->IsAlive(false));
    EXPECT_TRUE(m_System->IsAlive(true));  // the child's spark lives on
    // With the six steps above this makes 2.1 seconds, just past the spark's life of 2.
    m_Runtime.RunFrames(15);
    EXPECT_FALSE(m_System->IsAlive(true));
}

TEST_F(ParticlesTest, EmissionOffRestartAndSeedRepeat) {
    m_System->m_Bursts.clear();
    // 20 a second is 2 for each 0.1 step, so three steps give 6.
    m_System->m_RateOverTime = 20.0f;
    // The shortest life is far longer than the 0.3 seconds run, so the count shows emission alone.
    // The wide range up to 5 makes it unlikely that two different random sequences would look
    // alike.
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
    // Compared in order and without tolerance: Restart must take the random sequence back to its
    // start.
    EXPECT_EQ(firstRun, secondRun);
    m_System->SetEmissionEnabled(false);
    m_Runtime.RunFrames(3);
    // Three more steps with emission on would have brought the count to 12.
    EXPECT_LE(m_System->GetParticleCount(), 6);
}

TEST_F(ParticlesTest, FadeGoesToTheMaterialOfEachCopy) {
    m_System->m_Material = std::make_shared<Material>();
    m_System->SetFade(0.25f);
    EXPECT_FLOAT_EQ(m_System->m_Material->GetFloat(ParticleSystem::d_FadeProperty), 0.25f);
    SceneObject& copy = m_Runtime.GetWorld().Instantiate(m_System->GetSceneObject());
    ParticleSystem* copied = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(copied, nullptr);
    // Had the copy kept the same Material object, this would change the original's fade as well.
    copied->SetFade(0.75f);
    EXPECT_FLOAT_EQ(m_System->m_Material->GetFloat(ParticleSystem::d_FadeProperty), 0.25f);
    EXPECT_FLOAT_EQ(copied->m_Material->GetFloat(ParticleSystem::d_FadeProperty), 0.75f);
}

TEST_F(ParticlesTest, LiveParticlesAreDrawnAsQuadsFacingTheCameraWithTheirColourAndFade) {
    World& world = m_Runtime.GetWorld();
    SceneObject& eye = world.CreateObject("Eye");
    eye.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    // Turned about its view axis, so "facing" is more than the world's own x and y.
    eye.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    Camera& camera = eye.AddComponent<Camera>();
    // Bit 0 stands for layer 0, the layer this system is drawn on.
    camera.SetCullingMask(1 << 0);
    // Leaves one system to draw, so one draw is expected further down.
    m_Child->SetEnabled(false);
    m_System->m_StartColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
    // The two colours differ in alpha alone, so ageing shows there.
    m_System->m_EndColor = Color(1.0f, 0.5f, 0.0f, 0.0f);
    // Equal limits remove the random size, so the corners can be measured against 0.2.
    m_System->m_StartSizeMin = m_System->m_StartSizeMax = 0.2f;
    m_System->SetFade(0.25f);

    DrawList list;
    list.Build(world);
    ASSERT_EQ(list.GetPasses().size(), 1u);
    EXPECT_TRUE(list.GetPasses()[0].m_Draws.empty()) << "no particles yet, nothing drawn";

    m_System->Restart(false);
    m_System->Play(false);
    m_Runtime.RunFrames(1);
    // The first step creates them at the origin and the second moves them. A third could already
    // end a life of 0.15.
    m_Runtime.RunFrames(1);  // they have left the origin
    ASSERT_EQ(m_System->GetParticleCount(), 3);
    list.Build(world);
    const auto& draws = list.GetPasses()[0].m_Draws;
    ASSERT_EQ(draws.size(), 1u);
    const DrawList::Draw& draw = draws[0];
    EXPECT_TRUE(DrawList::IsBlended(*draw.m_Material));
    EXPECT_FLOAT_EQ(draw.m_Material->GetFloat("_Fade"), 0.25f);
    // All particles share one mesh, with four corners each: 3 * 4 = 12.
    ASSERT_EQ(draw.m_Mesh->m_Vertices.size(), 12u);
    const Matrix4x4 view = camera.GetWorldToCameraMatrix();
    for (std::size_t quad = 0; quad < 3; ++quad) {
        const ParticleSystem::Particle& particle = m_System->GetParticles()[quad];
        // The corners are summed onto a default vector, so the average relies on that being zero.
        Vector3 centre;
        for (std::size_t corner = 0; corner < 4; ++corner) {
            centre += draw.m_Mesh->m_Vertices[quad * 4 + corner];
        }
        centre *= 0.25f;
        EXPECT_LT((centre - particle.m_Position).Magnitude(), 1e-4f);
        // Every corner at the same depth before the camera, 0.2 apart along its own axes.
        const Vector3 a = view.MultiplyPoint3x4(draw.m_Mesh->m_Vertices[quad * 4]);
        // Corners 0 and 2 are diagonally opposite, so they differ by the full size in both x and
        // y. A quad along the world's axes would, with the camera turned by 30 degrees, measure
        // about 0.07 and 0.27 instead.
        const Vector3 c = view.MultiplyPoint3x4(draw.m_Mesh->m_Vertices[quad * 4 + 2]);
        EXPECT_NEAR(a.z, c.z, 1e-4f);
        EXPECT_NEAR(std::fabs(c.x - a.x), 0.2f, 1e-4f);
        EXPECT_NEAR(std::fabs(c.y - a.y), 0.2f, 1e-4f);
        // Quads follow the order of the particles, four colours each, so index quad * 4 is that
        // particle's first corner.
        EXPECT_EQ(draw.m_Mesh->m_Colors[quad * 4], Color32(m_System->GetParticleColor(particle)));
        EXPECT_LT(draw.m_Mesh->m_Colors[quad * 4].a, 255) << "aged a little: on the way to the end colour";
    }

    // A camera that does not see the layer, or a switched-off system, draws none.
    m_System->GetSceneObject().SetLayer(3);
    // Layer 3 needs bit 3, which the camera's mask lacks.
    list.Build(world);
    EXPECT_TRUE(list.GetPasses()[0].m_Draws.empty());
    // Back on the visible layer, so the switched-off system is the one reason left for drawing
    // nothing.
    m_System->GetSceneObject().SetLayer(0);
    m_System->SetEnabled(false);
    list.Build(world);
    EXPECT_TRUE(list.GetPasses()[0].m_Draws.empty());
}

}  // namespace
}  // namespace zp
