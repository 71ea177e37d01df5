// Determinism of the ball container as a property: the same break gives the same bits twice, in any
// tick size, across a snapshot and restore, and with or without the skipping of pairs that cannot
// touch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "simulation/physics/WorldFixture.h"

namespace zp {
namespace {

using test::World;

constexpr float d_Frame = BallContainer::d_BallMovementFramesPerSecondRecip;
const Vector3 d_BreakForce(0.0f, 0.0f, 0.07f);

std::unique_ptr<World> EightBallBreak() {
    auto world = std::make_unique<World>();
    world->AddRack(test::EightBallRackOffsets());
    world->StrikeCueBall(d_BreakForce);
    return world;
}

TEST(WorldDeterminismTest, TheSameBreakTwiceGivesTheSameBits) {
    auto first = EightBallBreak();
    auto second = EightBallBreak();
    const long frames = first->RunToRest(1.0f / 60.0f);
    EXPECT_EQ(second->RunToRest(1.0f / 60.0f), frames);
    EXPECT_EQ(first->Hash(), second->Hash());
    EXPECT_EQ(first->m_Potted, second->m_Potted);
    EXPECT_EQ(first->m_BallContacts, second->m_BallContacts);

    // And it is a break: the rack is spread, the balls at rest.
    EXPECT_GT(frames, 500);
    EXPECT_GT(first->m_BallContacts, 20);
    const Vector3 foot = test::StandardTable().footSpotBH();
    int moved = 0;
    for (int h = 0; h < 15; ++h) {
        const Vector3 at = first->Container().GetBallPosition(h);
        const auto& spot = test::EightBallRackOffsets()[static_cast<std::size_t>(h)];
        moved += (at - Vector3(foot.x + spot.x, foot.y, foot.z + spot.z)).Magnitude() > 0.3f ? 1 : 0;
    }
    EXPECT_GE(moved, 8);
    EXPECT_TRUE(first->Container().AreAllBallsAsleep());
}

TEST(WorldDeterminismTest, TheSameBreakInAnyTickSizeGivesTheSameBits) {
    auto reference = EightBallBreak();
    const long frames = reference->RunToRest(d_Frame);
    for (const float tick : {1.0f / 60.0f, 1.0f / 12.0f, 0.5f}) {
        SCOPED_TRACE(tick);
        auto world = EightBallBreak();
        world->RunToRest(tick);
        EXPECT_EQ(world->Hash(), reference->Hash());
        EXPECT_EQ(world->m_Potted, reference->m_Potted);
        EXPECT_EQ(world->m_BallContacts, reference->m_BallContacts);
        if (reference->m_Potted.empty()) {
            // Without a pot the last tick ends on the frame where everything sleeps.
            EXPECT_EQ(world->m_Frames, frames);
        }
    }
    // Tryouts step by half a second: the same to the bit as the tryout stepped frame by frame.
    auto tryoutByFrame = EightBallBreak();
    auto tryoutByHalfSecond = EightBallBreak();
    tryoutByFrame->RunToRest(d_Frame, true);
    tryoutByHalfSecond->RunToRest(0.5f, true);
    EXPECT_EQ(tryoutByFrame->Hash(), tryoutByHalfSecond->Hash());
}

TEST(WorldDeterminismTest, ASnapshotTakenMidShotAndRestoredRunsAsIfNeverInterrupted) {
    auto world = EightBallBreak();
    for (int i = 0; i < 50; ++i) {
        world->Tick(1.0f / 60.0f);
    }
    ASSERT_FALSE(world->Container().AreAllBallsAsleep());
    world->Container().BallReset_Create();
    world->RunToRest(1.0f / 60.0f);

    // Taking the snapshot does not disturb the shot in progress.
    auto untouched = EightBallBreak();
    untouched->RunToRest(1.0f / 60.0f);
    EXPECT_EQ(world->Hash(), untouched->Hash());

    // The table as it stood when the snapshot was taken, built afresh and struck: the reference.
    world->Container().BallReset_Restore();
    World fresh;
    for (int h = 0; h < world->Container().GetNumBallsInContainer(); ++h) {
        const BallPhysics& stored = world->Physics(h);
        fresh.Add(world->Ball(h).GetName(), 0.0f, 0.0f);
        fresh.Container().SnapBallToPosition(h, stored.vPos, stored.GetRotationMatrix());
        fresh.Container().SetBallInPlay(h, world->Container().IsBallInPlay(h), true);
    }
    ASSERT_EQ(fresh.Hash(), world->Hash());
    const Vector3 secondShot(0.03f, 0.0f, -0.05f);
    fresh.StrikeCueBall(secondShot);
    fresh.RunToRest(1.0f / 60.0f);

    // From the restored snapshot: the same bits, also when a first attempt is abandoned half way.
    world->StrikeCueBall(secondShot);
    for (int i = 0; i < 40; ++i) {
        world->Tick(0.5f / 7.0f);
    }
    world->Container().BallReset_Restore();
    world->StrikeCueBall(secondShot);
    world->RunToRest(1.0f / 60.0f);
    EXPECT_EQ(world->Hash(), fresh.Hash());
}

struct ShotResult {
    std::uint64_t hash;
    std::deque<int> potted;
    int contacts;
    long frames;
};

// A random layout of up to 16 balls (some rows packed closer than a diameter), a random strike,
// sometimes a held break, run to rest.
ShotResult RunRandomShot(std::uint32_t seed, bool skipping) {
    test::ShotRandom random(seed);
    World world;
    world.Container().SetContactSkippingEnabled(skipping);
    const int count = 2 + static_cast<int>(random.Next() * 14.99f);
    const bool packed = random.Next() < 0.3f;
    for (int i = 0; i < count; ++i) {
        float x = 0.0f;
        float z = 0.0f;
        if (packed && i > 0) {
            // A tight grid: neighbours overlap slightly or just touch.
            const float spacing = random.Range(0.17f, 0.19f);
            x = -0.6f + spacing * static_cast<float>(i % 5);
            z = 1.0f + spacing * static_cast<float>(i / 5);
        } else {
            x = random.Range(-2.1f, 2.1f);
            z = random.Range(-4.3f, 4.3f);
        }
        world.Add(test::d_BallNames[static_cast<std::size_t>(i)], x, z);
    }
    const float angle = random.Range(0.0f, 6.2831853f);
    const float speed = random.Range(0.005f, 0.09f);
    const int cue = 0;
    const Vector3 centre = world.Container().GetBallPosition(cue);
    const Vector3 tip(random.Range(-0.05f, 0.05f), random.Range(-0.05f, 0.05f), 0.0f);
    if (packed) {
        // Aim at the pack.
        const Vector3 toPack = (Vector3(-0.2f, centre.y, 1.3f) - centre).Normalized();
        world.Container().ApplyForceToBall(cue, centre + tip, toPack * speed);
    } else {
        world.Container().ApplyForceToBall(cue, centre + tip,
                                           Vector3(std::sin(angle) * speed, 0.0f, std::cos(angle) * speed));
    }
    const float held = random.Next();
    world.m_BreakCounter = held < 0.15f ? 99999 : (held < 0.3f ? 120 : 0);
    const bool tryout = random.Next() < 0.3f;
    const float tick = tryout ? 0.5f : 1.0f / 60.0f;
    const long frames = world.RunToRest(tick, tryout, 60000);
    return {world.Hash(), world.m_Potted, world.m_BallContacts, frames};
}

TEST(WorldDeterminismTest, SkippingContactsThatCannotHappenChangesNoBit) {
    // The cushion skipping is in force on the standard table (else the comparison proves nothing).
    World world;
    world.Add("CueBall", 0.0f, 0.0f);
    ASSERT_TRUE(world.Physics(0).IsCushionFreeRectValid());

    int withContacts = 0;
    int withPots = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const ShotResult skipped = RunRandomShot(seed, true);
        const ShotResult full = RunRandomShot(seed, false);
        EXPECT_EQ(skipped.hash, full.hash);
        EXPECT_EQ(skipped.potted, full.potted);
        EXPECT_EQ(skipped.contacts, full.contacts);
        EXPECT_EQ(skipped.frames, full.frames);
        withContacts += full.contacts > 0 ? 1 : 0;
        withPots += full.potted.empty() ? 0 : 1;
    }
    // The shots do exercise contacts and pots.
    EXPECT_GT(withContacts, 20);
    EXPECT_GT(withPots, 5);
}

}  // namespace
}  // namespace zp
