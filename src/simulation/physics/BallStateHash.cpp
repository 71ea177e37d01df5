#include "simulation/physics/BallStateHash.h"

#include <cstdio>
#include <cstring>

#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallPhysics.h"

namespace zp {

namespace {

constexpr std::uint64_t d_Prime = 0x100000001b3ULL;

std::uint64_t AddByte(std::uint64_t hash, std::uint8_t byte) {
    return (hash ^ byte) * d_Prime;
}

std::uint64_t AddFloat(std::uint64_t hash, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    for (int i = 0; i < 4; ++i) {
        hash = AddByte(hash, static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return hash;
}

}  // namespace

std::uint64_t BallStateHash::Add(std::uint64_t hash, const BallPhysics& ball) {
    for (const Vector3* v : {&ball.vPos, &ball.m_BallVelocity, &ball.m_BallAngularVelocityInWorldSpace}) {
        hash = AddFloat(hash, v->x);
        hash = AddFloat(hash, v->y);
        hash = AddFloat(hash, v->z);
    }
    hash = AddByte(hash, ball.p_ActiveFlag() ? 1 : 0);
    return AddByte(hash, ball.p_SleepingFlag() ? 1 : 0);
}

std::uint64_t BallStateHash::Of(const BallContainer& container) {
    std::uint64_t hash = d_Seed;
    for (int h = 0; h < container.GetNumBallsInContainer(); ++h) {
        hash = Add(hash, *container.GetBall(h)->GetBallPhysics());
    }
    return hash;
}

std::string BallStateHash::ToText(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace zp
