/*
 * Keeps two state words and passes them to RandomSimple for stepping and conversion; because those
 * words are the whole state, handing the result of GetSeed to SetSeed resumes the sequence at
 * exactly that point.
 */
#include "app/utils/RandomSimple1.h"

#include "platform/random/GlobalRandom.h"

namespace zp {

RandomSimple1::RandomSimple1() {
    const float a = GlobalRandom::Value();
    const float b = GlobalRandom::Value();
    m_w = RandomSimple::UnitFloatToWord(a);
    m_z = RandomSimple::UnitFloatToWord(b);
}

void RandomSimple1::SetSeed(const RandomSimple::RandomSimpleSeed& seed) {
    m_w = seed.seedW;
    m_z = seed.seedZ;
}

RandomSimple::RandomSimpleSeed RandomSimple1::GetSeed() const {
    return {m_w, m_z};
}

uint32_t RandomSimple1::GetNextUint() {
    return RandomSimple::Step(m_w, m_z);
}

float RandomSimple1::GetNextFloat() {
    return RandomSimple::UintToFloat(RandomSimple::Step(m_w, m_z));
}

int32_t RandomSimple1::GetNextIntInRange(int32_t min, int32_t max) {
    // Uses up one step, whatever the range.
    return RandomSimple::FloatToIntInRange(GetNextFloat(), min, max);
}

}  // namespace zp
