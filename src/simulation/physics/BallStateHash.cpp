/*
 * Folds the balls into one running hash, each step starting from the last result, so the order of
 * balls and fields is part of the value and an empty container gives the seed.
 */
#include "simulation/physics/BallStateHash.h"

#include "platform/codec/Fnv1a.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallPhysics.h"

namespace zp {

std::uint64_t BallStateHash::Add(std::uint64_t hash, const BallPhysics& ball) {
    for (const Vector3* v : {&ball.vPos, &ball.m_BallVelocity, &ball.m_BallAngularVelocityInWorldSpace}) {
        hash = Fnv1a::AddFloat(hash, v->x);
        hash = Fnv1a::AddFloat(hash, v->y);
        hash = Fnv1a::AddFloat(hash, v->z);
    }
    hash = Fnv1a::AddByte(hash, ball.p_ActiveFlag() ? 1 : 0);
    return Fnv1a::AddByte(hash, ball.p_SleepingFlag() ? 1 : 0);
}

std::uint64_t BallStateHash::Of(const BallContainer& container) {
    std::uint64_t hash = d_Seed;
    for (int h = 0; h < container.GetNumBallsInContainer(); ++h) {
        // The simulation is null before a ball's Init, so every ball must be initialised before
        // hashing.
        hash = Add(hash, *container.GetBall(h)->GetBallPhysics());
    }
    return hash;
}

std::string BallStateHash::ToText(std::uint64_t hash) {
    return Fnv1a::ToText(hash);
}

}  // namespace zp
