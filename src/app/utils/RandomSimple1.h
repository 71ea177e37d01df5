// The same generator as RandomSimple, with the same results, that can also report its state as a seed; the
// match controller's network-synchronised generator, whose seed is compared with the peer's at sync points.
// Owned by the match controller.
#pragma once

#include <cstdint>

#include "app/utils/RandomSimple.h"

namespace zp {

class RandomSimple1 {
public:
    // Seeded from two draws of the global random source.
    RandomSimple1();

    void SetSeed(const RandomSimple::RandomSimpleSeed& seed);
    // The current state; does not advance it.
    RandomSimple::RandomSimpleSeed GetSeed() const;

    uint32_t GetNextUint();
    float GetNextFloat();
    int32_t GetNextIntInRange(int32_t min, int32_t max);

private:
    uint32_t m_w = 0;
    uint32_t m_z = 0;
};

}  // namespace zp
