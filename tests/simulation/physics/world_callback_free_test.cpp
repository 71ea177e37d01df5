// Without any callback the container runs every ball contact of a frame first; with callbacks it
// keeps the ball-by-ball order. Either way the bed contacts of the balls away from the cushions are
// worked out side by side ahead of their stage. Both must give the same bits: each shot runs both
// ways and the balls' states after every tick, the frames and the balls potted are compared. With
// callbacks, the events they report (order and values) must also be those of the plain ball-by-ball
// frame without any skipping.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallFixture.h"
#include "simulation/physics/BallStateHash.h"
#include "simulation/physics/HeadlessBall.h"

namespace zp {
namespace {

struct Shot {
    std::vector<Vector3> positions;
    Vector3 tip;
    Vector3 force;
    int breakCounter = 0;
    bool tryout = false;
    float tick = 1.0f / 60.0f;
};

struct Run {
    std::vector<std::uint64_t> stateAfterTick;
    std::deque<int> potted;
    long frames = 0;
};

// Float bits, so that the event logs compare exactly.
std::string Bits(float v) {
    std::ostringstream out;
    out << std::hex << std::bit_cast<std::uint32_t>(v);
    return out.str();
}

std::string Bits(const Vector3& v) {
    return Bits(v.x) + "," + Bits(v.y) + "," + Bits(v.z);
}

Run RunShot(const Shot& shot, bool withCallbacks, bool skipping = true,
            std::vector<std::string>* events = nullptr) {
    std::deque<HeadlessBall> balls;
    BallContainer container;
    container.SetContactSkippingEnabled(skipping);
    std::vector<std::string> ignored;
    std::vector<std::string>& log = events != nullptr ? *events : ignored;
    for (std::size_t i = 0; i < shot.positions.size(); ++i) {
        balls.emplace_back(test::d_BallNames[i]);
        BallPhysics::HitCushionDelegate cushion;
        BallPhysics::BallInPocketDelegate pocket;
        BallPhysics::HitPlayingSurfaceDelegate surface;
        if (withCallbacks) {
            cushion = [&log](const std::string& name, const Vector3& position,
                             ZanthCollisionPool::SurfaceTypes type, float force,
                             const BallPhysics::CushionCollisionInfo&) {
                log.push_back("cushion " + name + " " + Bits(position) + " " +
                              std::to_string(static_cast<int>(type)) + " " + Bits(force));
            };
            pocket = [&log](const std::string& name, const Vector3& position, const Vector3& velocity) {
                log.push_back("pocket " + name + " " + Bits(position) + " " + Bits(velocity));
            };
            surface = [&log](const std::string& name, const Vector3& position, float magnitude, bool rail) {
                log.push_back("surface " + name + " " + Bits(position) + " " + Bits(magnitude) +
                              (rail ? " rail" : " bed"));
            };
        }
        const int handle = container.AddBall(&balls.back(), shot.positions[i], Matrix4x4::Identity(),
                                             test::StandardTable(), cushion, pocket, surface);
        container.SetBallInPlay(handle, true, true);
    }
    container.ApplyForceToBall(0, container.GetBallPosition(0) + shot.tip, shot.force);
    BallContainer::BallContactDelegate contact;
    if (withCallbacks) {
        contact = [&log](IBallView& ball, IBallView& other, float impact) {
            log.push_back("balls " + ball.GetName() + " " + other.GetName() + " " + Bits(impact));
        };
    }
    Run run;
    int breakCounter = shot.breakCounter;
    while (run.frames < 40000) {
        run.frames += container.Tick(shot.tick, run.potted, contact, shot.tryout, breakCounter);
        run.stateAfterTick.push_back(BallStateHash::Of(container));
        if (container.AreAllBallsAsleep()) {
            break;
        }
    }
    return run;
}

// Returns the number of bed contacts reported.
int ExpectSameBothWays(const Shot& shot) {
    std::vector<std::string> events;
    const Run ordered = RunShot(shot, true, true, &events);
    const Run callbackFree = RunShot(shot, false);
    EXPECT_EQ(ordered.frames, callbackFree.frames);
    EXPECT_EQ(ordered.potted, callbackFree.potted);
    EXPECT_EQ(ordered.stateAfterTick, callbackFree.stateAfterTick);

    std::vector<std::string> plainEvents;
    const Run plain = RunShot(shot, true, false, &plainEvents);
    EXPECT_EQ(ordered.stateAfterTick, plain.stateAfterTick);
    EXPECT_EQ(events, plainEvents);
    int bedReports = 0;
    for (const std::string& event : events) {
        bedReports += event.starts_with("surface ") && event.ends_with(" bed") ? 1 : 0;
    }
    return bedReports;
}

TEST(WorldCallbackFreeTest, RandomShotsGiveTheSameBitsWithAndWithoutCallbacks) {
    int bedReports = 0;
    for (std::uint32_t seed = 0; seed < 120; ++seed) {
        SCOPED_TRACE(seed);
        test::ShotRandom random(seed * 2246822519u + 7u);
        Shot shot;
        const int count = 2 + static_cast<int>(random.Next() * 14.99f);
        const bool packed = random.Next() < 0.35f;
        for (int i = 0; i < count; ++i) {
            if (packed && i > 0) {
                const float spacing = random.Range(0.17f, 0.19f);
                shot.positions.emplace_back(-0.6f + spacing * static_cast<float>(i % 5), test::d_BedBallY,
                                            1.0f + spacing * static_cast<float>(i / 5));
            } else {
                shot.positions.emplace_back(random.Range(-2.15f, 2.15f), test::d_BedBallY,
                                            random.Range(-4.35f, 4.35f));
            }
        }
        shot.tip =
            Vector3(random.Range(-0.08f, 0.08f), random.Range(-0.08f, 0.08f), random.Range(-0.08f, 0.08f));
        const float angle = random.Range(0.0f, 6.2831853f);
        // Some strikes leave the bed, so the ball takes the air and lands again.
        shot.force =
            Vector3(std::sin(angle), random.Range(-0.1f, 0.3f), std::cos(angle)) * random.Range(0.002f, 0.1f);
        const float held = random.Next();
        shot.breakCounter = held < 0.15f ? 99999 : (held < 0.3f ? 120 : 0);
        shot.tryout = random.Next() < 0.4f;
        shot.tick = shot.tryout ? 0.5f : 1.0f / 60.0f;
        bedReports += ExpectSameBothWays(shot);
    }
    // Balls that left the bed landed on it hard enough to be reported.
    EXPECT_GT(bedReports, 0);
}

TEST(WorldCallbackFreeTest, RackBreaksGiveTheSameBitsWithAndWithoutCallbacks) {
    // Rows of the rack a diameter apart from the foot spot; the cue ball at the head string.
    const Vector3 foot = test::StandardTable().footSpotBH();
    for (const bool tryout : {false, true}) {
        SCOPED_TRACE(tryout);
        Shot shot;
        shot.positions.emplace_back(0.0f, test::d_BedBallY, -3.375f);
        for (int row = 0; row < 5; ++row) {
            for (int k = 0; k <= row; ++k) {
                shot.positions.emplace_back(
                    foot.x + 0.19725f * (static_cast<float>(k) - 0.5f * static_cast<float>(row)),
                    test::d_BedBallY, foot.z + 0.1718437f * static_cast<float>(row));
            }
        }
        shot.force = Vector3(0.0f, 0.0f, 0.07f);
        shot.tryout = tryout;
        shot.tick = tryout ? 0.5f : 1.0f / 60.0f;
        ExpectSameBothWays(shot);
    }
}

}  // namespace
}  // namespace zp
