#include "simulation/physics/BallPairCandidates.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/math/Lanes.h"
#include "simulation/physics/BallPhysics.h"

namespace zp {

namespace {

constexpr int d_Slots = BallPairCandidates::d_MaxSlots;
constexpr int d_Rotations = d_Slots / 2;
// Rotation 8 meets slot a + 8 from slot a, and slot a from slot a + 8: the lower half is enough.
constexpr int d_LanesOfLastRotation = d_Slots / 2;

// The lanes compare dx·dx + dz·dz with D², which lets through every pair the contact test would:
// the rounding of a sum never goes down as a term grows, so (dx·dx + dy·dy) + dz·dz, rounded as the
// contact test rounds it, is at least the rounded dx·dx + dz·dz. The pairs let through are then
// given the contact test itself; most frames have none.
//
// Bit 16·(s − 1) + a set: slots a and (a + s) mod 16 are a pair. Rotations 1 to 4 in the first
// word, 5 to 8 in the second.
using RotationBits = std::array<std::uint64_t, 2>;

void Store(RotationBits& bits, int s, std::uint32_t found) {
    const int at = d_Slots * (s - 1);
    bits[static_cast<std::size_t>(at / 64)] |= static_cast<std::uint64_t>(found) << (at % 64);
}

// The lanes a of each rotation s, L::d_Width at a time; a NaN compares false.
template <class L>
[[gnu::always_inline]] inline void FindRotations(const float* xs, const float* zs, RotationBits& bits) {
    const typename L::V diameterSquared = L::Set1(BallPhysics::d_BallDiameterInFeetSquared);
    // Unrolled, so that the unrotated centres are loaded once.
#pragma GCC unroll 8
    for (int s = 1; s <= d_Rotations; ++s) {
        const int lanes = s == d_Rotations ? d_LanesOfLastRotation : d_Slots;
        std::uint32_t found = 0;
        for (int a = 0; a < lanes; a += L::d_Width) {
            const typename L::V dx = L::Sub(L::Load(xs + a + s), L::Load(xs + a));
            const typename L::V dz = L::Sub(L::Load(zs + a + s), L::Load(zs + a));
            const typename L::V sum = L::Add(L::Mul(dx, dx), L::Mul(dz, dz));
            found |= L::Bits(L::Less(sum, diameterSquared)) << a;
        }
        Store(bits, s, found);
    }
}

#if ZP_X86_INTRINSICS

void FindRotationsSse2(const float* xs, const float* zs, RotationBits& bits) {
    FindRotations<Sse2Lanes>(xs, zs, bits);
}

// Compiled for AVX2 here only, and reached only where the processor has it; the kernel's AVX2
// instance is made in this region so that it takes its target.
#pragma GCC push_options
#pragma GCC target("avx2")
template void FindRotations<Avx2Lanes>(const float*, const float*, RotationBits&);
void FindRotationsAvx2(const float* xs, const float* zs, RotationBits& bits) {
    FindRotations<Avx2Lanes>(xs, zs, bits);
}
#pragma GCC pop_options

#endif

}  // namespace

BallPairCandidates::BallPairCandidates() {
    for (int slot = 0; slot < d_MaxSlots; ++slot) {
        SetAbsent(slot);
    }
}

void BallPairCandidates::SetAbsent(int slot) {
    // NaN takes the slot out of every comparison.
    const float absent = std::numeric_limits<float>::quiet_NaN();
    SetCentre(slot, Vector3(absent, absent, absent));
}

void BallPairCandidates::FindReference(std::array<std::uint32_t, d_MaxSlots>& masks) const {
    masks.fill(0u);
    for (int a = 0; a < d_MaxSlots; ++a) {
        for (int b = a + 1; b < d_MaxSlots; ++b) {
            if (IsPair(a, b)) {
                masks[static_cast<std::size_t>(a)] |= 1u << b;
                masks[static_cast<std::size_t>(b)] |= 1u << a;
            }
        }
    }
}

bool BallPairCandidates::IsPair(int lower, int higher) const {
    const auto l = static_cast<std::size_t>(lower);
    const auto h = static_cast<std::size_t>(higher);
    const Vector3 apart(m_Xs[h] - m_Xs[l], m_Ys[h] - m_Ys[l], m_Zs[h] - m_Zs[l]);
    return apart.SqrMagnitude() < BallPhysics::d_BallDiameterInFeetSquared;
}

void BallPairCandidates::Find(std::array<std::uint32_t, d_MaxSlots>& masks, ESimdPath path) {
    path = AvailableSimdPath(path);
    if (path == ESimdPath::eReference) {
        FindReference(masks);
        return;
    }
    constexpr std::size_t half = sizeof(float) * d_MaxSlots;
    std::memcpy(&m_Xs[d_MaxSlots], &m_Xs[0], half);
    std::memcpy(&m_Zs[d_MaxSlots], &m_Zs[0], half);

    RotationBits bits{};
#if ZP_X86_INTRINSICS
    if (path == ESimdPath::eAvx2) {
        FindRotationsAvx2(m_Xs.data(), m_Zs.data(), bits);
    } else {
        FindRotationsSse2(m_Xs.data(), m_Zs.data(), bits);
    }
#endif

    masks.fill(0u);
    for (std::size_t word = 0; word < bits.size(); ++word) {
        for (std::uint64_t found = bits[word]; found != 0u; found &= found - 1u) {
            const int at = 64 * static_cast<int>(word) + std::countr_zero(found);
            const int a = at % d_MaxSlots;
            const int b = (a + at / d_MaxSlots + 1) % d_MaxSlots;
            // The contact test itself, from the lower slot to the higher, on the few that pass.
            if (!IsPair(std::min(a, b), std::max(a, b))) {
                continue;
            }
            masks[static_cast<std::size_t>(a)] |= 1u << b;
            masks[static_cast<std::size_t>(b)] |= 1u << a;
        }
    }
}

}  // namespace zp
