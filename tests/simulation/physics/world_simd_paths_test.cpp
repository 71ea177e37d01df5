// Every fast path against the reference: the same world run on the reference path and on each
// side-by-side path the build and the processor have (on the reference again where there is none),
// tick by tick, must give every physics frame's full ball state (position, velocities, spin,
// orientation, flags) and every callback's arguments to the bit, over random shots from a fixed seed
// and the breaks of the three racks.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/SimdPath.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallFixture.h"
#include "simulation/physics/HeadlessBall.h"

namespace zp {
namespace {

using Log = std::vector<std::uint32_t>;

// Logging bits lets the logs be compared as integers. As floats, 0.0 and -0.0 would pass as equal,
// and a NaN would differ from an identical NaN on the other path.
void Put(Log& log, float v) {
    log.push_back(std::bit_cast<std::uint32_t>(v));
}

void Put(Log& log, const Vector3& v) {
    Put(log, v.x);
    Put(log, v.y);
    Put(log, v.z);
}

// A world on one path whose frames and callbacks are written to logs as bit patterns.
class PathWorld {
public:
    PathWorld(ESimdPath path, bool callbacks) : m_Callbacks(callbacks) {
        // The path is chosen before there are balls or frames, so no part of the run happens on
        // another one.
        m_Container.SetSimdPath(path);
        // Logging from the frame callback catches each physics frame inside a tick. With
        // half-second ticks, a difference that arises and disappears again between two ticks would
        // be missed by looking at the end state alone.
        m_Container.SetPhysicsFrameCallback([this](int) {
            for (int h = 0; h < m_Container.GetNumBallsInContainer(); ++h) {
                const BallPhysics& b = *m_Container.GetBall(h)->GetBallPhysics();
                Put(m_Frames, b.vPos);
                Put(m_Frames, b.m_BallVelocity);
                Put(m_Frames, b.m_BallVelocityOld);
                Put(m_Frames, b.m_BallAngularVelocityInWorldSpace);
                for (const float e : b.GetRotationMatrix().m) {
                    Put(m_Frames, e);
                }
                // The three flags share one word: an active ball in play that is not asleep gives
                // 1 + 4 = 5, a sleeping one in play that is not active gives 2 + 4 = 6.
                m_Frames.push_back((b.p_ActiveFlag() ? 1u : 0u) | (b.p_SleepingFlag() ? 2u : 0u) |
                                   (m_Container.IsBallInPlay(h) ? 4u : 0u));
            }
            return true;
        });
    }

    void Add(const std::string& name, float x, float z) {
        m_Balls.emplace_back(name);
        int handle = -1;
        // Both branches place the ball identically and differ only in the delegates. Null ones are
        // passed on purpose, since wrapping them in empty lambdas would make the container see
        // callbacks in both cases.
        if (m_Callbacks) {
            handle = m_Container.AddBall(
                &m_Balls.back(), Vector3(x, test::d_BedBallY, z), Matrix4x4::Identity(),
                test::StandardTable(),
                [this](const std::string& ball, const Vector3& position,
                       ZanthCollisionPool::SurfaceTypes surface, float force,
                       const BallPhysics::CushionCollisionInfo& cushion) {
                    // The first word of an entry tells the kind of event, 1 to 3 here and 4 for
                    // the ball contacts in Tick, so a mismatch in kind shows even when the
                    // arguments agree.
                    m_Events.push_back(1u);
                    m_Events.push_back(static_cast<std::uint32_t>(ball.size()));
                    Put(m_Events, position);
                    m_Events.push_back(static_cast<std::uint32_t>(surface));
                    Put(m_Events, force);
                    Put(m_Events, cushion.cushionStart);
                },
                [this](const std::string& ball, const Vector3& position, const Vector3& velocity) {
                    m_Events.push_back(2u);
                    m_Events.push_back(static_cast<std::uint32_t>(ball.size()));
                    Put(m_Events, position);
                    Put(m_Events, velocity);
                },
                [this](const std::string& ball, const Vector3& position, float magnitude,
                       bool countsAsCushion) {
                    m_Events.push_back(3u);
                    m_Events.push_back(static_cast<std::uint32_t>(ball.size()));
                    Put(m_Events, position);
                    Put(m_Events, magnitude);
                    m_Events.push_back(countsAsCushion ? 1u : 0u);
                });
        } else {
            handle =
                m_Container.AddBall(&m_Balls.back(), Vector3(x, test::d_BedBallY, z), Matrix4x4::Identity(),
                                    test::StandardTable(), nullptr, nullptr, nullptr);
        }
        m_Container.SetBallInPlay(handle, true, true);
    }

    void Strike(int handle, const Vector3& tip, const Vector3& force) {
        const Vector3 centre = m_Container.GetBallPosition(handle);
        m_Container.ApplyForceToBall(handle, centre + tip, force);
    }

