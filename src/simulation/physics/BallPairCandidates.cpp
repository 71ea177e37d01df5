#include "simulation/physics/BallPairCandidates.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/math/CpuFeatures.h"
#include "simulation/physics/BallPhysics.h"

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#define ZP_PAIR_CANDIDATES_X86 1
#endif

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

void FindPortable(const float* xs, const float* zs, RotationBits& bits) {
    for (int s = 1; s <= d_Rotations; ++s) {
        const int lanes = s == d_Rotations ? d_LanesOfLastRotation : d_Slots;
        std::uint32_t found = 0;
        for (int a = 0; a < lanes; ++a) {
            const float dx = xs[a + s] - xs[a];
            const float dz = zs[a + s] - zs[a];
            const float sum = dx * dx + dz * dz;
            found |= static_cast<std::uint32_t>(sum < BallPhysics::d_BallDiameterInFeetSquared) << a;
        }
        Store(bits, s, found);
    }
}

#if defined(ZP_PAIR_CANDIDATES_X86)

// The same operations per lane as the portable path; a NaN compares false.
inline std::uint32_t FourLanes(const float* xs, const float* zs, int a, int s, __m128 diameterSquared) {
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + a + s), _mm_loadu_ps(xs + a));
    const __m128 dz = _mm_sub_ps(_mm_loadu_ps(zs + a + s), _mm_loadu_ps(zs + a));
    const __m128 sum = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
    return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(sum, diameterSquared))) << a;
}

void FindSse2(const float* xs, const float* zs, RotationBits& bits) {
    const __m128 diameterSquared = _mm_set1_ps(BallPhysics::d_BallDiameterInFeetSquared);
    for (int s = 1; s <= d_Rotations; ++s) {
        const int lanes = s == d_Rotations ? d_LanesOfLastRotation : d_Slots;
        std::uint32_t found = 0;
        for (int a = 0; a < lanes; a += 4) {
            found |= FourLanes(xs, zs, a, s, diameterSquared);
        }
        Store(bits, s, found);
    }
}

struct Lanes8 {
    __m256 x;
    __m256 z;
};

[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t EightLanes(const Lanes8& base,
                                                                            const float* xs, const float* zs,
                                                                            int at, __m256 diameterSquared) {
    const __m256 dx = _mm256_sub_ps(base.x, _mm256_loadu_ps(xs + at));
    const __m256 dz = _mm256_sub_ps(base.z, _mm256_loadu_ps(zs + at));
    const __m256 sum = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dz, dz));
    return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_cmp_ps(sum, diameterSquared, _CMP_LT_OQ)));
}

// Both halves' lanes of a rotation, placed at its bits in its word.
template <int s>
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t Rotation(const Lanes8& low,
                                                                          const Lanes8& high, const float* xs,
                                                                          const float* zs,
                                                                          __m256 diameterSquared) {
    constexpr int shift = (d_Slots * (s - 1)) % 64;
    std::uint64_t found = EightLanes(low, xs, zs, s, diameterSquared) << shift;
    if constexpr (s < d_Rotations) {
        found |= EightLanes(high, xs, zs, 8 + s, diameterSquared) << (shift + 8);
    }
    return found;
}

[[gnu::target("avx2")]] void FindAvx2(const float* xs, const float* zs, RotationBits& bits) {
    const __m256 diameterSquared = _mm256_set1_ps(BallPhysics::d_BallDiameterInFeetSquared);
    const Lanes8 low{_mm256_loadu_ps(xs), _mm256_loadu_ps(zs)};
    const Lanes8 high{_mm256_loadu_ps(xs + 8), _mm256_loadu_ps(zs + 8)};
    bits[0] =
        Rotation<1>(low, high, xs, zs, diameterSquared) | Rotation<2>(low, high, xs, zs, diameterSquared) |
        Rotation<3>(low, high, xs, zs, diameterSquared) | Rotation<4>(low, high, xs, zs, diameterSquared);
    bits[1] =
        Rotation<5>(low, high, xs, zs, diameterSquared) | Rotation<6>(low, high, xs, zs, diameterSquared) |
        Rotation<7>(low, high, xs, zs, diameterSquared) | Rotation<8>(low, high, xs, zs, diameterSquared);
}

const bool ms_HasAvx2 = CpuHasAvx2();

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

bool BallPairCandidates::IsPathAvailable(EPath path) {
    switch (path) {
        case EPath::ePortable:
        case EPath::eBest:
            return true;
#if defined(ZP_PAIR_CANDIDATES_X86)
        case EPath::eSse2:
            return true;
        case EPath::eAvx2:
            return ms_HasAvx2;
#else
        case EPath::eSse2:
        case EPath::eAvx2:
            return false;
#endif
    }
    return false;
}

void BallPairCandidates::Find(std::array<std::uint32_t, d_MaxSlots>& masks, EPath path) {
    constexpr std::size_t half = sizeof(float) * d_MaxSlots;
    std::memcpy(&m_Xs[d_MaxSlots], &m_Xs[0], half);
    std::memcpy(&m_Zs[d_MaxSlots], &m_Zs[0], half);

    RotationBits bits{};
#if defined(ZP_PAIR_CANDIDATES_X86)
    if (path == EPath::eBest) {
        path = ms_HasAvx2 ? EPath::eAvx2 : EPath::eSse2;
    }
    if (path == EPath::eAvx2 && ms_HasAvx2) {
        FindAvx2(m_Xs.data(), m_Zs.data(), bits);
    } else if (path == EPath::eSse2) {
        FindSse2(m_Xs.data(), m_Zs.data(), bits);
    } else {
        FindPortable(m_Xs.data(), m_Zs.data(), bits);
    }
#else
    FindPortable(m_Xs.data(), m_Zs.data(), bits);
#endif

    masks.fill(0u);
    for (std::size_t word = 0; word < bits.size(); ++word) {
        for (std::uint64_t found = bits[word]; found != 0u; found &= found - 1u) {
            const int at = 64 * static_cast<int>(word) + std::countr_zero(found);
            const int a = at % d_MaxSlots;
            const int b = (a + at / d_MaxSlots + 1) % d_MaxSlots;
            // The contact test itself, from the lower slot to the higher, on the few that pass.
            const auto lower = static_cast<std::size_t>(std::min(a, b));
            const auto higher = static_cast<std::size_t>(std::max(a, b));
            const Vector3 apart(m_Xs[higher] - m_Xs[lower], m_Ys[higher] - m_Ys[lower],
                                m_Zs[higher] - m_Zs[lower]);
            if (!(apart.SqrMagnitude() < BallPhysics::d_BallDiameterInFeetSquared)) {
                continue;
            }
            masks[static_cast<std::size_t>(a)] |= 1u << b;
            masks[static_cast<std::size_t>(b)] |= 1u << a;
        }
    }
}

}  // namespace zp
