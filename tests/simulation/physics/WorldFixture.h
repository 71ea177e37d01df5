// A ball container on the standard table with headless balls, the standard racks and a driver that
// ticks to rest: the fixture of the container, determinism and contact-skipping tests.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallFixture.h"
#include "simulation/physics/BallStateHash.h"
#include "simulation/physics/HeadlessBall.h"

namespace zp::test {

struct RackSpot {
    const char* name;
    float x;
    float z;
};

// Offsets from the foot spot, slot order, with a fixed legal choice of balls per slot.
inline const std::vector<RackSpot>& NineBallRackOffsets() {
    static const std::vector<RackSpot> rack = {
        {"OneBall", 0.0f, -0.3436875f},        {"NineBall", 0.0f, 0.0f},
        {"TwoBall", 0.0f, 0.3436875f},         {"ThreeBall", -0.1033125f, -0.1718437f},
        {"FourBall", 0.1033125f, -0.1718437f}, {"FiveBall", -0.19725f, 0.0f},
        {"SixBall", 0.19725f, 0.0f},           {"SevenBall", -0.1033125f, 0.1718437f},
        {"EightBall", 0.1033125f, 0.1718437f}};
    return rack;
}

inline const std::vector<RackSpot>& EightBallRackOffsets() {
    static const std::vector<RackSpot> rack = {{"EightBall", 0.0f, 0.0f},
                                               {"OneBall", -0.3945f, 0.3436875f},
                                               {"FifteenBall", 0.3945f, 0.3436875f},
                                               {"TwoBall", 0.0f, -0.3436875f},
                                               {"NineBall", -0.1033125f, -0.1718437f},
                                               {"ThreeBall", 0.1033125f, -0.1718437f},
                                               {"TenBall", -0.19725f, 0.0f},
                                               {"FourBall", 0.19725f, 0.0f},
                                               {"ElevenBall", -0.3005625f, 0.1718437f},
                                               {"FiveBall", -0.1033125f, 0.1718437f},
                                               {"TwelveBall", 0.1033125f, 0.1718437f},
                                               {"SixBall", 0.3005625f, 0.1718437f},
                                               {"ThirteenBall", -0.19725f, 0.3436875f},
                                               {"SevenBall", 0.0f, 0.3436875f},
                                               {"FourteenBall", 0.19725f, 0.3436875f}};
    return rack;
}

// A container with its balls; the balls live as long as the world.
class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Added at rest at ball height, in play.
    int Add(const std::string& name, float x, float z) {
        m_Balls.emplace_back(name);
        const int handle = m_Container.AddBall(
            &m_Balls.back(), Vector3(x, d_BedBallY, z), Matrix4x4::Identity(), StandardTable(), nullptr,
            [this](const std::string&, const Vector3&, const Vector3&) { ++m_PocketEvents; }, nullptr);
        m_Container.SetBallInPlay(handle, true, true);
        return handle;
    }

    // The rack's balls on the foot spot, then the cue ball.
    void AddRack(const std::vector<RackSpot>& rack, float cueX = 0.0f, float cueZ = -3.375f) {
        const Vector3 foot = StandardTable().footSpotBH();
        for (const RackSpot& spot : rack) {
            Add(spot.name, foot.x + spot.x, foot.z + spot.z);
        }
        Add("CueBall", cueX, cueZ);
    }

    void StrikeCueBall(const Vector3& force) {
        const int cue = m_Container.GetBallHandleFromName("CueBall");
        m_Container.ApplyForceToBall(cue, m_Container.GetBallPosition(cue), force);
    }

    int Tick(float seconds, bool aiTryout = false) {
        const int frames = m_Container.Tick(
            seconds, m_Potted, [this](IBallView&, IBallView&, float) { ++m_BallContacts; }, aiTryout,
            m_BreakCounter);
        m_Frames += frames;
        return frames;
    }

    // Ticks until every ball in play sleeps (or the frame limit); returns the frames run.
    long RunToRest(float tickSeconds, bool aiTryout = false, long maxFrames = 200000) {
        const long before = m_Frames;
        while (m_Frames - before < maxFrames) {
            Tick(tickSeconds, aiTryout);
            if (m_Container.AreAllBallsAsleep()) {
                break;
            }
        }
        return m_Frames - before;
    }

    std::uint64_t Hash() const { return BallStateHash::Of(m_Container); }

    BallContainer& Container() { return m_Container; }
    HeadlessBall& Ball(int handle) { return m_Balls[static_cast<std::size_t>(handle)]; }
    BallPhysics& Physics(int handle) { return *m_Balls[static_cast<std::size_t>(handle)].GetBallPhysics(); }

    std::deque<int> m_Potted;
    int m_BreakCounter = 0;
    int m_BallContacts = 0;
    int m_PocketEvents = 0;
    long m_Frames = 0;

private:
    std::deque<HeadlessBall> m_Balls;
    BallContainer m_Container;
};

}  // namespace zp::test
