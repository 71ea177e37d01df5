/*
 * Produces repeatable pseudo-random numbers from two 32-bit state words. Each draw runs Step once
 * and maps its output to a float or an integer, so two generators with equal seeds stay in step
 * only while they make the same number of draws.
 */
#include "app/utils/RandomSimple.h"

#include <cmath>

#include "platform/random/GlobalRandom.h"

namespace zp {

namespace {

constexpr float d_TwoToMinus32 = 0x1p-32f;
constexpr float d_TwoTo32 = 0x1p32f;
constexpr float d_FastRiseExponent = 0.8f;

}  // namespace

// Each word multiplies its low half and adds its high half as carry, so a word of 0 stays 0. From
// w = 1 and z = 1 the words become 18000 and 36969, and the output is 2422818384.
uint32_t RandomSimple::Step(uint32_t& w, uint32_t& z) {
    z = 36969u * (z & 0xFFFFu) + (z >> 16);
    w = 18000u * (w & 0xFFFFu) + (w >> 16);
    return (z << 16) + w;
}

float RandomSimple::UintToFloat(uint32_t u) {
    // Adding 1 keeps 0 out of the range; the largest words round up to 2^32, so exactly 1 can
    // occur.
    const float sum = static_cast<float>(u) + 1.0f;
    return sum * d_TwoToMinus32;
}

int32_t RandomSimple::FloatToIntInRange(float f, int32_t min, int32_t max) {
    // The count is 32-bit signed arithmetic: a range wider than 2^31 wraps (to zero or a negative count),
    // which the clamps below turn into min, as every peer computes it.
    const auto count = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u);
    const float scaled = f * static_cast<float>(count);
    // |scaled| <= 2^31, so the cut-off value always fits 64 bits (2^31 itself does not fit 32).
    const auto k = static_cast<int64_t>(scaled);
    int64_t r = static_cast<int64_t>(min) + k;
    if (r < min) {
        r = min;
    }
    // Needed because f can be 1: for 1 to 6, f = 0.5 gives 1 + 3 = 4, but f = 1 gives 7 and is
    // held at 6. Coming after the min clamp, it also decides the result when max < min.
    if (r > max) {
        r = max;
    }
    return static_cast<int32_t>(r);
}

uint32_t RandomSimple::UnitFloatToWord(float value) {
    const float scaled = value * d_TwoTo32;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    if (scaled >= d_TwoTo32) {
        return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(scaled);
}

RandomSimple::RandomSimple() {
    // Separate statements fix the order of the draws: the first seeds w, the second z.
    const float a = GlobalRandom::Value();
    const float b = GlobalRandom::Value();
    m_w = UnitFloatToWord(a);
    m_z = UnitFloatToWord(b);
}

void RandomSimple::SetSeed(const RandomSimpleSeed& seed) {
    m_w = seed.seedW;
    m_z = seed.seedZ;
}

uint32_t RandomSimple::GetNextUint() {
    return Step(m_w, m_z);
}

float RandomSimple::GetNextFloat() {
    return UintToFloat(Step(m_w, m_z));
}

float RandomSimple::GetNextFloat_Minus1To1() {
    const float f = GetNextFloat();
    const float centred = f - 0.5f;
    return centred * 2.0f;
}

float RandomSimple::GetNextFloat_FastRiseCurve() {
    return std::pow(GetNextFloat(), d_FastRiseExponent);
}

int32_t RandomSimple::GetNextIntInRange(int32_t min, int32_t max) {
    return FloatToIntInRange(GetNextFloat(), min, max);
}

// ReadRecord must read the words in this same order, w before z.
void WriteRecord(ByteWriter& writer, const RandomSimple::RandomSimpleSeed& seed) {
    writer.WriteU32(seed.seedW);
    writer.WriteU32(seed.seedZ);
}

void ReadRecord(ByteReader& reader, uint32_t /*version*/, RandomSimple::RandomSimpleSeed& seed) {
    seed.seedW = reader.ReadU32();
    seed.seedZ = reader.ReadU32();
}

}  // namespace zp
