// A 64-bit fingerprint of the balls' simulated state (position, velocity, spin, active and asleep
// flags, in handle order): what the determinism checks of tests and tools compare. Stateless.
#pragma once

#include <cstdint>
#include <string>

#include "platform/codec/Fnv1a.h"

namespace zp {

class BallContainer;
class BallPhysics;

class BallStateHash {
public:
    static constexpr std::uint64_t d_Seed = Fnv1a::d_OffsetBasis;

    // FNV-1a over the little-endian bits of each ball's floats, then one byte per flag.
    static std::uint64_t Add(std::uint64_t hash, const BallPhysics& ball);
    static std::uint64_t Of(const BallContainer& container);
    // Sixteen lower-case hex digits.
    static std::string ToText(std::uint64_t hash);
};

}  // namespace zp
