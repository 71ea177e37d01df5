/*
 * Scales the chosen power and tip position by random factors that grow as ability falls, then
 * clamps the results; a lagging seat skips the scaling but not the clamps.
 */
#include "simulation/ai/StrikeNoise.h"

#include <algorithm>

namespace zp {

void StrikeNoise::Apply(const Input& in, float r1, float r2, float g, float& power, float& tipX, float& tipY) {
    const float b = in.m_NetworkSeat ? 0.6f : 0.4f;
    const float c = in.m_NetworkSeat ? 0.2f : 0.1f;
    const float t = in.m_NetworkSeat ? 0.35f : 0.15f;
    power = in.m_Power;
    tipX = in.m_TipX;
    tipY = in.m_TipY;
    if (!in.m_Lagging) {
        // With m_PositionalFrac 0 and g 1, a seat off the network gets 1 + 0.9 * 1.2 * 0.4 =
        // 1.432, cut to 1.4.
        const float factor =
            in.m_Break
                ? 1.0f
                : std::clamp(1.0f + (g - c) * (1.0f - in.m_PositionalFrac + b / 2.0f) * b, 0.95f, 1.4f);
        const float tipSpread = (1.0f - in.m_PottingFrac + 0.2f) * t;
        power = factor * in.m_Power;
        tipX = (1.0f + r1 * tipSpread) * in.m_TipX;
        tipY = (1.0f + r2 * tipSpread) * in.m_TipY;
    }
    tipX = std::clamp(tipX, 0.05f, 0.95f);
    tipY = std::clamp(tipY, 0.05f, 0.95f);
    power = std::clamp(power, 0.15f, 1.0f);
}

}  // namespace zp
