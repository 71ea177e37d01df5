// The pairs among up to 16 ball centres that are closer than a diameter by the ball contact test's
// own sum: on the reference path each of the 120 pairs by that test, on the fast paths all of them
// first compared side by side in SIMD lanes. Owned by the ball container, which
// puts in the centres of its balls in play after each physics frame's move stage.
#pragma once

#include <array>
#include <cstdint>

#include "platform/math/SimdPath.h"
#include "platform/math/Vector3.h"

namespace zp {

class BallPairCandidates {
public:
    static constexpr int d_MaxSlots = 16;

    BallPairCandidates();

    void SetCentre(int slot, const Vector3& centre) {
        const auto i = static_cast<std::size_t>(slot);
        m_Xs[i] = centre.x;
        m_Ys[i] = centre.y;
        m_Zs[i] = centre.z;
    }
    // A slot without a ball: it is never part of a pair.
    void SetAbsent(int slot);

    // masks[a] gets bit b exactly when slots a and b both hold a centre and, for the lower slot l
    // and the higher h, (centre h − centre l).SqrMagnitude() < BallPhysics::d_BallDiameterInFeetSquared
    // (a non-finite centre is never closer). Every path gives the same masks; one the processor
    // lacks falls back to the best one it has below it.
    void Find(std::array<std::uint32_t, d_MaxSlots>& masks, ESimdPath path = BestSimdPath());

private:
    // The rule: every pair by the contact test's first step.
    void FindReference(std::array<std::uint32_t, d_MaxSlots>& masks) const;
    // That test on slots lower < higher.
    bool IsPair(int lower, int higher) const;

    // The lanes compare x and z; each of those arrays holds the slots twice over, so that the 16
    // floats from offset s are the centres rotated by s: lane a then meets slot (a + s) mod 16, and
    // the rotations 1 to 8 meet every pair once (8 only from the lower half). y is needed only for
    // the pairs that pass.
    static constexpr int d_Doubled = 2 * d_MaxSlots;
    std::array<float, d_Doubled> m_Xs{};
    std::array<float, d_MaxSlots> m_Ys{};
    std::array<float, d_Doubled> m_Zs{};
};

}  // namespace zp