    // One tick; the ball contacts are logged too while the world has callbacks.
    int Tick(float seconds, bool tryout) {
        // Left empty when the world has no callbacks, so that the container is given no contact
        // delegate at all.
        BallContainer::BallContactDelegate contact;
        if (m_Callbacks) {
            contact = [this](IBallView& ball, IBallView& other, float force) {
                m_Events.push_back(4u);
                m_Events.push_back(static_cast<std::uint32_t>(ball.GetBallNumber()));
                m_Events.push_back(static_cast<std::uint32_t>(other.GetBallNumber()));
                Put(m_Events, force);
            };
        }
        const int frames = m_Container.Tick(seconds, m_Potted, contact, tryout, m_BreakCounter);
        // The frame count, the break counter and the potted balls close the tick's entry in the
        // frame log. m_Potted is not cleared here, so the balls potted in earlier ticks are
        // written again.
        m_Frames.push_back(static_cast<std::uint32_t>(frames));
        m_Frames.push_back(static_cast<std::uint32_t>(m_BreakCounter));
        for (const int number : m_Potted) {
            m_Frames.push_back(static_cast<std::uint32_t>(number));
        }
        return frames;
    }

    BallContainer& Container() { return m_Container; }

    bool m_Callbacks;
    // Public because a shot's setup writes it before the first tick; from then on it is passed to
    // the container with each one.
    int m_BreakCounter = 0;
    Log m_Frames;
    Log m_Events;

private:
    std::deque<HeadlessBall> m_Balls;
    // Comes after m_Balls so that it is destroyed before the balls it points to.
    BallContainer m_Container;
    std::deque<int> m_Potted;
};

// setUp runs once for each of the two worlds being compared, so it has to do exactly the same both
// times and must not keep state from one call to the next.
struct Shot {
    std::string name;
    // Sets up the balls and strikes; returns the tick and whether it is a tryout.
    std::function<void(PathWorld&, float& tick, bool& tryout)> setUp;
};

// Up to 16 balls scattered or packed, a strike with spin, sometimes a held break or a tryout.
void RandomShot(std::uint32_t seed, PathWorld& world, float& tick, bool& tryout) {
    // The generator is made afresh from the seed on each call, which is what gives both worlds the
    // same shot.
    test::ShotRandom random(seed * 2654435761u + 777u);
    const int count = 2 + static_cast<int>(random.Next() * 14.99f);
    const bool packed = random.Next() < 0.4f;
    for (int i = 0; i < count; ++i) {
        // Both coordinates are drawn before the pack replaces them, so a packed ball uses three
        // draws and a scattered one two.
        float x = random.Range(-2.15f, 2.15f);
        float z = random.Range(-4.35f, 4.35f);
        if (packed && i > 0) {
            const float spacing = random.Range(0.17f, 0.19f);
            x = -0.6f + spacing * static_cast<float>(i % 5);
            z = 1.0f + spacing * static_cast<float>(i / 5);
        }
        world.Add(test::d_BallNames[static_cast<std::size_t>(i)], x, z);
    }
    const Vector3 tip(random.Range(-0.08f, 0.08f), random.Range(-0.08f, 0.08f), random.Range(-0.08f, 0.08f));
    const float angle = random.Range(0.0f, 6.2831853f);
    const Vector3 direction(std::sin(angle), random.Range(-0.1f, 0.1f), std::cos(angle));
    world.Strike(0, tip, direction * random.Range(0.002f, 0.1f));
    const float held = random.Next();
    // A draw of 0.1 gives 99999, 0.2 gives 120, and 0.3 or more gives 0.
    world.m_BreakCounter = held < 0.15f ? 99999 : (held < 0.3f ? 120 : 0);
    tryout = random.Next() < 0.3f;
    tick = tryout ? 0.5f : (random.Next() < 0.5f ? 1.0f / 60.0f : 1.0f / 30.0f);
}

// NAME:X:Z lines of a layout, '#' comments; the cue ball behind the head string.
void RackBreak(const std::string& file, PathWorld& world) {
    std::ifstream in(std::string(ZP_SOURCE_DIR) + "/data/layouts/" + file);
    // A gtest ASSERT leaves the function it stands in, which therefore has to return void.
    ASSERT_TRUE(in) << file;
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        // Looking at second covers lines with one colon and with none: without a first colon the
        // search restarts at 0 and again finds nothing.
        if (line.empty() || line[0] == '#' || second == std::string::npos) {
            continue;
        }
        world.Add(line.substr(0, first), std::stof(line.substr(first + 1, second - first - 1)),
                  std::stof(line.substr(second + 1)));
    }
    world.Add("CueBall", 0.1f, -3.375f);
    world.Strike(world.Container().GetBallHandleFromName("CueBall"), Vector3(0.01f, -0.02f, 0.0f),
                 Vector3(-0.002f, 0.0f, 0.075f));
}

// 48 random shots plus three racks, each with and without tryout, make 54 shots. The test plays
// each of them with and without callbacks, so 108 pairs of worlds for a path.
std::vector<Shot> Shots() {
    std::vector<Shot> shots;
    for (std::uint32_t seed = 0; seed < 48; ++seed) {
        shots.push_back(
            {"random shot " + std::to_string(seed),
             [seed](PathWorld& w, float& tick, bool& tryout) { RandomShot(seed, w, tick, tryout); }});
    }
    for (const char* rack : {"rack-8ball.txt", "rack-9ball.txt", "rack-10ball.txt"}) {
        for (const bool tryout : {false, true}) {
            // The lambda outlives the loop, so it copies what it needs. For rack that is just the
            // pointer, which stays good because it points to a string literal.
            shots.push_back({std::string(rack) + (tryout ? " tryout" : ""),
                             [rack, tryout](PathWorld& w, float& tick, bool& isTryout) {
                                 RackBreak(rack, w);
                                 tick = tryout ? 0.5f : 1.0f / 60.0f;
                                 isTryout = tryout;
                             }});
        }
    }
    return shots;
}

// The first index where the logs differ, or -1.
long FirstDifference(const Log& a, const Log& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

class WorldSimdPathsTest : public testing::TestWithParam<ESimdPath> {};

// The reference against itself (two worlds, the same bits) is what a build or processor without any
// fast path can still compare; where a fast path is there it is compared instead.
TEST_P(WorldSimdPathsTest, EveryFrameHasTheBitsOfTheReferencePath) {
    if (!IsSimdPathAvailable(GetParam())) {
        GTEST_SKIP() << "not in this build or on this processor";
    }
    if (GetParam() == ESimdPath::eReference && BestSimdPath() != ESimdPath::eReference) {
        GTEST_SKIP() << "the fast paths are compared with the reference instead";
    }
    for (const Shot& shot : Shots()) {
        // With callbacks the contacts of a frame stay interleaved; without, they all run first.
        for (const bool callbacks : {true, false}) {
            SCOPED_TRACE(shot.name + (callbacks ? ", callbacks" : ", no callbacks"));
            PathWorld reference(ESimdPath::eReference, callbacks);
            PathWorld fast(GetParam(), callbacks);
            // SetSimdPath may settle on another path than the one asked for. Without these two
            // checks, a world that fell back could end up being compared with its own kind and
            // pass.
            ASSERT_EQ(reference.Container().GetSimdPath(), ESimdPath::eReference);
            ASSERT_EQ(fast.Container().GetSimdPath(), GetParam());
            float tick = 0.0f;
            bool tryout = false;
            shot.setUp(reference, tick, tryout);
            // Writes the same tick and tryout a second time, as both calls run the same setup.
            shot.setUp(fast, tick, tryout);
            long frames = 0;
            // Bounded twice because a shot need not come to rest: by ticks for short ones and by
            // physics frames for long ones. The reference's frames are enough to count, as the
            // other world's count is in the log compared below.
            for (int t = 0; t < 4000 && frames < 40000; ++t) {
                frames += reference.Tick(tick, tryout);
                fast.Tick(tick, tryout);
                // Compared after each tick and stopped at the first difference, since once two
                // worlds part, what follows differs as a consequence and says nothing about the
                // cause.
                ASSERT_EQ(FirstDifference(reference.m_Frames, fast.m_Frames), -1) << "tick " << t;
                ASSERT_EQ(FirstDifference(reference.m_Events, fast.m_Events), -1) << "tick " << t;
                // Emptying the frame logs keeps them to one tick, so an index reported for them
                // counts within that tick. The event logs are kept, and an index there counts from
                // the start of the shot.
                reference.m_Frames.clear();
                fast.m_Frames.clear();
                // Asking the reference is enough: the sleeping flags of both worlds have just been
                // found equal.
                if (reference.Container().AreAllBallsAsleep()) {
                    break;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, WorldSimdPathsTest,
                         testing::Values(ESimdPath::eReference, ESimdPath::eSse2, ESimdPath::eAvx2),
                         [](const testing::TestParamInfo<ESimdPath>& info) {
                             // The path's name becomes part of the test's name, where gtest
                             // accepts only letters, digits and underscores and needs each name to
                             // be different.
                             return std::string(SimdPathName(info.param));
                         });

TEST(SimdPathTest, AWorldFallsBackToThePathsTheProcessorHas) {
    BallContainer container;
    // A new container starts on the best path without being told to.
    EXPECT_EQ(container.GetSimdPath(), BestSimdPath());
    container.SetSimdPath(ESimdPath::eReference);
    EXPECT_EQ(container.GetSimdPath(), ESimdPath::eReference);
    container.SetSimdPath(ESimdPath::eAvx2);
    // Asking for a path that is not there gives the best one there is, not the reference that was
    // set just before.
    EXPECT_EQ(container.GetSimdPath(),
              IsSimdPathAvailable(ESimdPath::eAvx2) ? ESimdPath::eAvx2 : BestSimdPath());
    EXPECT_TRUE(IsSimdPathAvailable(ESimdPath::eReference));
    EXPECT_TRUE(IsSimdPathAvailable(BestSimdPath()));
}

}  // namespace
}  // namespace zp
