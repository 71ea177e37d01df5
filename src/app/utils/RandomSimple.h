// The multiply-with-carry generator (multipliers 36969 and 18000) that both devices of an online match run
// from the same seed, so its arithmetic, including the float conversions, is fixed bit for bit.
// Owned by whoever draws from it (the engine's shared generator, the match controller, the match camera).
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/codec/Record.h"

namespace zp {

class RandomSimple {
public:
    // The two state words; exchanged between paired devices and carried in the match start record.
    struct RandomSimpleSeed {
        RandomSimpleSeed() = default;
        RandomSimpleSeed(uint32_t w, uint32_t z) : seedW(w), seedZ(z) {}
        bool operator==(const RandomSimpleSeed&) const = default;

        uint32_t seedW = 0;
        uint32_t seedZ = 0;
    };

    // Seeded from two draws of the global random source.
    RandomSimple();

    void SetSeed(const RandomSimpleSeed& seed);

    // Every GetNext operation advances the state by exactly one step.
    uint32_t GetNextUint();
    // In [2^-32, 1].
    float GetNextFloat();
    // In [-1, 1]: (f - 0.5) * 2 in single precision, where the smallest draws round to exactly -1.
    float GetNextFloat_Minus1To1();
    // In (0, 1], weighted towards 1 (f^0.8).
    float GetNextFloat_FastRiseCurve();
    // min and max inclusive; max when max < min.
    int32_t GetNextIntInRange(int32_t min, int32_t max);

    // The arithmetic shared with RandomSimple1, public so both classes and their tests use one definition.
    // One step on (w, z); returns the step's output.
    static uint32_t Step(uint32_t& w, uint32_t& z);
    // (float(u) + 1) * 2^-32 in single precision.
    static float UintToFloat(uint32_t u);
    // The range mapping of GetNextIntInRange for a draw f, without overflow: the count max - min + 1 wraps
    // as a 32-bit signed value, and min + k is formed in 64 bits before the clamps to [min, max].
    static int32_t FloatToIntInRange(float f, int32_t min, int32_t max);
    // A draw in [0, 1] scaled to a state word: fraction cut off, NaN and negatives give 0, 1 and above
    // saturate at 4294967295.
    static uint32_t UnitFloatToWord(float value);

private:
    uint32_t m_w = 0;
    uint32_t m_z = 0;
};

// Nested inside the start record; no header of its own.
void WriteRecord(ByteWriter& writer, const RandomSimple::RandomSimpleSeed& seed);
void ReadRecord(ByteReader& reader, uint32_t version, RandomSimple::RandomSimpleSeed& seed);

}  // namespace zp
