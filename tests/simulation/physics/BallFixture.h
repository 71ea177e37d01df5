// A ball on the standard table with its contact events recorded per frame: the fixture of the
// ball-physics and table-contact tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/Table.h"

namespace zp::test {

inline const Table& StandardTable() {
    static const Table table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    return table;
}

constexpr float d_BedBallY = 2.71975f;

// The balls by handle order of the world tests: the cue ball, then the object balls by number.
inline constexpr std::array<const char*, 16> d_BallNames = {
    "CueBall",    "OneBall",      "TwoBall",      "ThreeBall",  "FourBall", "FiveBall",
    "SixBall",    "SevenBall",    "EightBall",    "NineBall",   "TenBall",  "ElevenBall",
    "TwelveBall", "ThirteenBall", "FourteenBall", "FifteenBall"};

// A small generator of the tests' own (a linear congruential one from the given state), so that
// random shots are the same on every run and platform.
class ShotRandom {
public:
    explicit ShotRandom(std::uint32_t state) : m_State(state) {}
    float Next() {
        m_State = m_State * 1664525u + 1013904223u;
        return static_cast<float>(m_State >> 8) / 16777216.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint32_t m_State;
};

struct ContactEvent {
    enum class EKind { eCushion, ePocket, eSurface };
    EKind kind;
    int frame;
    Vector3 position;
    float magnitude;  // impact force or into-the-surface magnitude; 0 for a pocket
    ZanthCollisionPool::SurfaceTypes surface = ZanthCollisionPool::SurfaceTypes::SurfaceTypeNone;
    bool countsAsCushion = false;
    BallPhysics::CushionCollisionInfo cushion;
};

class BallFixture : public testing::Test {
protected:
    BallFixture()
        : m_Ball(
              Vector3(0.0f, d_BedBallY, 0.0f), StandardTable(), "CueBall",
              [this](const std::string& name, const Vector3& p, ZanthCollisionPool::SurfaceTypes s, float f,
                     const BallPhysics::CushionCollisionInfo& c) {
                  EXPECT_EQ(name, "CueBall");
                  m_Events.push_back({ContactEvent::EKind::eCushion, m_Frame, p, f, s, false, c});
              },
              [this](const std::string&, const Vector3& p, const Vector3&) {
                  m_Events.push_back({ContactEvent::EKind::ePocket,
                                      m_Frame,
                                      p,
                                      0.0f,
                                      ZanthCollisionPool::SurfaceTypes::SurfaceTypeNone,
                                      false,
                                      {}});
              },
              [this](const std::string&, const Vector3& p, float m, bool countsAsCushion) {
                  m_Events.push_back({ContactEvent::EKind::eSurface,
                                      m_Frame,
                                      p,
                                      m,
                                      ZanthCollisionPool::SurfaceTypes::SurfaceTypePlayingArea,
                                      countsAsCushion,
                                      {}});
              }) {}

    // Placed at rest with identity orientation, active.
    void Place(float x, float z, bool asleep = true, float y = d_BedBallY) {
        m_Ball.SnapToPosition(Vector3(x, y, z), Matrix4x4::Identity(), asleep);
        m_Ball.SetActive(true);
    }

    void Step(bool aiTryout = false) {
        ++m_Frame;
        m_Ball.TickStageMove();
        m_Ball.TickStageCollideWithEnvironment(aiTryout);
    }

    // Until asleep or out of play; returns the frames run.
    int RunToRest(int maxFrames = 40000) {
        int frames = 0;
        while (frames < maxFrames && m_Ball.p_ActiveFlag() && !m_Ball.p_SleepingFlag()) {
            Step();
            ++frames;
        }
        return frames;
    }

    int CountEvents(ContactEvent::EKind kind) const {
        int count = 0;
        for (const ContactEvent& e : m_Events) {
            count += e.kind == kind ? 1 : 0;
        }
        return count;
    }

    static float Speed(const Vector3& v) {
        // In double, so that the check is not itself rounded.
        const double x = v.x, y = v.y, z = v.z;
        return static_cast<float>(std::sqrt(x * x + y * y + z * z));
    }

    BallPhysics m_Ball;
    std::vector<ContactEvent> m_Events;
    int m_Frame = 0;
};

// The speed cap rescales to the cap's length; the rescaled vector's length is the cap to within
// float rounding of its components.
constexpr float d_CapWithRounding = BallPhysics::d_MaxBallSpeedInFeetPerUpdate * (1.0f + 2.5e-7f);

}  // namespace zp::test
